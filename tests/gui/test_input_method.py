"""Typing Chinese through a pinyin input method that sees the keys after the program (ibus with
libpinyin, IBUS_DISABLE_SNOOPER=1): an Enter the input method takes while composing starts nothing,
and an Enter that reaches the query field starts exactly one search, for what the field then holds.
Without an input method every Enter searches once. Under fcitx5's pinyin, the candidate window comes
up under the caret also after the strip has moved, and a move while composing keeps the
composition."""

import os
import shutil
import subprocess
import time
import unittest
import urllib.parse

import harness

BUSY = "/sousuo/sousuo1.jpg"
NORMAL = "/sousuo/sousuo2.jpg"
RESET_BUTTON = (402, 16)
SEARCH_BUTTON = (366, 16)
COLLAPSED = (455, 33)
# On the query field's frame, left of its text: a click there gives the field the focus and leaves
# the caret where it stands.
FIELD_START = (27, 16)

# A step of a row that is a click on the search button rather than a key.
CLICK_SEARCH = "click the search button"
# (what the user does, the keys, the searches they start, what the query field then holds). A
# number among the keys waits for that many searches of the row.
PINYIN_ROWS = [
    ("nihao, Enter while composing", [*"nihao", "Return"], [], "nihao"),
    ("nihao, space, Enter", [*"nihao", "space", "Return"], ["你好"], "你好"),
    ("你好, then shijie, Enter while composing",
     [*"nihao", "space", *"shijie", "Return"], [], "你好shijie"),
    ("nihao, Escape", [*"nihao", "Escape"], [], ""),
    # A click while composing searches for the field's text; the composition stays open.
    ("你好, then shijie, a click on the search button, space",
     [*"nihao", "space", "Return", 1, *"shijie", CLICK_SEARCH, "space"], ["你好", "你好"],
     "你好世界"),
]
PLAIN_ROWS = [
    ("Enter", [*"abc", "Return"], ["abc"], "abc"),
    ("Enter of the keypad", [*"abc", "KP_Enter"], ["abc"], "abc"),
    ("Shift and Enter", [*"abc", "shift+Return"], ["abc"], "abc"),
    ("Escape", [*"abc", "Escape"], [], "abc"),
]


def searches(server):
    """The queries searched for on the search server, in order."""
    return [urllib.parse.parse_qs(urllib.parse.urlsplit(p).query).get("word", [""])[0]
            for p in server.paths() if p.startswith("/baidu")]


