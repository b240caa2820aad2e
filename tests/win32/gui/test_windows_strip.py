"""The Windows program under wine64: the strip's window, the start-up worker's downloads and
pictures, the drag, the saved place, the forced-update box and the balloon tip."""

import os
import tempfile
import unittest

import winharness  # first: it puts the shared harness on the path
import harness  # noqa: E402

CONTENT = harness.content_folder()
# Window x of the close, search and reset buttons, and of the bare group box between them.
CLOSE_X, SEARCH_X, RESET_X, BARE_X = 12, 366, 402, 350


class WindowsStripTest(winharness.WineSessionTest):
    # Each test serves the content it needs.
    SERVE_CONTENT = False

    def serve(self):
        server = harness.RecordingServer(harness.CONTENT_PORT, CONTENT)
        self.addCleanup(server.close)
        return server

    def start(self, folder=None, opened_log=None):
        program = winharness.WineProgram(self.session, folder, opened_log)
        self.addCleanup(program.close)
        program.wait_window()
        return program

    def button_row(self, program):
        left, top, _, _ = program.geometry()
        return self.session.pixels(left, top + 18, 455, 1)[0]

    def test_the_strip_is_centred_top_most_undecorated_and_off_the_task_bar(self):
        self.serve()
        program = self.start()
        width, height = 455, 33
        program.wait_geometry(((harness.SCREEN_WIDTH - width) // 2,
                               (harness.SCREEN_HEIGHT - height) // 2, width, height))
        state = program.property("_NET_WM_STATE")
        self.assertIn("_NET_WM_STATE_ABOVE", state)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)
        # Motif hints: flags, functions, then decorations, which must be none.
        hints = program.property("_MOTIF_WM_HINTS").split("=")[1].split(",")
        self.assertEqual(int(hints[2], 16), 0, hints)

    def test_the_worker_asks_in_order_and_dresses_the_buttons(self):
        server = self.serve()
        program = self.start()
        server.wait_for_startup(timeout=60)
        self.assertEqual(server.paths()[:7], [
            "/sousuo/sousuo2.jpg", "/sousuo/huanyuan.jpg", "/sousuo/guanbi.jpg",
            "/sousuo/AD.txt", "/sousuo/banben.txt", "/sousuo/xxnr.txt", "/sousuo/xxbt.txt"])
        harness.wait_for(
            lambda: (lambda r: all(r[x] != r[BARE_X] for x in (CLOSE_X, SEARCH_X, RESET_X)))(
                self.button_row(program)), what="pictures on the three buttons")

    def test_a_drag_moves_the_strip_and_the_place_comes_back_at_the_next_start(self):
        self.serve()
        folder = tempfile.mkdtemp(prefix="sousuo-win-run-")
        program = self.start(folder)
        left, top, _, _ = program.geometry()
        program.drag(-100, 60)
        harness.wait_for(lambda: program.geometry()[:2] == (left - 100, top + 60),
                         what=f"the dragged place (now {program.geometry()})")
        program.click(CLOSE_X, 16)
        self.assertEqual(program.wait_exit(), 0)
        self.assertTrue(os.path.exists(os.path.join(folder, "peizhi.ini")))

        again = self.start(folder)
        again.wait_geometry((left - 100, top + 60, 455, 33))

    def test_an_outdated_copy_shows_the_box_opens_the_home_page_and_ends(self):
        server = self.serve()
        server.bodies["/sousuo/banben.txt"] = b"0.9"
        opened = os.path.join(self.session.home, "opened.txt")
        program = self.start(opened_log=opened)

        def message_box():
            others = [w for w in program.visible_windows() if w != program.window]
            return others[0] if others else None
        box = harness.wait_for(message_box, timeout=60, what="the message box")
        self.assertIsNone(program.process.poll(), "ended before the box was closed")
        self.session.run(["xdotool", "windowactivate", "--sync", str(box)])
        self.session.run(["xdotool", "key", "Return"])
        self.assertEqual(program.wait_exit(60), 0)
        harness.wait_for(lambda: os.path.exists(opened), what="the home page to be opened")
        with open(opened) as log:
            self.assertEqual(log.read().split(), [f"http://127.0.0.1:{harness.CONTENT_PORT}"])

    def test_an_empty_search_puts_a_balloon_tip_on_the_query_field(self):
        server = self.serve()
        program = self.start()
        server.wait_for_startup(timeout=60)
        before = set(program.visible_windows())
        program.click(SEARCH_X, 16)
        harness.wait_for(lambda: server.paths().count("/sousuo/sousuo1.jpg") == 1,
                         what="the busy picture")
        # The tip shows while the pointer rests on the query field.
        program.click(150, 16)
        harness.wait_for(lambda: set(program.visible_windows()) - before, timeout=30,
                         what="the balloon tip")
        self.assertEqual(program.geometry()[2:], (455, 33), "an empty search does not expand")


if __name__ == "__main__":
    unittest.main()
