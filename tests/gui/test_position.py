"""The strip keeps its place: dragging, closing with the close button or Alt+F4, the next run."""

import os
import signal
import tempfile
import unittest

import harness

SECTION_TOP = "目录顶边".encode("gb18030")
KEY_TOP = "位置顶边".encode("gb18030")
SECTION_LEFT = "目录左边".encode("gb18030")
KEY_LEFT = "位置左边".encode("gb18030")
CENTRED = ((harness.SCREEN_WIDTH - 455) // 2, (harness.SCREEN_HEIGHT - 33) // 2)
# Rounds of expanding and resetting: window managers carry a move and a resize out in their own
# time, so a fault in their order shows only now and then.
ROUNDS = 3


class PositionTest(harness.SessionTest):
    def test_first_run_opens_centred_and_the_close_button_saves_for_the_next_run(self):
        folder = tempfile.mkdtemp(prefix="sousuo-run-")
        first = self.start(folder)
        first.wait_geometry(CENTRED + (455, 33))
        self.assertFalse(os.path.exists(first.position_file))

        first.drag(-200, -150)
        moved = (CENTRED[0] - 200, CENTRED[1] - 150)
        first.wait_geometry(moved + (455, 33))
        first.click(12, 16)  # the close button
        self.assertEqual(first.wait_exit(), 0)

        with open(first.position_file, "rb") as saved:
            text = saved.read()
        self.assertEqual(text, b"[" + SECTION_TOP + b"]\r\n" + KEY_TOP + b"=%d\r\n" % moved[1]
                         + b"[" + SECTION_LEFT + b"]\r\n" + KEY_LEFT + b"=%d\r\n" % moved[0])

        second = self.start(folder)
        self.assertEqual(second.geometry(), moved + (455, 33))

    def test_a_press_without_movement_leaves_the_strip_in_place(self):
        program = self.start(None)
        before = program.geometry()
        program.drag(0, 0)
        self.assertEqual(program.geometry(), before)

    def test_alt_f4_saves_the_place(self):
        folder = tempfile.mkdtemp(prefix="sousuo-run-")
        program = self.start(folder)
        program.drag(100, 60)
        moved = (CENTRED[0] + 100, CENTRED[1] + 60)
        program.wait_geometry(moved + (455, 33))
        program.activate()
        program.key("alt+F4")
        self.assertEqual(program.wait_exit(), 0)
        again = self.start(folder)
        self.assertEqual(again.geometry(), moved + (455, 33))

    def test_a_logout_interrupt_or_hang_up_saves_the_place_as_a_close_does(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=number.name):
                folder = tempfile.mkdtemp(prefix="sousuo-run-")
                program = self.start(folder)
                program.drag(80, 40)
                moved = (CENTRED[0] + 80, CENTRED[1] + 40)
                program.wait_geometry(moved + (455, 33))
                program.process.send_signal(number)
                self.assertEqual(program.wait_exit(), 0)
                again = self.start(folder)
                self.assertEqual(again.geometry(), moved + (455, 33))
                again.close()

    def test_a_place_off_every_monitor_opens_centred(self):
        folder = tempfile.mkdtemp(prefix="sousuo-run-")
        with open(os.path.join(folder, "peizhi.ini"), "wb") as saved:
            saved.write(b"[" + SECTION_TOP + b"]\r\n" + KEY_TOP + b"=5000\r\n"
                        + b"[" + SECTION_LEFT + b"]\r\n" + KEY_LEFT + b"=-9000\r\n")
        program = self.start(folder)
        self.assertEqual(program.geometry(), CENTRED + (455, 33))

    def search(self, program, text):
        program.activate()
        program.click(150, 16)  # into the query field
        program.type_text(text)
        program.key("Return")

    def write_place(self, folder, top, left):
        with open(os.path.join(folder, "peizhi.ini"), "wb") as saved:
            saved.write(b"[" + SECTION_TOP + b"]\r\n" + KEY_TOP + b"=%d\r\n" % top
                        + b"[" + SECTION_LEFT + b"]\r\n" + KEY_LEFT + b"=%d\r\n" % left)

    def test_the_expanded_window_stays_on_the_screen_and_the_strip_keeps_its_place(self):
        search = harness.RecordingServer(harness.SEARCH_PORT)
        self.addCleanup(search.close)
        folder = tempfile.mkdtemp(prefix="sousuo-run-")
        program = self.start(folder)
        program.wait_geometry(CENTRED + (455, 33))
        # Grown from the centred strip's corner it would reach x 1554 and y 1062: it moves left
        # and up just enough to stand within the screen.
        self.search(program, "abc")
        program.wait_geometry((harness.SCREEN_WIDTH - 1142, harness.SCREEN_HEIGHT - 567, 1142, 567))
        # Dragged while expanded, the strip's place goes along; reset puts the strip there.
        program.drag(-100, -50)
        program.wait_geometry((harness.SCREEN_WIDTH - 1142 - 100, harness.SCREEN_HEIGHT - 567 - 50,
                               1142, 567))
        program.click(402, 16)  # the reset button
        strip = (CENTRED[0] - 100, CENTRED[1] - 50)
        program.wait_geometry(strip + (455, 33))
        # Expanded again it crosses only the right edge; closed, it saves the strip's place.
        self.search(program, "d")
        program.wait_geometry((harness.SCREEN_WIDTH - 1142, strip[1], 1142, 567))
        program.click(12, 16)  # the close button
        self.assertEqual(program.wait_exit(), 0)
        again = self.start(folder)
        self.assertEqual(again.geometry(), strip + (455, 33))

    def test_every_reset_after_a_moved_expansion_puts_the_strip_back(self):
        search = harness.RecordingServer(harness.SEARCH_PORT)
        self.addCleanup(search.close)
        program = self.start(tempfile.mkdtemp(prefix="sousuo-run-"))
        strip = CENTRED + (455, 33)
        expanded = (harness.SCREEN_WIDTH - 1142, harness.SCREEN_HEIGHT - 567, 1142, 567)
        program.wait_geometry(strip)
        frame = program.frame()
        for _ in range(ROUNDS):
            watch = harness.ConfigureWatch(self.session, frame)
            self.addCleanup(watch.close)
            self.search(program, "a")
            program.wait_geometry(expanded)
            # The strip grows where it stands and moves as the expanded window: it is never
            # shown small anywhere but at its own place.
            self.assertEqual([seen for seen in watch.geometries()
                              if seen[2:] == strip[2:] and seen != strip], [])
            program.click(402, 16)  # the reset button
            program.wait_geometry(strip)

    def test_a_strip_near_the_left_edge_expands_in_place(self):
        search = harness.RecordingServer(harness.SEARCH_PORT)
        self.addCleanup(search.close)
        folder = tempfile.mkdtemp(prefix="sousuo-run-")
        self.write_place(folder, 100, 20)
        program = self.start(folder)
        self.assertEqual(program.geometry(), (20, 100, 455, 33))
        self.search(program, "abc")
        program.wait_geometry((20, 100, 1142, 567))


if __name__ == "__main__":
    unittest.main()
