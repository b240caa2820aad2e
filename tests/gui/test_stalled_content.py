"""A stalled content server does not hold the strip: while a search's picture download hangs,
typing and dragging go on."""

import unittest

import harness

RESULTS = b'<html><body style="background:#ffffff">results</body></html>'
BUSY = "/sousuo/sousuo1.jpg"
NORMAL = "/sousuo/sousuo2.jpg"


class StalledContentTest(harness.SessionTest):
    # A server of its own per test (setUp), so that no stalled request outlives its test.
    SERVE_CONTENT = False
    SEARCH_PAGE = RESULTS

    def setUp(self):
        self.content = harness.RecordingServer(harness.CONTENT_PORT, harness.content_folder())
        self.addCleanup(self.content.close)
        self.program = harness.Program(self.session, harness.binary())
        self.addCleanup(self.program.close)
        self.program.wait_window()
        self.content.wait_for_startup()
        # From now on the search button's pictures never come.
        self.content.delays += [(BUSY, None), (NORMAL, None)]
        self.search.requests.clear()
        self.program.activate()
        self.program.click(150, 16)  # into the query field

    def search_and_wait_for_the_stall(self, query):
        self.program.type_text(query)
        self.program.key("Return")
        harness.wait_for(lambda: self.content.stalled_now(BUSY), what="the stalled busy picture")

    def expanded_and_still(self):
        """The expanded strip's geometry once it has stopped changing (the window manager may
        still be placing it)."""
        previous = [None]

        def settled():
            now = self.program.geometry()
            still = now == previous[0] and now[2:] == (1142, 567)
            previous[0] = now
            return now if still else None
        return harness.wait_for(settled, interval=0.2, what="the expanded strip")

    def assert_still_stalled(self):
        """The busy picture's download is still waiting: nothing above waited for it to end."""
        self.assertEqual(self.content.stalled_now(BUSY), 1)
        self.assertEqual(self.content.gave_up, [])

    def test_text_typed_during_a_search_reaches_the_query_field(self):
        self.search_and_wait_for_the_stall("ab")
        self.program.type_text("cd")
        self.program.key("Return")
        harness.wait_for(lambda: "/baidu?&ie=utf-8&word=abcd" in self.search.paths(),
                         what="a search with the text typed during the first")
        self.assert_still_stalled()

    def test_the_strip_can_be_dragged_during_a_search(self):
        self.search_and_wait_for_the_stall("ab")
        left, top, width, height = self.expanded_and_still()
        self.program.drag(-60, -40)
        self.program.wait_geometry((left - 60, top - 40, width, height))
        self.assert_still_stalled()


if __name__ == "__main__":
    unittest.main()
