"""The Windows program from the keyboard under wine64: Tab and Shift+Tab go round the query field,
the search, reset and close buttons and, while the strip is expanded, the results view; Space and
Enter press the picture buttons; the strip activated again puts the focus back into the query
field, so the keys typed next are not lost."""

import unittest

import winharness  # first: it puts the shared harness on the path
import harness  # noqa: E402
from test_search import unreserved_decoded  # noqa: E402

RESET = (402, 16)  # resetButton, in window coordinates


class WindowsKeyboardTest(winharness.WineSearchTest):
    def searched(self):
        return [unreserved_decoded(p) for p in self.search.paths() if p.startswith("/baidu")]

    def wait_search(self, word):
        target = f"/baidu?&ie=utf-8&word={word}"
        harness.wait_for(lambda: target in self.searched(), timeout=30,
                         what=f"the search for {word} (searched: {self.searched()})")

    def test_tab_goes_round_the_strip_and_the_buttons_take_space_and_enter(self):
        program = self.program
        left, top, _, _ = program.geometry()
        program.type_text("abc")
        # Query field, then the search button: Space presses it.
        program.key("Tab")
        program.key("space")
        self.wait_search("abc")
        program.wait_geometry((left, top, 1142, 567))
        # Then the reset button: Enter presses it.
        program.key("Tab")
        program.key("Return")
        program.wait_geometry((left, top, 455, 33))
        # Collapsed, the results view is left out: from the query field Shift+Tab goes to the
        # close button and Tab round to the query field again, where typing searches again. (The
        # click first: the window manager may activate the strip again after its change of size,
        # which puts the focus into the query field at a moment of its own.)
        program.click(150, 16)
        program.key("shift+Tab")
        program.key("Tab")
        program.type_text("xyz")
        program.key("Return")
        self.wait_search("xyz")
        program.wait_geometry((left, top, 1142, 567))
        # Expanded, Shift+Tab goes back from the query field through the results view to the
        # close button, and Enter there ends the program.
        program.key("shift+Tab")
        program.key("shift+Tab")
        program.key("Return")
        self.assertEqual(program.wait_exit(60), 0)

    def test_the_focus_comes_back_to_the_query_field_when_the_strip_is_activated(self):
        program = self.program
        program.type_text("ab")
        program.key("Tab")  # the focus leaves the query field for the search button
        # Activated by the window manager, as Alt+Tab does: the text is selected, so the keys
        # typed next replace it.
        self.other_window_takes_the_focus("+10+700")
        program.activate()
        harness.wait_for(lambda: self.active_window() == program.window,
                         what="the strip to be active")
        program.type_text("cd")
        program.key("Return")
        self.wait_search("cd")
        # Activated by a click on a button (the reset button, which also empties the field).
        # (A click on the handle starts the window manager's move here, which takes the keys.)
        program.key("Tab")
        self.other_window_takes_the_focus("+10+700")
        program.click(*RESET)
        harness.wait_for(lambda: self.active_window() == program.window,
                         what="the strip to be active after the click")
        program.wait_size((455, 33))
        program.type_text("ef")
        program.key("Return")
        self.wait_search("ef")
        self.assertIsNone(program.process.poll(), "the program ended")


if __name__ == "__main__":
    unittest.main()
