"""Hostile results pages on the real program: nothing is written to disk, pages cannot take the view
to local files or other schemes, the web engine runs sandboxed, and a page that spins or crashes
costs the next search nothing."""

import os
import shutil
import signal
import subprocess
import tempfile
import threading
import unittest
import urllib.parse

import harness

GREEN = (0, 255, 0)
NORMAL_PICTURE = "/sousuo/sousuo2.jpg"
# The new processes one navigation of the user's may get after its first (the view's recovery).
MAX_RESTARTS = 3
RED = (255, 0, 0)
FULL = "display:block;width:1100px;height:500px"
WHITE = (255, 255, 255)
# How long after a page shows the tests watch for what must not come of it: a download started
# by the page would have written its file within DOWNLOAD_WINDOW; the scripts below act 300 ms and
# 2.5 s after the page showed, and a navigation they started would show within SCRIPT_WINDOW; the
# few processes a spinning page's navigation may get have started within AFTERMATH.
DOWNLOAD_WINDOW = 2.0
SCRIPT_WINDOW = 3.5
AFTERMATH = 3.0
# Processor time that only a page spinning in its script uses once it has shown.
SPIN_SECONDS = 0.5


def page(body, background="#00ff00"):
    return (f'<html><body style="margin:0;background:{background}">{body}</body></html>').encode()


def green_link(href):
    return f'<a href="{href}" style="{FULL}">link</a>'


# The pages a query word stands for. Each shows green while it is the page on show.
ATTACHMENT = (200, b"evil", "text/plain",
              {"Content-Disposition": 'attachment; filename="keep.txt"'})
PAGES = {
    # The four ways a page could start a download.
    "a": ATTACHMENT,
    "b": (200, page('<a id="d" href="/file/keep.txt" download="keep.txt">d</a>'
                    '<script>document.getElementById("d").click()</script>'), "text/html"),
    "c": (200, page('<script>var a = document.createElement("a");'
                    'a.href = URL.createObjectURL(new Blob(["evil"], {type: "text/plain"}));'
                    'a.download = "keep.txt"; document.body.appendChild(a); a.click();'
                    '</script>'), "text/html"),
    "d": (200, page('<script>location.href = "/attach";</script>'), "text/html"),
    # Script navigations to other schemes; the data: page would turn the view red.
    "e": (200, page('<script>setTimeout(function () { location.href = "file:///etc/passwd"; },'
                    ' 300)</script>'), "text/html"),
    "f": (200, page('<script>setTimeout(function () { location.href = '
                    '"data:text/html,<body style=background:red>"; }, 300)</script>'),
          "text/html"),
    "h": (200, page('<script>setTimeout(function () { location.href = "sousuo-x:y"; }, 300)'
                    '</script>'), "text/html"),
    # A link under the pointer, then window.open: the view may follow only a web address.
    "i": (200, page(green_link("file:///etc/passwd") +
                    '<script>setTimeout(function () { window.open(""); }, 2500)</script>'),
          "text/html"),
    "j": (200, page(green_link("data:text/html,<body style=background:red>") +
                    '<script>setTimeout(function () { window.open(""); }, 2500)</script>'),
          "text/html"),
    "k": (200, page(green_link("javascript:document.body.style.background='red'") +
                    '<script>setTimeout(function () { window.open(""); }, 2500)</script>'),
          "text/html"),
    # A page that spins in a script for ever, once it has shown.
    "s": (200, page('<script>setTimeout(function () { for (;;) {} }, 300)</script>'),
          "text/html"),
    # The same, after asking for a new window of itself: a script's window, which opens nothing.
    "w": (200, page('<script>window.open(location.href);'
                    'setTimeout(function () { for (;;) {} }, 300)</script>'), "text/html"),
    # Frames that come and go, each a completed navigation.
    "m": (200, page('<script>setInterval(function () {'
                    'var old = document.querySelector("iframe"); if (old) old.remove();'
                    'var f = document.createElement("iframe"); f.src = "/frame?" + Date.now();'
                    'document.body.appendChild(f); }, 50)</script>'), "text/html"),
    "g": (200, page("green"), "text/html"),
    "r": (200, page("red", "#ff0000"), "text/html"),
    # A link of the page's own, dragged inside the page: no navigation of the program's.
    "u": (200, page(green_link("/baidu?&ie=utf-8&word=dragged")), "text/html"),
    # The green page at an address of 900000 "&" (the program's page for it escapes each to five
    # bytes).
    "z": (200, page('<script>location.href = "/baidu?&ie=utf-8&word=g#" + "&".repeat(900000);'
                    '</script>'), "text/html"),
}


