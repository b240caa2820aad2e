"""Searching in the Windows program under wine64: Enter grows the strip and the platform's browser
control, created by the first search, asks the search server for the encoded query. Wine has no
page engine for the control, so every navigation ends in an error, which counts as completed."""

import unittest

import winharness  # first: it puts the shared harness on the path
import harness  # noqa: E402

NORMAL_PICTURE = "/sousuo/sousuo2.jpg"


class WindowsResultsTest(winharness.WineSearchTest):
    def setUp(self):
        super().setUp()
        self.program.click(150, 16)  # into the query field

    def restored(self):
        return self.content.paths().count(NORMAL_PICTURE)

    def test_twenty_searches_each_ask_for_the_query_and_restore_the_picture(self):
        left, top, _, _ = self.program.geometry()
        before = set(self.program.visible_windows())
        self.program.type_text("abc d")
        for search in range(1, 21):
            restored = self.restored()
            self.program.key("Return")
            harness.wait_for(lambda: len(self.searched()) == search, timeout=30,
                             what=f"search request {search}")
            # The failed navigation counts as completed: the normal picture comes back.
            harness.wait_for(lambda: self.restored() > restored, timeout=30,
                             what=f"the normal picture after search {search}")
        self.program.wait_geometry((left, top, 1142, 567))
        self.assertEqual(set(self.searched()),
                         {"/baidu?&ie=utf-8&word=abc%20d"})
        self.assertIsNone(self.program.process.poll(), "the program ended")
        self.assertEqual(set(self.program.visible_windows()), before, "a window came or went")


if __name__ == "__main__":
    unittest.main()
