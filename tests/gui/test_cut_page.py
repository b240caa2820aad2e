"""A results page whose connection is cut after it started showing stays as far as it came: the
program's own page is only for a search that showed nothing, or for a load whose web process
stopped answering."""

import os
import signal
import socket
import threading
import unittest

import harness

GREEN = (0, 255, 0)
# A page that shows at once, and whose declared length the server never delivers.
HEAD = (b"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
        b"Content-Length: 1000000\r\n\r\n")
START = (b'<html><body style="margin:0"><div style="width:1100px;height:500px;background:#00ff00">'
         + b"results " * 400 + b"</div>")
# How long the page must stay for the test to believe it stays.
QUIET = 3.0


class CuttingServer:
    """Answers every request on the search port with the start of a page, and cuts the
    connections when told to."""

    def __init__(self):
        self.listener = socket.create_server(("127.0.0.1", harness.SEARCH_PORT), reuse_port=False)
        self.listener.settimeout(0.1)
        self.cut = threading.Event()
        self.closed = threading.Event()
        self.requests = []
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        connections = []
        while not self.closed.is_set():
            try:
                connection, _ = self.listener.accept()
            except socket.timeout:
                if self.cut.is_set():
                    for held in connections:
                        held.close()
                    connections.clear()
                continue
            connection.settimeout(5)
            request = b""
            while b"\r\n\r\n" not in request:
                chunk = connection.recv(4096)
                if not chunk:
                    break
                request += chunk
            self.requests.append(request.split(b" ")[1].decode() if b" " in request else "")
            connection.sendall(HEAD + START)
            connections.append(connection)
        for held in connections:
            held.close()

    def close(self):
        self.closed.set()
        self.thread.join(5)
        self.listener.close()


class CutPageTest(harness.SessionTest):
    def page_showing(self):
        """A search against a CuttingServer, once its page shows: the server, the program and
        the screen point the test watches in the view."""
        server = CuttingServer()
        self.addCleanup(server.close)
        program = self.start_for_search()
        left, top = program.geometry()[:2]
        program.search("g")
        point = (left + 300, top + 200)
        harness.wait_for(lambda: self.session.pixel(*point) == GREEN, what="the start of the page")
        return server, program, point

    def test_a_page_cut_midway_stays_as_far_as_it_came(self):
        server, _, point = self.page_showing()
        server.cut.set()
        harness.holds(lambda: self.session.pixel(*point) == GREEN, QUIET, interval=0.1,
                      what="the page as far as it came")
        self.assertEqual([p for p in server.requests if p.startswith("/baidu")],
                         ["/baidu?&ie=utf-8&word=g"])

    def test_a_load_whose_process_stops_gets_the_programs_page_without_input(self):
        _, program, point = self.page_showing()
        # The page is still loading (the server holds the rest) when its process stops.
        stopped = program.web_processes()
        self.assertTrue(stopped, "no web process found")
        for process in stopped:
            os.kill(process, signal.SIGSTOP)

        def resume():
            for process in stopped:
                try:
                    os.kill(process, signal.SIGCONT)
                except ProcessLookupError:
                    pass
        self.addCleanup(resume)
        # No key, no click, no pointer: the program's own page (white) comes by itself.
        harness.wait_for(lambda: self.session.pixel(*point) == (255, 255, 255),
                         timeout=45, interval=0.5, what="the program's page")
        self.assertFalse(set(stopped) & set(program.web_processes()), "the stopped process stays")


if __name__ == "__main__":
    unittest.main()
