"""Suggestions under the query field of the Windows program under wine64, from the keyboard,
against a loopback suggestion server: the rows appear, Down puts the first row in the field and
Enter searches it; Enter before any row has come searches exactly what was typed."""

import glob
import json
import os
import shutil
import unittest
import urllib.parse

import winharness  # first: it puts the shared harness on the path
import harness  # noqa: E402

SUGGEST_PORT = 18735  # the loopback program's suggestion address (tests/win32/CMakeLists.txt)
ROWS = ["weather", "web", "wechat"]


def suggestions(target):
    query = urllib.parse.parse_qs(urllib.parse.urlsplit(target).query).get("wd", [""])[0]
    body = json.dumps([query, [query + "-" + row for row in ROWS]]).encode()
    return 200, body, "application/json; charset=utf-8"


class WindowsSuggestionsTest(winharness.WineSearchTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.suggest = harness.RecordingServer(SUGGEST_PORT)
        cls.addClassCleanup(cls.suggest.close)

    def setUp(self):
        # The history and the setting of an earlier test (%LOCALAPPDATA%\sousuo) are forgotten.
        for folder in glob.glob(os.path.join(winharness.PREFIX, "drive_c", "users", "*",
                                             "AppData", "Local", "sousuo")):
            shutil.rmtree(folder, ignore_errors=True)
        self.suggest.prefixes[:] = [("/su", suggestions)]
        self.suggest.delays[:] = []
        self.suggest.requests.clear()
        super().setUp()

    def asked(self):
        return [urllib.parse.parse_qs(urllib.parse.urlsplit(p).query).get("wd", [""])[0]
                for p in self.suggest.paths() if p.startswith("/su")]

    def list_shown(self):
        """True when a window of the program other than the strip is on the screen."""
        return any(w != self.program.window for w in self.program.visible_windows())

    def test_rows_appear_and_down_then_enter_searches_the_first(self):
        self.program.type_text("we")
        harness.wait_for(lambda: "we" in self.asked(), timeout=30, what="the request for we")
        # Once "we" is asked, the rows of an earlier text are dropped: a list is the answer's.
        harness.wait_for(self.list_shown, timeout=30, what="the suggestion list")
        self.program.key("Down")
        self.program.key("Return")
        self.wait_search("we-weather")
        harness.wait_for(lambda: not self.list_shown(), what="the list to close at the search")

    def test_enter_before_any_row_searches_the_typed_text(self):
        self.suggest.delays.append(("/su", None))  # a silent server
        self.program.type_text("abc")
        harness.wait_for(lambda: self.asked(), timeout=30, what="a suggestion request")
        self.program.key("Return")
        self.wait_search("abc")
        self.assertFalse(self.list_shown())


if __name__ == "__main__":
    unittest.main()
