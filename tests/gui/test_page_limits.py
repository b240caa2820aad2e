"""Hostile pages that would make the results view restart for ever or take the page's own drag as
the user's drop: a page at a huge address gets the program's page, a view that keeps dying is
started again only a few times per search, and a drag inside the page opens nothing."""

import os
import signal

import harness
from harness import processes_named
from test_hostile import GREEN, RED, HostilePages, web_processes


class PageLimitsTest(HostilePages):
    def test_a_drag_inside_the_page_opens_nothing(self):
        self.search_for("u")
        self.wait_view(GREEN, "the page")
        run = self.session.run
        start = (self.left + 300, self.top + 200)
        run(["xdotool", "mousemove", "--sync", str(start[0]), str(start[1])])
        run(["xdotool", "mousedown", "1"])
        for step in range(1, 21):
            run(["xdotool", "mousemove", "--sync", str(start[0] + 15 * step),
                 str(start[1] + 5 * step)])
        run(["xdotool", "mouseup", "1"])
        # A drop from outside after it still opens; the page's own link was never asked for.
        self.drop("http://127.0.0.1:%d/baidu?&ie=utf-8&word=r" % harness.SEARCH_PORT, RED,
                  "the dropped link")
        self.assertFalse([p for p in self.search.paths() if "word=dragged" in p])

    def test_a_crashed_page_at_a_huge_address_gets_the_programs_page(self):
        self.search_for("z")
        harness.wait_for(lambda: "word=g" in "".join(self.search.paths()), what="the long address")
        self.wait_view(GREEN, "the page")
        helpers = processes_named(self.program.process.pid, "sousuo-results")
        self.assertEqual(len(helpers), 1)

        def crash():
            harness.wait_for(lambda: web_processes(self.program.process.pid), what="a web process")
            for process in web_processes(self.program.process.pid):
                os.kill(process, signal.SIGKILL)
        crash()
        harness.wait_for(lambda: sum("word=g" in p for p in self.search.paths()) == 2,
                         what="the page loaded again")
        self.wait_view(GREEN, "the page again")
        crash()
        harness.wait_for(lambda: self.view_pixel() == (255, 255, 255), what="the program's page")
        # The helper that showed the page shows the program's page: it was never restarted.
        self.assertEqual(processes_named(self.program.process.pid, "sousuo-results"), helpers)
        self.search_for("r")
        self.wait_view(RED, "the next search's page")
        self.assertEqual(processes_named(self.program.process.pid, "sousuo-results"), helpers)

    def test_a_helper_that_keeps_dying_is_started_only_a_few_times(self):
        self.search_for("g")
        self.wait_view(GREEN, "the page")
        given_up = "the results view ended"
        killed = []

        def shown_by_new_helper():
            if given_up in self.program.output():
                return "given up"
            for helper in processes_named(self.program.process.pid, "sousuo-results"):
                # Killed only once it shows a page: one that never showed is not started again
                # for the program's own page.
                if (helper not in killed and processes_named(helper, "WebKitWebProces")
                        and self.view_pixel() in (GREEN, (255, 255, 255))):
                    return helper
            return None
        while True:
            helper = harness.wait_for(shown_by_new_helper, what="a new helper or the end of them")
            if helper == "given up":
                break
            os.kill(helper, signal.SIGKILL)
            killed.append(helper)
            self.assertLessEqual(len(killed), 4, "helpers started for one search")
        # The first helper and three new ones; after them none runs until the next search.
        self.assertEqual(len(killed), 4)
        self.assertEqual(processes_named(self.program.process.pid, "sousuo-results"), [])
        self.search_for("r")
        self.wait_view(RED, "the next search's page")
