"""The web engine starts on the signs of a coming search, before the first key: a click into the
query field, the pointer coming back to the strip after a while away. The pointer merely resting
where the strip opens is no such sign."""

import os
import tempfile
import time
import unittest

import harness

# Where the strip opens (its saved place) and a point in its query field.
LEFT, TOP = 60, 40
FIELD = (LEFT + 150, TOP + 16)
# How long nothing is to happen for the test to believe nothing will.
QUIET = 2.5
# The pointer's return to the strip is a sign only after a second away: this is past it.
AWAY = 1.5


class WarmUpTest(harness.SessionTest):

    def move(self, x, y):
        self.session.run(["xdotool", "mousemove", "--sync", str(x), str(y)])

    def start(self):
        folder = tempfile.mkdtemp(prefix="sousuo-run-")
        with open(os.path.join(folder, "peizhi.ini"), "wb") as saved:
            saved.write("[目录顶边]\r\n位置顶边=%d\r\n[目录左边]\r\n位置左边=%d\r\n"
                        .encode("gb18030") % (TOP, LEFT))
        program = harness.Program(self.session, harness.binary(), folder)
        self.addCleanup(program.close)
        program.wait_window()
        program.wait_geometry((LEFT, TOP, 455, 33))
        return program

    def assert_no_engine_for_a_while(self, program):
        harness.holds(lambda: not program.web_processes(), QUIET, interval=0.1,
                      what="no web engine")

    def test_a_click_into_the_field_starts_the_engine_without_a_key(self):
        # The pointer rests in the field from before the strip opens: no sign by itself.
        self.move(*FIELD)
        program = self.start()
        self.assert_no_engine_for_a_while(program)
        self.session.run(["xdotool", "click", "1"])
        harness.wait_for(program.web_processes, what="the web engine after the click")

    def test_the_pointer_coming_back_after_a_second_away_starts_the_engine(self):
        self.move(*FIELD)
        program = self.start()
        self.move(LEFT + 150, TOP + 300)  # away, but back too soon
        self.move(*FIELD)
        self.assert_no_engine_for_a_while(program)
        self.move(LEFT + 150, TOP + 300)
        time.sleep(AWAY)
        self.move(LEFT + 300, TOP + 16)  # onto the strip, not on the field
        harness.wait_for(program.web_processes, what="the web engine after the pointer came back")


if __name__ == "__main__":
    unittest.main()
