"""Suggestions under the query field on the real program, against a loopback suggestion server:
rows are picked with the keyboard and the mouse, a cookie the server sets never comes back, Enter
searches what the field shows however late the rows are, a silent or failing server leaves the
history working, and nothing is sent when the setting is off or the text reads like an address."""

import json
import os
import subprocess
import tempfile
import time
import unittest
import urllib.parse

import harness

SUGGEST_PORT = 18735
ROWS = ["weather", "web", "wechat"]


def suggestions(target):
    query = urllib.parse.parse_qs(urllib.parse.urlsplit(target).query).get("wd", [""])[0]
    body = json.dumps([query, [query + "-" + row for row in ROWS]]).encode()
    return 200, body, "application/json; charset=utf-8"


def suggestions_for(word):
    """Rows for the whole word only: a list on the screen is then the word's, never the rows of
    a letter typed before it, which a loaded machine may still be drawing when the test acts."""
    def answer(target):
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(target).query).get("wd", [""])[0]
        if query != word:
            return 200, b'["", []]', "application/json"
        # A cookie offered with the rows must never come back with a later request.
        return suggestions(target) + ({"Set-Cookie": "id=1; Path=/"},)
    return answer


class SuggestionsTest(harness.SessionTest):
    SEARCH_PAGE = b"<html><body>results</body></html>"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.suggest = harness.RecordingServer(SUGGEST_PORT)
        cls.addClassCleanup(cls.suggest.close)

    def setUp(self):
        self.suggest.prefixes[:] = [("/su", suggestions_for("we"))]
        self.suggest.delays[:] = []
        self.suggest.released.clear()
        self.suggest.requests.clear()
        self.suggest.headers.clear()
        self.search.requests.clear()
        self.state = tempfile.mkdtemp(prefix="sousuo-state-")

    def run_program(self, env=None):
        env = dict(env or self.session.env, XDG_STATE_HOME=self.state)
        program = harness.Program(self.session, harness.binary(), harness.folder_with_place(),
                                  env=env)
        self.addCleanup(program.close)
        program.wait_window()
        program.activate()
        program.click(150, 16)  # into the query field
        return program

    def asked(self):
        return [urllib.parse.parse_qs(urllib.parse.urlsplit(p).query).get("wd", [""])[0]
                for p in self.suggest.paths() if p.startswith("/su")]

    def searched(self):
        return [urllib.parse.parse_qs(urllib.parse.urlsplit(p).query).get("word", [""])[0]
                for p in self.search.paths() if p.startswith("/baidu")]

    def wait_searched(self, word):
        harness.wait_for(lambda: word in self.searched(), what=f"a search for {word!r}")

    def test_rows_are_picked_with_the_keyboard(self):
        program = self.run_program()
        program.type_text("we")
        harness.wait_for(lambda: "we" in self.asked(), what="the suggestion request")
        # The rows arrive and are drawn: Down then walks them.
        harness.wait_for(lambda: self.list_shown(program), what="the list")
        program.key("Down", "Down", "Return")
        self.wait_searched("we-web")
        program.click(402, 16)  # reset
        program.click(150, 16)
        program.type_text("wex")  # a text not cached yet: one more request
        harness.wait_for(lambda: "wex" in self.asked(), what="the request after the cookie")
        self.assertGreaterEqual(len(self.suggest.headers), 2)
        for headers in self.suggest.headers:
            names = [name for name, _ in headers]
            self.assertNotIn("cookie", names)
            self.assertNotIn("referer", names)

    def test_a_click_on_a_row_searches_it(self):
        program = self.run_program()
        program.type_text("we")
        left, top = harness.wait_for(lambda: self.list_window(program), what="the list")
        strip_left, strip_top, _, _ = program.geometry()
        program.click(left - strip_left + 60, top - strip_top + 12)  # the first row
        self.wait_searched("we-weather")

    def test_enter_before_any_row_searches_the_typed_text_and_history_works_offline(self):
        self.suggest.delays.append(("/su", None))  # a silent server
        program = self.run_program()
        program.type_text("abc")
        program.key("Return")
        self.wait_searched("abc")
        self.assertLessEqual(max(self.suggest.holding.values(), default=0), 1)

        # The search joined the history, which offers it without the server.
        program.click(402, 16)  # reset
        program.click(150, 16)
        program.type_text("b")
        harness.wait_for(lambda: self.list_shown(program), what="the history row")
        program.key("Down", "Return")
        harness.wait_for(lambda: self.searched().count("abc") == 2, what="the history row's search")
        with open(os.path.join(self.state, "sousuo", "history"), encoding="utf-8") as history:
            self.assertEqual(history.read(), "abc\n")
        self.assertEqual(os.stat(os.path.join(self.state, "sousuo", "history")).st_mode & 0o777,
                         0o600)

    def test_a_failing_server_gives_no_rows(self):
        self.suggest.prefixes[:] = [("/su", (503, b"busy", "text/plain"))]
        program = self.run_program()
        program.type_text("we")
        harness.wait_for(lambda: "we" in self.asked(), what="the suggestion request")
        program.key("Down", "Return")  # no list: Down is the field's, Enter searches "we"
        self.wait_searched("we")

    def test_nothing_is_sent_when_off_nor_for_an_address(self):
        os.makedirs(os.path.join(self.state, "sousuo"))
        with open(os.path.join(self.state, "sousuo", "settings"), "w") as settings:
            settings.write("remote-suggestions=off\n")
        program = self.run_program()
        program.type_text("we")
        program.key("Return")
        self.wait_searched("we")
        self.assertEqual(self.asked(), [])
        program.close()

        os.remove(os.path.join(self.state, "sousuo", "settings"))
        program = self.run_program()
        program.type_text("x.com")
        program.key("Return")
        self.wait_searched("x.com")
        self.assertNotIn("x.co", self.asked())
        self.assertNotIn("x.com", self.asked())

    def test_the_list_box_and_its_selection_are_in_the_accessibility_tree(self):
        from test_keyboard import TREE_SCRIPT, tree_interpreter
        python = tree_interpreter()
        bus = harness.SessionBus(self.session.env)
        self.addCleanup(bus.close)
        env = dict(bus.env)
        for name in ("NO_AT_BRIDGE", "GTK_A11Y"):
            env.pop(name, None)

        def tree():
            result = subprocess.run([python, TREE_SCRIPT], env=env, capture_output=True, text=True,
                                    timeout=60)
            return json.loads(result.stdout or "null") or []

        def selected_rows():
            nodes = tree()
            if not any(n["role"] == "list box" and n["name"] == "搜索建议" for n in nodes):
                return None
            return [n["name"] for n in nodes
                    if n["role"] == "list item" and "selected" in n["states"]]

        program = self.run_program(env)
        program.type_text("we")
        harness.wait_for(lambda: self.list_shown(program), what="the list")
        program.key("Down")
        harness.wait_for(lambda: selected_rows() == ["we-weather"],
                         what="the selected row in the tree")

    def list_window(self, program):
        """(left, top) of the list when it is on the screen: a visible top-level window of the
        program other than the strip (neither the strip's own child windows, such as the results
        view's, nor the window manager's frame around the strip)."""
        strip = program.geometry()
        out = self.session.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(program.process.pid), ""]).split()
        for window in (int(w) for w in out if int(w) != program.window):
            info = self.session.run(["xwininfo", "-id", str(window)])
            if "(the root window)" in info:
                continue
            values = {line.split(":")[0].strip(): line.split(":")[1].strip()
                      for line in info.splitlines() if ":" in line}
            place = (int(values.get("Absolute upper-left X", 0)),
                     int(values.get("Absolute upper-left Y", 0)))
            relative = (int(values.get("Relative upper-left X", 0)),
                        int(values.get("Relative upper-left Y", 0)))
            width = int(values.get("Width", 0))
            if (place == relative and values.get("Map State") == "IsViewable" and width > 1 and
                    place + (width,) != strip[:3]):
                return place
        return None

    def list_shown(self, program):
        return self.list_window(program) is not None


if __name__ == "__main__":
    unittest.main()