def results(target):
    word = urllib.parse.parse_qs(urllib.parse.urlsplit(target).query).get("word", [""])[0]
    return PAGES.get(word, (404, b"<html>no such page</html>", "text/html"))


def web_processes(pid):
    return harness.processes_named(pid, "WebKitWebProces")


class HostilePages(harness.SessionTest):
    """The program against the search server of the pages above, and what tests of it use."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.search = harness.RecordingServer(harness.SEARCH_PORT)
        cls.addClassCleanup(cls.search.close)
        cls.search.prefixes.append(("/baidu", results))
        cls.search.prefixes.append(("/file/", (200, b"evil", "text/plain")))
        cls.search.prefixes.append(("/frame", (200, b"<html><body>frame</body></html>",
                                               "text/html")))
        cls.search.prefixes.append(("/attach", ATTACHMENT))

    def setUp(self):
        with self.search.lock:
            self.search.requests.clear()
        self.program = self.start_for_search()
        self.left, self.top = self.program.geometry()[:2]

    def search_for(self, word):
        before = len(self.search.paths())
        self.program.search(word)
        harness.wait_for(lambda: any(f"word={word}" in p for p in self.search.paths()[before:]),
                         what=f"the search for {word}")

    def view_pixel(self):
        return self.session.pixel(self.left + 300, self.top + 200)

    def wait_view(self, colour, what, timeout=20):
        harness.wait_for(lambda: self.view_pixel() == colour, timeout, what=what)

    def wait_spinning(self):
        """Waits until one of the web processes spins: uses SPIN_SECONDS of processor time more
        than it had when the wait began."""
        pid = self.program.process.pid
        start = {}

        def spinning():
            for process in web_processes(pid):
                used = harness.cpu_seconds(process)
                if used - start.setdefault(process, used) >= SPIN_SECONDS:
                    return True
            return False
        harness.wait_for(spinning, what="the page to spin")

    def prod_until_the_programs_page(self, timeout, seen=None):
        """Clicks the view and presses Tab in turn until the program's own page (white) shows:
        input that the page cannot answer is what shows the engine that it has stopped
        answering. seen: a set that gathers the web processes met meanwhile."""
        turn = [0]

        def shown():
            if seen is not None:
                seen.update(web_processes(self.program.process.pid))
            turn[0] += 1
            if turn[0] % 2:
                self.program.click(300 + turn[0] % 20, 200)
            else:
                self.program.key("Tab")
            return self.view_pixel() == WHITE
        harness.wait_for(shown, timeout, interval=0.5, what="the program's page")

    def drop(self, uri, colour, what, as_text=False):
        """Drags uri (as a URI, or as plain text) from a window of another program onto the
        results view, and waits for the view to show colour (the source must live until the view
        has taken the data)."""
        source = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "drag_source.py"),
             *(["--text"] if as_text else []), uri],
            env=self.session.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(source.stdout.close)
        self.addCleanup(source.wait)
        self.addCleanup(source.kill)
        self.assertEqual(source.stdout.readline().strip(), "ready")
        statuses = []

        def read_statuses():
            for line in source.stdout:
                statuses.append(line)
        threading.Thread(target=read_statuses, daemon=True).start()
        ids = harness.wait_for(lambda: self.session.run(
            ["xdotool", "search", "--onlyvisible", "--name", "sousuo-drag-source"]).split(),
            what="the drag source")
        out = self.session.run(["xdotool", "getwindowgeometry", "--shell", ids[0]])
        where = dict(line.split("=") for line in out.split())
        x, y = int(where["X"]) + 30, int(where["Y"]) + 30
        run = self.session.run
        run(["xdotool", "mousemove", "--sync", str(x), str(y)])
        run(["xdotool", "mousedown", "1"])
        # Two steps inside the source start the drag; then the pointer jumps onto the view, so
        # that no window on the way answers the drag before the view does.
        for step in (10, 20):
            run(["xdotool", "mousemove", "--sync", str(x + step), str(y + step)])
        target = (self.left + 300, self.top + 200)
        turn = [0]

        def accepted():
            # The drag asks the window under it again only when the pointer moves: it moves a
            # pixel to and fro until the view has said that it takes the drop.
            turn[0] += 1
            run(["xdotool", "mousemove", "--sync", str(target[0] + turn[0] % 2), str(target[1])])
            return statuses[-1:] == ["accepted\n"]
        harness.wait_for(accepted, what="the view to take the drag")
        run(["xdotool", "mouseup", "1"])
        self.wait_view(colour, what)
        source.kill()
        source.wait()


class HostilePagesTest(HostilePages):
    def test_no_page_writes_a_file(self):
        home = self.session.home
        downloads = os.path.join(home, "Downloads")
        os.makedirs(downloads, exist_ok=True)
        planted = [os.path.join(home, "keep.txt"), os.path.join(downloads, "keep.txt")]
        for path in planted:
            with open(path, "w") as f:
                f.write("mine")
        for word in "abcd":
            with self.subTest(page=word):
                self.search_for(word)
                if word == "d":
                    harness.wait_for(lambda: "/attach" in self.search.paths(),
                                     what="the attachment")

                def nothing_written():
                    written = [os.path.join(folder, name)
                               for folder, _, names in os.walk(home) for name in names
                               if "keep" in name or name.endswith((".wkdownload", ".part"))]
                    return sorted(written) == sorted(planted)
                harness.holds(nothing_written, DOWNLOAD_WINDOW, interval=0.1,
                              what="no file written")
                for path in planted:
                    with open(path) as f:
                        self.assertEqual(f.read(), "mine")

    def test_pages_cannot_open_other_schemes(self):
        for word in "efhijk":
            with self.subTest(page=word):
                self.search_for(word)
                self.wait_view(GREEN, "the page")
                # Rest the pointer on the page's link, so that it is the last status text.
                for offset in (0, 10):
                    self.session.run(["xdotool", "mousemove", "--sync",
                                      str(self.left + 300 + offset), str(self.top + 200)])
                harness.holds(lambda: self.view_pixel() == GREEN, SCRIPT_WINDOW,
                              what="the page on show")
        self.assertEqual(len(self.program.visible_windows()), 1)

    def test_the_web_process_runs_sandboxed_or_says_why_not(self):
        self.search_for("g")
        self.wait_view(GREEN, "the page")
        output = self.program.output()
        if "runs without its sandbox" in output:
            # Where the system cannot run it, the program says so once and runs as before.
            self.assertEqual(output.count("runs without its sandbox"), 1, output)
            return
        processes = web_processes(self.program.process.pid)
        self.assertTrue(processes, "no web process found")
        own = os.readlink(f"/proc/{self.program.process.pid}/ns/pid")
        for process in processes:
            self.assertNotEqual(os.readlink(f"/proc/{process}/ns/pid"), own)

    def test_a_dropped_file_or_link_opens_every_time(self):
        folder = tempfile.mkdtemp(prefix="sousuo-drop-")
        self.addCleanup(shutil.rmtree, folder, True)
        local = os.path.join(folder, "local page.html")
        with open(local, "wb") as f:
            f.write(page("local", "#0000ff"))
        file_uri = "file://" + urllib.parse.quote(local)
        link = "http://127.0.0.1:%d/baidu?&ie=utf-8&word=r" % harness.SEARCH_PORT
        for attempt in range(3):
            with self.subTest(attempt=attempt):
                self.search_for("g")
                self.wait_view(GREEN, "the results page")
                self.drop(file_uri, (0, 0, 255), "the dropped file")
                self.drop(link, RED, "the dropped link")

    def test_dropped_text_that_is_no_web_address_or_file_opens_nothing(self):
        # Each would ask the search server for /ran if it opened: the script in the page's
        # origin, the data: page from wherever it stood.
        ran = "http://127.0.0.1:%d/ran" % harness.SEARCH_PORT
        dropped = (f"javascript:void(document.body.style.background='red',new Image().src='{ran}')",
                   f'data:text/html,<img src="{ran}">')
        link = "http://127.0.0.1:%d/baidu?&ie=utf-8&word=u" % harness.SEARCH_PORT
        self.search_for("g")
        self.wait_view(GREEN, "the results page")
        for text in dropped:
            with self.subTest(text=text):
                before = len(self.search.paths())
                self.drop(text, GREEN, "the page under the drop", as_text=True)
                # The view takes drops in order: once the link dropped next has been asked for,
                # the drop before it has had its turn.
                self.drop(link, GREEN, "the dropped link", as_text=True)
                harness.wait_for(lambda: any("word=u" in p for p in self.search.paths()[before:]),
                                 what="the dropped link's request")
                self.assertNotIn("/ran", self.search.paths()[before:])

    def test_after_a_spinning_page_the_next_search_works(self):
        self.search_for("s")
        self.wait_view(GREEN, "the spinning page")
        self.wait_spinning()
        spinning = web_processes(self.program.process.pid)
        self.search_for("r")
        self.wait_view(RED, "the next search's page")
        # The process that spun has been ended.
        harness.wait_for(lambda: not set(spinning) & set(web_processes(self.program.process.pid)),
                         what="the spinning process to end")

    def test_a_page_that_stops_answering_is_ended_for_the_programs_page(self):
        self.search_for("s")
        self.wait_view(GREEN, "the spinning page")
        self.prod_until_the_programs_page(40)
        self.search_for("r")
        self.wait_view(RED, "the next search's page", timeout=5)

    def test_a_page_that_opens_itself_and_spins_gets_a_few_processes(self):
        self.search_for("w")
        pid = self.program.process.pid
        seen = set()
        self.prod_until_the_programs_page(60, seen)

        # The script's window opened nothing: one load, and the page's process, the program's
        # page's and the few new ones of one navigation at most, through the page's aftermath.
        def bounded():
            seen.update(web_processes(pid))
            return (sum("word=w" in p for p in self.search.paths()) == 1
                    and len(seen) <= 1 + MAX_RESTARTS)
        harness.holds(bounded, AFTERMATH, what="one load and a few web processes")
        self.search_for("r")
        self.wait_view(RED, "the next search's page")

    def test_frames_that_come_and_go_download_the_normal_picture_once(self):
        before = self.content.count(NORMAL_PICTURE)
        self.search_for("m")
        self.wait_view(GREEN, "the page")
        frames = len(self.search.paths())
        harness.wait_for(lambda: len(self.search.paths()) > frames + 40, what="frames coming")
        # This search's own download, and at most one more for the earlier test's last page, whose
        # completion may come after the count began; one per frame would be over 40.
        self.assertLessEqual(self.content.count(NORMAL_PICTURE) - before, 2)

    def test_a_crashed_page_is_loaded_again_once(self):
        self.search_for("g")
        self.wait_view(GREEN, "the page")

        def crash():
            processes = web_processes(self.program.process.pid)
            self.assertTrue(processes, "no web process found")
            for process in processes:
                os.kill(process, signal.SIGKILL)

        def loads():
            return sum("word=g" in p for p in self.search.paths())
        crash()
        harness.wait_for(lambda: loads() == 2, what="the page loaded again")
        self.wait_view(GREEN, "the page again")
        # A second crash of the same page: the program's own page (white), no third load.
        harness.wait_for(lambda: web_processes(self.program.process.pid), what="a web process")
        crash()
        self.wait_view(WHITE, "the program's page")
        self.assertEqual(loads(), 2)


    def test_a_killed_results_helper_is_started_again_with_its_page(self):
        self.search_for("g")
        self.wait_view(GREEN, "the page")
        helpers = harness.processes_named(self.program.process.pid, "sousuo-results")
        self.assertEqual(len(helpers), 1)
        os.kill(helpers[0], signal.SIGKILL)
        harness.wait_for(lambda: sum("word=g" in p for p in self.search.paths()) == 2,
                         what="the page loaded again")
        self.wait_view(GREEN, "the page in a new helper")
        self.assertNotEqual(harness.processes_named(self.program.process.pid, "sousuo-results"), helpers)
        # The strip goes on as before.
        self.search_for("r")
        self.wait_view(RED, "the next search's page")


class UnreachableTest(harness.SessionTest):
    """No search server: the program's own page, in Chinese, with a retry link that works."""

    def test_a_failed_search_shows_the_programs_page_and_retries(self):
        program = self.start_for_search()
        left, top = program.geometry()[:2]
        program.search("g")
        program.wait_geometry((left, top, 1142, 567))
        # The normal picture comes back when the program's page is shown.
        harness.wait_for(lambda: "/sousuo/sousuo2.jpg" in self.content.paths(),
                         what="the normal picture")
        # A white page of the program's own, not the engine's.
        harness.wait_for(lambda: self.session.pixel(left + 1000, top + 400) == WHITE,
                         what="the program's page")
        search = harness.RecordingServer(harness.SEARCH_PORT)
        self.addCleanup(search.close)
        search.prefixes.append(("/baidu", (200, page("green"), "text/html")))
        # The retry link is the page's only link: Tab reaches it, Return follows it.
        program.click(1000, 400)
        program.key("Tab")
        program.key("Return")
        harness.wait_for(lambda: any("word=g" in p for p in search.paths()),
                         what="the retry")
        harness.wait_for(lambda: self.session.pixel(left + 300, top + 200) == GREEN,
                         what="the results after the retry")


if __name__ == "__main__":
    unittest.main()
