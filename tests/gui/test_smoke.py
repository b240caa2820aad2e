"""One whole run of the real program: start, search, reset, close. scripts/test also runs it on a
build with AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails it."""

import os
import unittest

import harness

RESULTS = b'<html><body style="margin:0;background:#00ff00">results</body></html>'
REPORTS = ("AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer")


class SmokeTest(harness.SessionTest):
    SEARCH_PAGE = RESULTS
    TIMEOUT = 60

    def search_reset_close(self, program):
        """One search, the reset and the close button on a started program; its exit status."""
        left, top = program.geometry()[:2]
        program.search("abc")
        program.wait_geometry((left, top, 1142, 567), timeout=60)
        harness.wait_for(lambda: self.session.pixel(left + 300, top + 200) == (0, 255, 0), 60,
                         what="the results page")
        harness.wait_for(lambda: "/sousuo/sousuo2.jpg" in self.content.paths(), 60,
                         what="the normal picture")
        program.click(402, 16)  # reset
        program.wait_geometry((left, top, 455, 33), timeout=60)
        program.click(12, 16)  # close
        return program.wait_exit(60)

    def test_start_search_reset_close(self):
        program = self.start_for_search()
        self.assertEqual(self.search_reset_close(program), 0, program.output())
        output = program.output()
        for report in REPORTS:
            self.assertNotIn(report, output)

    def test_closed_standard_descriptors_are_dev_null_and_the_strip_works(self):
        # Started with 0, 1 and 2 closed, the X connection or a helper's socket would take their
        # numbers, and the first debug line or warning would be written into it.
        env = dict(self.session.env, G_MESSAGES_DEBUG="all")
        program = self.start_for_search(env=env, closed_descriptors=True)
        for fd in (0, 1, 2):
            self.assertEqual(os.readlink("/proc/%d/fd/%d" % (program.process.pid, fd)),
                             "/dev/null")
        self.assertEqual(self.search_reset_close(program), 0)


if __name__ == "__main__":
    unittest.main()
