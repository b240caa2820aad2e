"""The strip for keyboard users and assistive tools: the accessibility tree read over AT-SPI, the
Tab order, the picture buttons from the keyboard and from an assistive tool's action, the visible
focus, and readable colours in a dark theme and at double scale."""

import json
import os
import subprocess
import sys
import unittest

import harness

TREE_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_tree.py")
EXPANDED = (1142, 567)
QUERY, SEARCH, RESET, CLOSE = "搜索内容", "搜索", "返回等待状态", "关闭"
# Where the controls lie in the strip (window coordinates): left, top, width, height.
BOXES = {SEARCH: (354, 8, 24, 26), RESET: (390, 8, 24, 26), CLOSE: (2, 6, 20, 29),
         QUERY: (24, 8, 320, 27)}
FOCUS_COLOUR = (0x1c, 0x71, 0xd8)
# A results page with one field that reports its value as it changes.
FORM_PAGE = (b"<html><body onload=\"fetch('/loaded')\"><input oninput="
             b"\"fetch('/typed?v=' + encodeURIComponent(this.value))\"></body></html>")


def tree_interpreter():
    """A Python that has pyatspi (Debian's python3-pyatspi installs it for /usr/bin/python3)."""
    for candidate in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([candidate, "-c", "import pyatspi"], capture_output=True).returncode == 0:
            return candidate
    raise unittest.SkipTest("pyatspi is not installed")


