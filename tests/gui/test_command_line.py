"""The command line and the single strip: options answered without a display, and a later start
that hands its request to the running strip on a private session bus."""

import os
import subprocess
import unittest

import harness

EXPANDED = (1142, 567)


def run_without_display(*args):
    env = dict(os.environ, DISPLAY=":9999")
    env.pop("WAYLAND_DISPLAY", None)
    return subprocess.run([harness.binary(), *args], env=env, capture_output=True, text=True,
                          timeout=60)


class OptionsTest(unittest.TestCase):
    def test_options_that_need_no_window_answer_without_a_display(self):
        # (arguments, status, text expected on stdout, text expected on stderr)
        cases = [
            (["--help"], 0, "--search=TEXT", ""),
            (["-h"], 0, "--focus", ""),
            (["--version"], 0, "sousuo 1.0\ncontent: http://127.0.0.1:18731\n"
             "search: http://127.0.0.1:18732/baidu?&ie=utf-8&word=\n", ""),
            (["--no-such-option"], 2, "", "--no-such-option"),
            (["--search"], 2, "", "--search"),
            (["stray"], 2, "", '"stray"'),
            # Without a display a start that needs the strip is a fatal error, as before.
            (["--focus"], 255, "", "cannot open the X display"),
            (["--search", "abc"], 255, "", "cannot open the X display"),
        ]
        for args, status, out, err in cases:
            with self.subTest(args=args):
                result = run_without_display(*args)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(out, result.stdout)
                self.assertIn(err, result.stderr)
                if status == 2:
                    self.assertIn("sousuo --help", result.stderr)
        self.assertEqual(run_without_display("--version").stdout.count("\n"), 3)


class SingleStripTest(harness.SessionTest):
    SEARCH_PAGE = b"<html>results</html>"

    def setUp(self):
        self.bus = harness.SessionBus(self.session.env)
        self.addCleanup(self.bus.close)
        with self.search.lock:
            self.search.requests.clear()

    def start(self, *args, env=None):
        program = harness.Program(self.session, harness.binary(), args=args,
                                  env=env or self.bus.env)
        self.addCleanup(program.close)
        return program

    def start_strip(self, *args):
        program = self.start(*args)
        program.wait_window()
        return program

    def test_a_later_start_raises_the_running_strip_with_the_caret_in_the_query_field(self):
        first = self.start_strip()
        for args in ([], ["--focus"]):
            with self.subTest(args=args):
                self.other_window_takes_the_focus()
                later = self.start(*args)
                self.assertEqual(later.wait_exit(), 0, later.output())
                harness.wait_for(lambda: self.active_window() == first.window,
                                 what="the running strip to be activated")
                self.assertEqual(self.session.windows_of_class("sousuo"), [first.window])
                # Summoned, the strip starts its web engine before the first key.
                harness.wait_for(first.web_processes, what="the web engine after the summons")
                # The keys typed next reach the query field: Enter searches for them.
                first.type_text("q")
                first.key("Return")
                harness.wait_for(self.search.paths, what="the search")
                self.assertEqual(self.search.paths(), ["/baidu?&ie=utf-8&word=q"])
                first.wait_size(EXPANDED)
                first.click(402, 16)  # reset: back to the strip
                first.wait_size((455, 33))
                with self.search.lock:
                    self.search.requests.clear()

    def test_search_option_searches_in_the_running_strip_or_a_new_one(self):
        # (encoded query, arguments): the text goes through the search command as Enter sends it.
        cases = [
            ("a%20b", ["--search", "a b"]),
            ("%E4%B8%AD%E6%96%87", ["--search=中文"]),
        ]
        for running in (False, True):
            for encoded, args in cases:
                with self.subTest(running=running, args=args):
                    with self.search.lock:
                        self.search.requests.clear()
                    first = self.start_strip() if running else None
                    program = self.start(*args)
                    try:
                        if running:
                            self.assertEqual(program.wait_exit(), 0, program.output())
                            program = first
                        else:
                            program.wait_window()
                        harness.wait_for(self.search.paths, what="the search")
                        self.assertEqual(self.search.paths(),
                                         ["/baidu?&ie=utf-8&word=" + encoded])
                        program.wait_size(EXPANDED)
                        self.assertEqual(len(self.session.windows_of_class("sousuo")), 1)
                        program.click(12, 16)  # close, so that the next case starts afresh
                        self.assertEqual(program.wait_exit(), 0)
                    finally:
                        # A case that failed leaves no strip for the next one to find.
                        (first or program).close()

    def test_without_a_session_bus_every_start_runs_its_own_strip(self):
        first = self.start("--focus", env=self.session.env)
        second = self.start("--focus", env=self.session.env)
        windows = {first.wait_window(), second.wait_window()}
        self.assertEqual(len(windows), 2)
        harness.wait_for(lambda: set(self.session.windows_of_class("sousuo")) == windows,
                         what="both strips on the display")
        self.assertIsNone(first.process.poll())
        self.assertIsNone(second.process.poll())


if __name__ == "__main__":
    unittest.main()
