"""Runs the Windows program under wine64 for the GUI tests, with the X session, the loopback
servers and the waits of the Linux GUI tests' harness (tests/gui/harness.py)."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gui"))

import harness  # noqa: E402  (the shared harness, found through the path above)
from test_search import unreserved_decoded  # noqa: E402

WINE = shutil.which("wine64") or "/usr/lib/wine/wine64"
PREFIX = os.environ.get("SOUSUO_WINEPREFIX", "")


def end_wine():
    """Ends every program of the prefix and its server. Wine keeps what it learnt of the screen
    for as long as the server runs, so each X session starts with a server of its own."""
    subprocess.run([os.path.join(os.path.dirname(os.path.realpath(WINE)), "wineserver"), "-k"],
                   env=dict(os.environ, WINEPREFIX=PREFIX), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)


def windows_path(path):
    """The path as Wine's Z: drive shows it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class WineProgram(harness.Program):
    """One run of sousuo.exe under wine64, copied into a folder of its own so that its position
    file (beside the program) belongs to this test. Links it opens are appended to opened_log."""

    def __init__(self, session, folder=None, opened_log=None):
        self.session = session
        self.folder = folder or tempfile.mkdtemp(prefix="sousuo-win-run-")
        self.path = os.path.join(self.folder, "sousuo.exe")
        if not os.path.exists(self.path):
            shutil.copy2(os.environ["SOUSUO_WINDOWS_BINARY"], self.path)
        env = dict(session.env, WINEPREFIX=PREFIX, WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        if opened_log:
            env["SOUSUO_OPENED_LOG"] = windows_path(opened_log)
        self.log = open(os.path.join(self.folder, "output.log"), "ab")
        self.process = subprocess.Popen([WINE, self.path], env=env, cwd=self.folder,
                                        stdout=self.log, stderr=self.log)
        self.window = None

    def wait_window(self, timeout=60):
        def mapped():
            if self.process.poll() is not None:
                raise AssertionError(f"sousuo.exe ended early with {self.process.returncode}: "
                                     + self.output())
            ids = self.session.run(["xdotool", "search", "--onlyvisible", "--name", r"^1\.0$"])
            ids = [int(line) for line in ids.split()]
            return ids[0] if ids else None
        self.window = harness.wait_for(mapped, timeout, what="the strip to be mapped")
        return self.window

    def visible_windows(self):
        """The program's mapped top-level windows (the strip, tips, message boxes)."""
        out = self.session.run(["xdotool", "search", "--onlyvisible", "--class", "sousuo.exe"])
        return [int(line) for line in out.split()]

    def close(self):
        super().close()
        # The program's own processes end with it; the prefix's server stays for the next run.
        shutil.rmtree(self.folder, ignore_errors=True)


class WineSessionTest(harness.SessionTest):
    """SessionTest for sousuo.exe under wine64: skipped without a wine prefix, and no wine
    process is left from before the class or outlives it."""

    @classmethod
    def setUpClass(cls):
        if not PREFIX:
            raise unittest.SkipTest("SOUSUO_WINEPREFIX names no wine prefix")
        end_wine()
        super().setUpClass()
        cls.addClassCleanup(end_wine)  # before the session closes


class WineSearchTest(WineSessionTest):
    """WineSessionTest with a loopback search server answering every search with a plain page,
    and the program started for each test where its expanded window fits."""

    SEARCH_PAGE = b"<html><body>results</body></html>"

    def setUp(self):
        self.program = WineProgram(self.session, harness.folder_with_place())
        self.addCleanup(self.program.close)
        self.program.wait_window()
        self.content.wait_for_startup(timeout=60)
        self.search.requests.clear()
        self.program.activate()

    def searched(self):
        """The search requests so far, with the unreserved characters' escapes decoded."""
        return [unreserved_decoded(p) for p in self.search.paths() if p.startswith("/baidu")]

    def wait_search(self, word):
        target = f"/baidu?&ie=utf-8&word={word}"
        harness.wait_for(lambda: target in self.searched(), timeout=30,
                         what=f"the search for {word} (searched: {self.searched()})")
