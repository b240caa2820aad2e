"""The strip on screens with more pixels per inch or larger text: its size grows with the scale,
the query field shows its text whole inside the strip, collapsed and grown, and the saved place
is in the screen's own pixels whatever the scale."""

import os
import subprocess
import unittest

import harness

# A screen large enough for the grown window at twice the layout's size.
SCREEN = (2560, 1440)
# A column of the query field, left of its text's end, in layout pixels.
FIELD_COLUMN = 200
TYPED = "gjpqy"


def is_white(pixel):
    return min(pixel) >= 0xF8


def is_ink(pixel):
    """Dark and grey: the text (the focus ring inside the frame is blue)."""
    return sum(pixel) < 3 * 128 and max(pixel) - min(pixel) < 60


def field_rows(column):
    """(first, last) rows of the query field's white inside (the frame's lower edge is white
    too) in a column of pixels: the run of white that holds the strip's middle row."""
    middle = len(column) // 2
    if not is_white(column[middle]):
        return None
    first = middle
    while first > 0 and is_white(column[first - 1]):
        first -= 1
    last = middle
    while last + 1 < len(column) and is_white(column[last + 1]):
        last += 1
    return first, last


class ScreensTest:
    """The strip at one scale, set up by the class's X resources and environment."""

    ENV = {}
    XFT_DPI = None
    SCALE = 1
    STRIP = (455, 33)
    SEARCH_PAGE = b"<html><body>results</body></html>"

    @classmethod
    def setUpClass(cls):
        cls.session = harness.XSession(*SCREEN)
        cls.addClassCleanup(cls.session.close)
        cls.session.env.update(cls.ENV)
        if cls.XFT_DPI:
            subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {cls.XFT_DPI}\n".encode(),
                           env=cls.session.env, check=True)
        cls.content = harness.RecordingServer(harness.CONTENT_PORT, harness.content_folder())
        cls.addClassCleanup(cls.content.close)
        cls.search = harness.RecordingServer(harness.SEARCH_PORT)
        cls.addClassCleanup(cls.search.close)
        cls.search.prefixes.append(("/baidu", (200, cls.SEARCH_PAGE, "text/html")))

    def start(self, folder=None):
        program = harness.Program(self.session, harness.binary(),
                                  folder or harness.folder_with_place(100, 100))
        self.addCleanup(program.close)
        program.wait_window()
        return program

    def scale(self):
        return self.SCALE

    def assert_text_whole_inside_the_field(self, program, what):
        """The typed text's ink, descenders included, lies inside the field's white, and the
        white ends above the strip's bottom edge (the field's frame is inside the strip)."""
        height = self.STRIP[1]
        # The text from just inside the field's left frame; a column of bare field beyond it.
        text_left = round(24 * self.scale()) + 3
        text_width = round(FIELD_COLUMN * self.scale()) - text_left

        def settled():
            left, top, _, _ = program.geometry()
            rows = self.session.pixels(left + text_left, top, text_width, height)
            column = [row[0] for row in self.session.pixels(
                left + round(FIELD_COLUMN * self.scale()), top, 1, height)]
            span = field_rows(column)
            inked = [y for y, row in enumerate(rows) if any(is_ink(p) for p in row)]
            return (span, inked) if inked and span else None

        (first, last), inked = harness.wait_for(settled, what=f"the typed text {what}")
        self.assertLess(last, height - 1, f"{what}: the field reaches the strip's bottom edge")
        self.assertGreater(first, 0, f"{what}: the field reaches the strip's top edge")
        self.assertGreaterEqual(min(inked), first, f"{what}: the text is cut at the top")
        # The descenders' lowest rows end above the field's white end: nothing is cut.
        self.assertLess(max(inked), last, f"{what}: the descenders are cut")

    def test_the_strip_grows_with_the_scale_and_its_text_shows_whole(self):
        program = self.start()
        program.wait_size(self.STRIP)
        program.activate()
        program.type_text(TYPED)
        self.assert_text_whole_inside_the_field(program, "collapsed")

        program.key("Return")
        # Python rounds halves to even, the strip up: 1142 x 567 at 1.5 is 1713 x 851.
        grown = (int(1142 * self.scale() + 0.5), int(567 * self.scale() + 0.5))
        program.wait_size(grown)
        self.assert_text_whole_inside_the_field(program, "grown")

        # The reset button, in the middle of its place in the layout.
        program.click(round(402 * self.scale()), round(16 * self.scale()))
        program.wait_size(self.STRIP)
        program.activate()
        program.type_text(TYPED)
        self.assert_text_whole_inside_the_field(program, "reset")


class ScreensAtDoubleScale(ScreensTest, unittest.TestCase):
    ENV = {"GDK_SCALE": "2"}
    SCALE = 2
    STRIP = (910, 66)


class ScreensWithLargerText(ScreensTest, unittest.TestCase):
    XFT_DPI = 144
    SCALE = 1.5
    # 455 x 33 at 1.5, halves rounded up.
    STRIP = (683, 50)


class SavedPlaceAtTwoScales(harness.SessionTest):
    """A place saved at one scale opens the strip at the same spot of the screen at another."""

    def run_once(self, folder, scale):
        env = dict(self.session.env, GDK_SCALE=str(scale))
        program = harness.Program(self.session, harness.binary(), folder, env=env)
        self.addCleanup(program.close)
        program.wait_window()
        return program

    def test_the_place_is_kept_in_screen_pixels(self):
        folder = harness.folder_with_place(300, 200)
        for scale in (1, 2, 1):
            with self.subTest(scale=scale):
                program = self.run_once(folder, scale)
                program.wait_geometry((300, 200, 455 * scale, 33 * scale))
                program.click(12 * scale, 16 * scale)  # the close button saves the place
                self.assertEqual(program.wait_exit(), 0)
                with open(os.path.join(folder, "peizhi.ini"), "rb") as saved:
                    text = saved.read()
                self.assertIn(b"=200\r\n", text)
                self.assertIn(b"=300\r\n", text)


if __name__ == "__main__":
    unittest.main()