class KeyboardTest(harness.SessionTest):
    @classmethod
    def setUpClass(cls):
        cls.python = tree_interpreter()
        super().setUpClass()
        cls.search = harness.RecordingServer(harness.SEARCH_PORT)
        cls.addClassCleanup(cls.search.close)
        cls.search.prefixes.append(("/baidu", lambda full: (
            200, FORM_PAGE if full.endswith("word=f") else b"<html>results</html>", "text/html")))

    def setUp(self):
        # A private session bus for the program and the accessibility bus it starts there.
        self.bus = harness.SessionBus(self.session.env)
        self.addCleanup(self.bus.close)
        self.env = dict(self.bus.env)
        for name in ("NO_AT_BRIDGE", "GTK_A11Y"):
            self.env.pop(name, None)
        with self.search.lock:
            self.search.requests.clear()

    def start(self, **extra_env):
        program = harness.Program(self.session, harness.binary(), env=dict(self.env, **extra_env))
        self.addCleanup(program.close)
        program.wait_window()
        return program

    def tree(self):
        result = subprocess.run([self.python, TREE_SCRIPT], env=self.env, capture_output=True,
                                text=True, timeout=60)
        return json.loads(result.stdout or "null") or []

    def node(self, name):
        return next((n for n in self.tree() if n["name"] == name), None)

    def focused(self):
        names = [n["name"] for n in self.tree() if "focused" in n["states"]]
        return names[0] if names else None

    def wait_focused(self, name):
        harness.wait_for(lambda: self.focused() == name, what=f"the focus on {name!r} "
                         f"(now {self.focused()!r})")

    def do_action(self, name):
        result = subprocess.run([self.python, TREE_SCRIPT, "--do", name], env=self.env,
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.stdout.strip(), "true", result.stderr)

    def test_assistive_tools_see_every_control_with_its_role_name_and_action(self):
        self.start()
        # (role, name, actions)
        expected = [
            ("frame", "搜索条", []),
            ("text", QUERY, ["activate"]),
            ("push button", SEARCH, ["click"]),
            ("push button", RESET, ["click"]),
            ("push button", CLOSE, ["click"]),
            ("label", "按我移动", []),
        ]
        harness.wait_for(lambda: any(n["role"] == "link" for n in self.tree()),
                         what="the banner's link from the content server")
        nodes = {n["name"]: n for n in self.tree()}
        for role, name, actions in expected:
            with self.subTest(name=name):
                self.assertIn(name, nodes)
                self.assertEqual((nodes[name]["role"], nodes[name]["actions"]), (role, actions))
        # The banner reads as its text and links to the address of its line.
        banner = next(n for n in nodes.values() if n["role"] == "link")
        self.assertEqual(banner["name"], "欢迎使用搜索条，点这里了解更多")
        self.assertEqual(banner["target"], "https://www.example.com/sousuo/")
        self.assertEqual(banner["actions"], ["click"])
        for name in (SEARCH, RESET, CLOSE):
            self.assertIn("focusable", nodes[name]["states"])

    def test_tab_moves_through_the_strip_and_into_the_results_only_when_expanded(self):
        program = self.start()
        self.wait_focused(QUERY)
        for name in (SEARCH, RESET, CLOSE, QUERY):
            program.key("Tab")
            self.wait_focused(name)
        for name in (CLOSE, RESET):
            program.key("shift+Tab")
            self.wait_focused(name)
        # Expanded, the results view follows the close button.
        program.click(100, 16)
        program.type_text("r")
        program.key("Return")
        program.wait_size(EXPANDED)
        program.click(100, 16)
        self.wait_focused(QUERY)
        for name in (SEARCH, RESET, CLOSE):
            program.key("Tab")
            self.wait_focused(name)
        program.key("Tab")
        harness.wait_for(lambda: self.focused() not in (QUERY, SEARCH, RESET, CLOSE),
                         what="the focus to leave the strip for the results")

    def test_keys_reach_a_field_of_the_page_and_tab_leaves_the_page_for_the_strip(self):
        program = self.start()
        self.wait_focused(QUERY)
        program.type_text("f")
        program.key("Return")
        program.wait_size(EXPANDED)
        harness.wait_for(lambda: "/loaded" in self.search.paths(), what="the page with a field")
        # Assistive tools reach the page through the strip's tree.
        harness.wait_for(lambda: any(n["role"] == "document web" for n in self.tree()),
                         what="the page in the strip's accessibility tree")
        for name in (SEARCH, RESET, CLOSE):
            program.key("Tab")
            self.wait_focused(name)
        program.key("Tab")  # into the page
        program.key("Tab")  # onto its field
        program.type_text("x")
        harness.wait_for(lambda: "/typed?v=x" in self.search.paths(), what="the key in the field")
        program.key("Tab")  # past the page's last field: back to the strip, from its start
        self.wait_focused(QUERY)

    def test_picture_buttons_take_space_and_enter_as_a_click(self):
        program = self.start()
        program.type_text("k")
        program.key("Tab")
        self.wait_focused(SEARCH)
        program.key("space")
        harness.wait_for(self.search.paths, what="the search")
        self.assertEqual(self.search.paths(), ["/baidu?&ie=utf-8&word=k"])
        program.wait_size(EXPANDED)
        program.key("Tab")
        self.wait_focused(RESET)
        program.key("Return")
        program.wait_size((455, 33))
        program.key("Tab")
        self.wait_focused(CLOSE)
        program.key("KP_Enter")
        self.assertEqual(program.wait_exit(), 0)

    def test_the_action_of_an_assistive_tool_clicks_the_button(self):
        program = self.start()
        self.wait_focused(QUERY)
        program.type_text("z")
        # (button, what its click leads to). The search must reach the server before the
        # reset button stops the page's load.
        steps = [
            (SEARCH, lambda: (program.wait_size(EXPANDED),
                              harness.wait_for(self.search.paths, what="the search"))),
            (RESET, lambda: program.wait_size((455, 33))),
            (CLOSE, lambda: self.assertEqual(program.wait_exit(), 0)),
        ]
        for name, outcome in steps:
            with self.subTest(button=name):
                self.do_action(name)
                outcome()
        self.assertEqual(self.search.paths(), ["/baidu?&ie=utf-8&word=z"])

    def test_the_keyboard_focus_is_visible_on_every_control(self):
        program = self.start()
        harness.wait_for(lambda: len([p for p in self.content.paths() if p.endswith(".jpg")]) >= 3,
                         what="the button pictures")
        left, top, _, _ = program.geometry()

        def looks(name):
            x, y, width, height = BOXES[name]
            return self.session.pixels(left + x, top + y, width, height)

        program.key("Tab")  # a key press makes GTK show the focus from here on
        self.wait_focused(SEARCH)
        program.key("shift+Tab")
        self.wait_focused(QUERY)
        unfocused = {name: looks(name) for name in BOXES if name != QUERY}
        for name in (SEARCH, RESET, CLOSE):
            with self.subTest(control=name):
                program.key("Tab")
                self.wait_focused(name)
                focused = harness.wait_for(lambda: (lambda p: p if p != unfocused[name] else None)
                                           (looks(name)), what=f"a focus mark on {name}")
                self.assertIn(FOCUS_COLOUR, [rgb for row in focused for rgb in row])
        program.key("Tab")
        self.wait_focused(QUERY)
        query_focused = looks(QUERY)
        program.key("Tab")
        self.wait_focused(SEARCH)
        self.assertNotEqual(looks(QUERY), query_focused, "the query field shows no focus")

    def test_captions_stay_readable_in_a_dark_theme_and_at_double_scale(self):
        # (environment, scale): the handle's black caption on a light face, the query field white.
        for extra, scale in (({"GTK_THEME": "Adwaita:dark"}, 1), ({"GDK_SCALE": "2"}, 2)):
            with self.subTest(env=extra):
                program = self.start(**extra)
                harness.wait_for(lambda: program.geometry()[2:] == (455 * scale, 33 * scale),
                                 what="the strip's size")
                left, top, _, _ = program.geometry()

                def handle():
                    return [rgb for row in self.session.pixels(left + 426 * scale, top + 9 * scale,
                                                               28 * scale, 24 * scale)
                            for rgb in row]

                def light(pixels):
                    return [rgb for rgb in pixels if min(rgb) >= 200]

                # The size comes before the first paint: wait for the face, not the size alone.
                pixels = harness.wait_for(lambda: (lambda p: p if len(light(p)) > len(p) // 2
                                                   else None)(handle()),
                                          what="a light face on the handle")
                dark = [rgb for rgb in pixels if max(rgb) <= 90]
                self.assertTrue(dark, "the handle's caption does not stand out")
                row = self.session.pixels(left, top + 18 * scale, 455 * scale, 1)[0]
                white = [x for x, rgb in enumerate(row) if rgb == (255, 255, 255)]
                self.assertGreaterEqual(min(white), 24 * scale)
                self.assertLessEqual(max(white), 344 * scale)
                self.assertGreater(len(white), 300 * scale)
                program.click(12 * scale, 16 * scale)
                self.assertEqual(program.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
