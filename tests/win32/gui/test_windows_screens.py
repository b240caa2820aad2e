"""The Windows program at 100, 150 and 200 %: the strip's size follows the DPI, the query text
shows whole, the group box's frame stays at the top and the grown window stays on the monitor."""

import os
import subprocess
import unittest

import winharness  # first: it puts the shared harness on the path
import harness  # noqa: E402

# A screen large enough for the grown window at twice the layout's size.
SCREEN = (2560, 1440)
TYPED = "gjpqy"
# Window x, in layout pixels, of a column of the query field left of its text's end, and of the
# bare group box between the field and the search button.
FIELD_X, BARE_X = 200, 349
DPI_KEYS = (r"HKCU\Control Panel\Desktop",
            r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts")


def wineserver(*args):
    subprocess.run([os.path.join(os.path.dirname(os.path.realpath(winharness.WINE)),
                                 "wineserver"), *args],
                   env=dict(os.environ, WINEPREFIX=winharness.PREFIX),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)


def set_dpi(dpi):
    """The prefix's DPI, for the programs started after it (its server ended before and after:
    wine takes the DPI when its server starts)."""
    wineserver("-k")
    wineserver("-w")
    env = dict(os.environ, WINEPREFIX=winharness.PREFIX, WINEDEBUG="-all")
    env.pop("DISPLAY", None)
    for key in DPI_KEYS:
        subprocess.run([winharness.WINE, "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD",
                        "/d", str(dpi), "/f"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=120)
    wineserver("-w")


def is_white(pixel):
    return min(pixel) >= 0xF8


def is_ink(pixel):
    return sum(pixel) < 3 * 128


class WindowsScreens:
    DPI = 96
    STRIP = (455, 33)
    SEARCH_PAGE = b"<html><body>results</body></html>"

    @classmethod
    def setUpClass(cls):
        if not winharness.PREFIX:
            raise unittest.SkipTest("SOUSUO_WINEPREFIX names no wine prefix")
        set_dpi(cls.DPI)
        cls.addClassCleanup(set_dpi, 96)
        cls.session = harness.XSession(*SCREEN)
        cls.addClassCleanup(cls.session.close)
        cls.addClassCleanup(winharness.end_wine)  # before the session closes
        cls.content = harness.RecordingServer(harness.CONTENT_PORT, harness.content_folder())
        cls.addClassCleanup(cls.content.close)
        cls.search = harness.RecordingServer(harness.SEARCH_PORT)
        cls.addClassCleanup(cls.search.close)
        cls.search.prefixes.append(("/baidu", (200, cls.SEARCH_PAGE, "text/html")))

    @property
    def scale(self):
        return self.DPI / 96

    def start(self, left, top):
        program = winharness.WineProgram(self.session, harness.folder_with_place(left, top))
        self.addCleanup(program.close)
        program.wait_window()
        return program

    def column(self, program, x):
        left, top, _, _ = program.geometry()
        rows = self.session.pixels(left + round(x * self.scale), top, 1, self.STRIP[1])
        return [row[0] for row in rows]

    def test_the_strip_its_text_and_its_frame_at_the_scale(self):
        program = self.start(100, 100)
        program.wait_size(self.STRIP)
        height = self.STRIP[1]

        # The group box's frame line runs above the controls, near the strip's top: in the bare
        # column between the field and the search button nothing else is drawn above the middle.
        # The strip may be mapped a moment before it has painted: wait for the line.
        def frame_lines():
            bare = self.column(program, BARE_X)
            face = bare[height // 2]
            return [y for y, pixel in enumerate(bare[:height // 2]) if pixel != face]

        lines = harness.wait_for(frame_lines, timeout=30, what="the group box's frame line")
        self.assertLess(max(lines), height // 4, f"the frame line is low: rows {lines}")

        program.activate()
        program.click(round(FIELD_X * self.scale), height // 2)
        for char in TYPED:
            program.key(char)

        def text_inside():
            column_left = round(FIELD_X * self.scale)
            left, top, _, _ = program.geometry()
            rows = self.session.pixels(left + round(24 * self.scale), top,
                                       column_left - round(24 * self.scale), height)
            inked = [y for y, row in enumerate(rows) if any(is_ink(p) for p in row)]
            column = self.column(program, FIELD_X)
            middle = height // 2
            if not inked or not is_white(column[middle]):
                return None
            last = middle
            while last + 1 < height and is_white(column[last + 1]):
                last += 1
            return inked, last

        inked, last = harness.wait_for(text_inside, timeout=30, what="the typed text")
        # Ink of the field's own frame lies at its edges: the text's lowest rows lie above the
        # white's end, which lies above the strip's bottom edge.
        text_rows = [y for y in inked if y < last]
        self.assertTrue(text_rows)
        self.assertLess(last, height - 1, "the field reaches the strip's bottom edge")
        self.assertLess(max(text_rows), last, "the descenders are cut")

    def test_the_grown_window_stays_on_the_monitor(self):
        program = self.start(SCREEN[0] - self.STRIP[0] - 10, SCREEN[1] - self.STRIP[1] - 10)
        program.wait_size(self.STRIP)
        program.activate()
        program.click(round(FIELD_X * self.scale), self.STRIP[1] // 2)
        program.key("a")
        program.key("Return")
        # Halves rounded up, as the program rounds (Python's round takes them to even).
        grown = (int(1142 * self.scale + 0.5), int(567 * self.scale + 0.5))
        program.wait_size(grown, timeout=60)
        harness.wait_for(lambda: program.geometry()[0] + grown[0] <= SCREEN[0]
                         and program.geometry()[1] + grown[1] <= SCREEN[1],
                         what=f"the grown window on the screen (at {program.geometry()})")


class WindowsAt100(WindowsScreens, unittest.TestCase):
    DPI = 96
    STRIP = (455, 33)


class WindowsAt150(WindowsScreens, unittest.TestCase):
    DPI = 144
    STRIP = (683, 50)


class WindowsAt200(WindowsScreens, unittest.TestCase):
    DPI = 192
    STRIP = (910, 66)


if __name__ == "__main__":
    unittest.main()
