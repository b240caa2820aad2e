"""How the strip's own controls look: the drag handle's caption at both scales, and the query
field's selection once the focus has gone elsewhere."""

import subprocess
import unittest

import harness

# dragLabel in window coordinates (its group box's place added), at scale 1.
DRAG_LABEL = (426, 4, 28, 25)
# The inside of queryEdit's border, at scale 1.
QUERY_INSIDE = (27, 6, 314, 23)


def ink_bands(rows):
    """The runs of rows holding dark pixels, each as (first row, last row, first column,
    last column)."""
    bands = []
    for y, row in enumerate(rows):
        dark = [x for x, (r, g, b) in enumerate(row) if r + g + b < 3 * 128]
        if not dark:
            continue
        if bands and bands[-1][1] == y - 1:
            first, _, left, right = bands[-1]
            bands[-1] = (first, y, min(left, dark[0]), max(right, dark[-1]))
        else:
            bands.append((y, y, dark[0], dark[-1]))
    return bands


def coloured(rows):
    """How many pixels are clearly not grey (a selection's highlight)."""
    return sum(1 for row in rows for (r, g, b) in row if max(r, g, b) - min(r, g, b) > 40)


class StripLook:
    scale = 1

    @classmethod
    def setUpClass(cls):
        cls.session = harness.XSession()
        cls.session.env["GDK_SCALE"] = str(cls.scale)
        cls.content = harness.RecordingServer(harness.CONTENT_PORT, harness.content_folder())

    @classmethod
    def tearDownClass(cls):
        cls.content.close()
        cls.session.close()

    def start(self):
        program = harness.Program(self.session, harness.binary())
        self.addCleanup(program.close)
        program.wait_window()
        return program

    def area(self, program, rect):
        """The screen's pixels of a rectangle given in window coordinates at scale 1."""
        left, top, _, _ = program.geometry()
        x, y, width, height = (value * self.scale for value in rect)
        return self.session.pixels(left + x, top + y, width, height)

    def test_the_drag_caption_stands_two_characters_over_two(self):
        program = self.start()
        # The caption as drawn: ink that two reads in a row find the same (a read can come
        # while the X server is still drawing the first frame).
        reads = []

        def settled_caption():
            reads.append(self.area(program, DRAG_LABEL))
            return reads[-1] if len(reads) > 1 and ink_bands(reads[-1]) and \
                reads[-1] == reads[-2] else None

        rows = harness.wait_for(settled_caption, what="the drag caption")
        bands = ink_bands(rows)
        self.assertEqual(len(bands), 2, f"lines of ink: {bands}")
        widths = [right - left + 1 for _, _, left, right in bands]
        for first, last, left, right in bands:
            height = last - first + 1
            width = right - left + 1
            # Two square characters: about twice as wide as tall (one is about square, three
            # about three times).
            self.assertTrue(1.5 * height <= width <= 2.6 * height, f"line {bands}")
        self.assertLess(abs(widths[0] - widths[1]), 0.25 * max(widths), f"lines {bands}")
        # Neither line is cut off at the label's bottom edge.
        self.assertLess(bands[-1][1], len(rows) - 1)


class StripLookAtScaleOne(StripLook, unittest.TestCase):
    scale = 1

    def test_the_selection_hides_when_the_focus_leaves_the_strip(self):
        program = self.start()
        program.activate()
        program.type_text("abcdef")
        program.key("ctrl+a")
        harness.wait_for(lambda: coloured(self.area(program, QUERY_INSIDE)) > 20,
                         what="the selection to show")
        other = subprocess.Popen(["xmessage", "-geometry", "+0+0", "another program"],
                                 env=self.session.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)
        window = harness.wait_for(
            lambda: self.session.run(["xdotool", "search", "--onlyvisible", "--class",
                                      "Xmessage"]).split(), what="the other window")[0]
        self.session.run(["xdotool", "windowactivate", "--sync", window])
        harness.wait_for(lambda: coloured(self.area(program, QUERY_INSIDE)) == 0,
                         what="the selection to hide")
        # The text itself still shows, black on white.
        self.assertTrue(ink_bands(self.area(program, QUERY_INSIDE)))


class StripLookAtScaleTwo(StripLook, unittest.TestCase):
    scale = 2


if __name__ == "__main__":
    unittest.main()
