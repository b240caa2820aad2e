"""The Windows program from the keyboard under wine64: Tab and Shift+Tab go round the query field,
the search, reset and close buttons and, while the strip is expanded, the results view; Space and
Enter press the picture buttons; the strip activated again gives the focus back to the control
that had it."""

import unittest

import winharness  # first: it puts the shared harness on the path
import harness  # noqa: E402

RESET = (402, 16)  # resetButton, in window coordinates


class WindowsKeyboardTest(winharness.WineSearchTest):
    def test_tab_goes_round_the_strip_and_the_buttons_take_space_and_enter(self):
        program = self.program
        left, top, _, _ = program.geometry()
        program.type_text("abc")
        # Query field, then the search button: Space presses it.
        program.key("Tab")
        program.key("space")
        self.wait_search("abc")
        program.wait_geometry((left, top, 1142, 567))
        # Two Tabs on from the query field, the reset button: Enter presses it. (The click first,
        # as below: the strip activated again after its change of size puts the focus into the
        # query field at a moment of its own. Not where the later click goes: a pointer already
        # there would keep that click waiting for it to move.)
        program.click(120, 16)
        program.key("Tab")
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

    def test_the_focus_comes_back_to_the_control_that_had_it(self):
        program = self.program
        # The first activation put the focus into the query field.
        program.type_text("ab")
        program.key("Tab")  # the focus leaves the query field for the search button
        # Activated by the window manager, as Alt+Tab does: the search button has the focus
        # again, so the letters typed now go nowhere and Space presses the button.
        self.other_window_takes_the_focus("+10+700")
        program.activate()
        harness.wait_for(lambda: self.active_window() == program.window,
                         what="the strip to be active")
        program.type_text("cd")
        program.key("space")
        self.wait_search("ab")
        # Back in the query field (a click after its text puts the caret at its end), away and
        # back again: the field has the focus with its caret where it was.
        program.click(200, 16)
        self.other_window_takes_the_focus("+10+700")
        program.activate()
        harness.wait_for(lambda: self.active_window() == program.window,
                         what="the strip to be active again")
        program.type_text("ef")
        program.key("Return")
        self.wait_search("abef")
        self.assertNotIn("/baidu?&ie=utf-8&word=cd", self.searched())
        self.assertIsNone(program.process.poll(), "the program ended")

if __name__ == "__main__":
    unittest.main()