def poll(condition, timeout):
    """condition()'s first truthy value within timeout seconds, or None."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return None


class InputMethod:
    """An ibus daemon of its own, with the libpinyin engine as everyone's engine."""

    def __init__(self, env, folder):
        for program in ("ibus-daemon", "ibus"):
            if not shutil.which(program):
                raise unittest.SkipTest(f"{program} is not installed (Debian's ibus)")
        self.address = "unix:path=" + os.path.join(folder, "ibus")
        self.env = dict(env, IBUS_ADDRESS=self.address)
        self.daemon = subprocess.Popen(
            ["ibus-daemon", "--panel=disable", "--emoji-extension=disable",
             "--address=" + self.address],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        engines = poll(lambda: self.daemon.poll() is not None or
                       (lambda r: r.returncode == 0 and r.stdout)(self.ibus("list-engine")), 20)
        if not isinstance(engines, str):
            why = self.daemon.stderr.read().decode(errors="replace") if self.daemon.poll() else ""
            self.close()
            raise unittest.SkipTest("ibus cannot start here: " + (why or "it does not answer"))
        if "libpinyin" not in engines:
            self.close()
            raise unittest.SkipTest("ibus has no libpinyin engine (Debian's ibus-libpinyin)")
        # Everyone's engine from now on. (The command fails while no field has the focus, but the
        # engine is set.)
        self.ibus("engine", "libpinyin")
        harness.wait_for(lambda: self.ibus("engine").stdout.strip() == "libpinyin",
                         what="the libpinyin engine")

    def ibus(self, *args):
        return subprocess.run(["ibus", *args], env=self.env, capture_output=True, text=True,
                              timeout=30)

    def close(self):
        if self.daemon.poll() is None:
            self.ibus("exit")
            try:
                self.daemon.wait(5)
            except subprocess.TimeoutExpired:
                self.daemon.kill()
                self.daemon.wait()
        self.daemon.stderr.close()


FCITX_PROFILE = """[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
"""
# What fcitx5 needs to serve GTK programs on X with its pinyin and its own candidate window; the
# rest (the cloud's candidates among them) stays off.
FCITX_ADDONS = "dbus,dbusfrontend,xcb,classicui,keyboard,pinyin,punctuation"


class Fcitx:
    """An fcitx5 of its own on the bus of env, with pinyin as its only input method."""

    def __init__(self, env, folder):
        for program in ("fcitx5", "fcitx5-remote"):
            if not shutil.which(program):
                raise unittest.SkipTest(f"{program} is not installed (Debian's fcitx5)")
        config = os.path.join(folder, "fcitx5-config")
        os.makedirs(os.path.join(config, "fcitx5"), exist_ok=True)
        with open(os.path.join(config, "fcitx5", "profile"), "w") as profile:
            profile.write(FCITX_PROFILE)
        self.env = dict(env, XDG_CONFIG_HOME=config,
                        XDG_DATA_HOME=os.path.join(folder, "fcitx5-data"))
        self.daemon = subprocess.Popen(
            ["fcitx5", "--disable=all", "--enable=" + FCITX_ADDONS], env=self.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not poll(lambda: self.daemon.poll() is not None or
                    self.remote().returncode == 0, 20) or self.daemon.poll() is not None:
            self.close()
            raise unittest.SkipTest("fcitx5 cannot start here")

    def remote(self, *args):
        return subprocess.run(["fcitx5-remote", *args], env=self.env, capture_output=True,
                              text=True, timeout=30)

    def close(self):
        if self.daemon.poll() is None:
            self.daemon.terminate()
            try:
                self.daemon.wait(5)
            except subprocess.TimeoutExpired:
                self.daemon.kill()
                self.daemon.wait()


class CandidatePlaceTest(harness.SessionTest):
    """The strip moves when a search grows it onto the screen and when reset takes it back; the
    next composition's candidate window comes up under the query field's caret each time. A move
    while composing leaves the composition alone."""

    SEARCH_PAGE = b"<html>results</html>"

    def start(self, left, top):
        """The program at (left, top) under an fcitx5 of its own, active, with plain letters."""
        bus = harness.SessionBus(self.session.env)
        self.addCleanup(bus.close)
        self.method = Fcitx(bus.env, self.session.home)
        self.addCleanup(self.method.close)
        banners = self.content.count(harness.STARTUP_LAST_PATH)
        program = harness.Program(self.session, harness.binary(),
                                  harness.folder_with_place(left=left, top=top),
                                  env=dict(self.method.env, GTK_IM_MODULE="fcitx"))
        self.addCleanup(program.close)
        program.wait_window()
        self.content.wait_for_startup(after=banners)
        program.activate()
        return program

    def candidate_window(self):
        """(left, top) of fcitx5's candidate window while it shows, else None."""
        for window in self.session.windows_of_class("fcitx"):
            out = self.session.run(["xwininfo", "-id", str(window)])
            values = {}
            for line in out.splitlines():
                key, _, value = line.strip().partition(":")
                values[key] = value.strip()
            if values.get("Map State") == "IsViewable" and int(values.get("Width", 0)) > 1:
                return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
        return None

    def compose(self, program, keys):
        """Clicks into the query field, turns pinyin on and types keys; returns where the
        candidate window then comes up on the screen."""
        program.click(*FIELD_START)

        def pinyin_active():
            self.method.remote("-o")  # for the field that has the focus
            return self.method.remote().stdout.strip() == "2"
        harness.wait_for(pinyin_active, timeout=20, what="pinyin active in the query field")
        program.key(*keys)
        return harness.wait_for(self.candidate_window, timeout=20, what="the candidate window")

    def compose_and_measure(self, program):
        """Types "ni" into the query field and returns where the candidate window stands relative
        to the strip, then ends the composition."""
        place = self.compose(program, ["n", "i"])
        left, top, _, _ = program.geometry()
        program.key("Escape")
        harness.wait_for(lambda: self.candidate_window() is None, timeout=20,
                         what="the candidate window to go")
        return place[0] - left, place[1] - top

    def test_the_candidates_follow_the_strip_when_it_moves(self):
        # Low on the screen: a search grows the strip up onto the screen.
        program = self.start(left=700, top=900)
        collapsed = program.geometry()
        before = self.compose_and_measure(program)
        # Beside the field's caret: under the field, at most a field's width to the right.
        self.assertTrue(0 <= before[0] <= 400 and 20 <= before[1] <= 80,
                        f"the candidates at {before} of the strip")

        self.method.remote("-c")  # plain letters for the query
        program.type_text("abc")
        # The caret back at the start, where it stood for the first measure: a caret that moves
        # after the strip has moved tells the input method its new place by itself.
        program.key("Home", "Return")
        program.wait_size((1142, 567))
        expanded = program.geometry()
        self.assertNotEqual(expanded[:2], collapsed[:2], "the strip did not move")
        self.assertEqual(self.compose_and_measure(program), before, "after the search's move")

        program.click(*RESET_BUTTON)
        program.wait_size(COLLAPSED)
        self.assertNotEqual(program.geometry()[:2], expanded[:2], "reset did not move the strip")
        self.assertEqual(self.compose_and_measure(program), before, "after the reset's move")

    def test_a_move_while_composing_keeps_the_composition(self):
        # A click on the search button while composing searches for what the field holds; the
        # strip grows and moves, and the composition stays open through the move.
        program = self.start(left=700, top=900)
        collapsed = program.geometry()
        program.click(*FIELD_START)
        self.method.remote("-c")
        program.type_text("abc")
        program.key("Home")
        self.compose(program, [*"nihao"])
        program.click(*SEARCH_BUTTON)
        program.wait_size((1142, 567))
        self.assertNotEqual(program.geometry()[:2], collapsed[:2], "the strip did not move")
        harness.wait_for(lambda: searches(self.search) == ["abc"], what="the search for abc")
        program.key("space", "Return")  # the first candidate, then the search for the field
        harness.wait_for(lambda: len(searches(self.search)) == 2, what="the second search")
        self.assertEqual(searches(self.search), ["abc", "你好abc"])


class EnterTest(harness.SessionTest):
    SEARCH_PAGE = b"<html>results</html>"

    def start_with(self, env):
        banners = self.content.count(harness.STARTUP_LAST_PATH)
        program = harness.Program(self.session, harness.binary(), harness.folder_with_place(),
                                  env=env)
        self.addCleanup(program.close)
        program.wait_window()
        self.content.wait_for_startup(after=banners)
        program.activate()
        program.click(150, 16)  # into the query field
        program.wait_engine()
        return program

    def searches(self):
        return searches(self.search)

    def clear(self, program):
        program.click(*RESET_BUTTON)  # empties the field, without the input method
        program.wait_size(COLLAPSED)

    def run_row(self, program, keys, searched, holds):
        """Takes the steps on an empty field, then one more Enter with nothing composing, which
        searches for what the field holds (an empty field: the empty query's tip, no request).
        Every search, the empty one included, first asks for the busy picture."""
        self.clear(program)
        busy, queries, normal = self.content.count(BUSY), len(self.searches()), self.content.count(NORMAL)
        for step in keys:
            if step == CLICK_SEARCH:
                program.click(*SEARCH_BUTTON)
            elif isinstance(step, int):
                harness.wait_for(lambda: len(self.searches()[queries:]) == step and
                                 self.content.count(NORMAL) >= normal + step, what=f"{step} searches")
            else:
                program.key(step)
        if searched:
            # The row's page and its normal picture come before the last Enter.
            harness.wait_for(lambda: self.searches()[queries:] == searched and
                             self.content.count(NORMAL) > normal, what=f"the searches {searched}")
        normal = self.content.count(NORMAL)
        program.key("Return")
        expected = searched + ([holds] if holds else [])
        # Its page too, so that nothing of this row is still on its way when the next one starts.
        harness.wait_for(lambda: self.content.count(BUSY) >= busy + len(searched) + 1 and
                         self.searches()[queries:] == expected and
                         (not holds or self.content.count(NORMAL) > normal),
                         what=f"the last Enter's search (now {self.searches()[queries:]})")
        self.assertEqual(self.content.count(BUSY) - busy - 1, len(searched), "searches the row started")
        self.assertEqual(self.searches()[queries:], expected)

    def test_each_enter_searches_once_for_what_the_field_holds(self):
        # Pinyin through ibus that sees the keys after the program.
        bus = harness.SessionBus(self.session.env)
        self.addCleanup(bus.close)
        method = InputMethod(bus.env, self.session.home)
        self.addCleanup(method.close)
        program = self.start_with(dict(method.env, GTK_IM_MODULE="ibus",
                                       IBUS_DISABLE_SNOOPER="1"))
        self.wait_for_pinyin(program)
        for what, keys, searched, holds in PINYIN_ROWS:
            with self.subTest(what):
                self.run_row(program, keys, searched, holds)
        program.close()
        # No input method at all.
        plain = self.start_with(dict(self.session.env, GTK_IM_MODULE="gtk-im-context-simple"))
        for what, keys, searched, holds in PLAIN_ROWS:
            with self.subTest(what):
                self.run_row(plain, keys, searched, holds)

    def wait_for_pinyin(self, program):
        """The engine reads its dictionaries with its first keys: until then they may come
        through as letters. "nihao" and a space until they give 你好."""
        def pinyin_works():
            self.clear(program)
            queries = len(self.searches())
            for key in [*"nihao", "space", "Return"]:
                program.key(key)
            got = poll(lambda: self.searches()[queries:], 5)
            return got and got[-1] == "你好"
        harness.wait_for(pinyin_works, 60, what="pinyin through ibus")


if __name__ == "__main__":
    unittest.main()
