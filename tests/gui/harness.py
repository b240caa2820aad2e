"""Runs the real sousuo binary in a real X server for the GUI tests.

Each test module starts its own Xvfb (a free display number, 1280 x 1024 x 24) with a window
manager, openbox unless SOUSUO_GUI_WM names another of WINDOW_MANAGERS, so the tests need no display
of their own. Servers listen on 127.0.0.1 only. Every
wait polls a condition until a deadline and fails the test when the deadline passes; a test that
checks that something does not happen holds its condition for a named window (holds()).
"""

import ctypes
import http.server
import os
import select
import shutil
import socket
import socketserver
import subprocess
import tempfile
import threading
import time
import unittest
import urllib.parse

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 1024
# The loopback build's fixed addresses (tests/gui/CMakeLists.txt).
CONTENT_PORT = 18731
SEARCH_PORT = 18732
# The start-up worker downloads this last.
STARTUP_LAST_PATH = "/sousuo/xxbt.txt"
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The window managers the tests can run under: the command, and whether it wants a session bus.
# GNOME's and KDE's managers take over the screen from none (--replace) and talk to the session's
# other parts over the bus; KWin draws without compositing, which Xvfb has no use for.
WINDOW_MANAGERS = {
    "openbox": (["openbox", "--sm-disable"], False),
    "mutter": (["mutter", "--replace", "--x11", "--sm-disable"], True),
    "kwin": (["kwin_x11", "--replace"], True),
}
WINDOW_MANAGER = os.environ.get("SOUSUO_GUI_WM", "openbox")


def wait_for(condition, timeout=20.0, interval=0.05, what="condition"):
    """Polls condition() until it returns a truthy value; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


def holds(condition, seconds, interval=0.05, what="condition"):
    """Fails the moment condition() is false within the next seconds: for what must not happen,
    where no event says that it never will. The caller names the window and its reason."""
    deadline = time.monotonic() + seconds
    while True:
        if not condition():
            raise AssertionError(f"{what} no longer holds")
        if time.monotonic() > deadline:
            return
        time.sleep(interval)


def descendants(pid):
    """Every process below pid."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read()
        except OSError:
            continue
        # pid (comm) state ppid ...: comm may hold spaces and parentheses.
        parent = int(fields[fields.rindex(")") + 2:].split()[1])
        children.setdefault(parent, []).append(int(entry))
    found, pending = [], [pid]
    while pending:
        for child in children.get(pending.pop(), []):
            found.append(child)
            pending.append(child)
    return found


def processes_named(pid, name):
    """The descendants of pid whose command name starts with name."""
    result = []
    for child in descendants(pid):
        try:
            with open(f"/proc/{child}/comm") as comm:
                if comm.read().startswith(name):
                    result.append(child)
        except OSError:
            continue
    return result


def cpu_seconds(pid):
    """The processor time pid has used so far (user and system), or 0 once it has gone."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read()
    except OSError:
        return 0.0
    # After "pid (comm) ": state, ppid, ... utime and stime are the 12th and 13th.
    values = fields[fields.rindex(")") + 2:].split()
    return (int(values[11]) + int(values[12])) / os.sysconf("SC_CLK_TCK")


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


def _xlib():
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
    x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XSetErrorHandler.argtypes = [_X_ERROR_HANDLER]
    x11.XSetErrorHandler.restype = ctypes.c_void_p
    return x11


_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# Xlib's own handler ends the process on any error, such as a window that has gone; a ping to one
# is simply never answered.
_ignore_x_errors = _X_ERROR_HANDLER(lambda display, error: 0)


def ping(display, window, timeout=20.0):
    """Sends the window's client the window manager's ping (_NET_WM_PING) and waits for its
    answer, which the client gives from its event loop: once it comes, the thread that runs the
    window has handled every event sent to it before."""
    client_message, substructure_notify = 33, 1 << 19
    x11 = _xlib()
    x11.XSetErrorHandler(_ignore_x_errors)
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise AssertionError(f"cannot open display {display}")
    try:
        root = x11.XDefaultRootWindow(connection)
        protocols = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        net_wm_ping = x11.XInternAtom(connection, b"_NET_WM_PING", 0)
        # The answer is the same message sent to the root window for its substructure's
        # listeners.
        x11.XSelectInput(connection, root, substructure_notify)
        token = int(time.monotonic() * 1000) & 0x7FFFFFFF
        event = _XEvent()
        event.client.type = client_message
        event.client.window = window
        event.client.message_type = protocols
        event.client.format = 32
        event.client.data[:3] = [net_wm_ping, token, window]
        x11.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
        x11.XFlush(connection)
        descriptor = x11.XConnectionNumber(connection)
        deadline = time.monotonic() + timeout
        while True:
            while x11.XPending(connection):
                x11.XNextEvent(connection, ctypes.byref(event))
                message = event.client
                if (event.type == client_message and message.message_type == protocols
                        and message.data[0] == net_wm_ping and message.data[1] == token
                        and message.data[2] == window):
                    return
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"window {window:#x} did not answer a ping")
            select.select([descriptor], [], [], min(left, 0.1))
    finally:
        x11.XCloseDisplay(connection)


class XSession:
    """Xvfb plus a window manager (WINDOW_MANAGER unless given) on a free display."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT, window_manager=None):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            # No key repeats: on a busy machine a key's release can arrive late enough for the
            # server to repeat the key, and a test's one press would count twice.
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset", "-ardelay", "60000"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()
        self.home = tempfile.mkdtemp(prefix="sousuo-home-")
        self.env = dict(os.environ, DISPLAY=self.display, HOME=self.home,
                        XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_DATA_HOME=os.path.join(self.home, "data"),
                        XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                        NO_AT_BRIDGE="1", GTK_A11Y="none",
                        # No session bus: every copy of the program runs on its own, so that the
                        # copies of one test, and of tests before it, never meet. Tests of the
                        # single strip start a private bus (SessionBus).
                        DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(self.home, "no-bus"))
        self.env.pop("WAYLAND_DISPLAY", None)
        self.window_manager = window_manager or WINDOW_MANAGER
        command, wants_bus = WINDOW_MANAGERS[self.window_manager]
        # The manager's bus is its own: the program's copies keep running without one.
        self.bus = SessionBus(self.env) if wants_bus else None
        wm_env = dict(self.bus.env if self.bus else self.env, KWIN_COMPOSE="N",
                      XDG_RUNTIME_DIR=self.home, QT_QPA_PLATFORM="xcb")
        self.wm_log = open(os.path.join(self.home, "window-manager.log"), "wb")
        self.wm = subprocess.Popen(command, env=wm_env, stdout=self.wm_log, stderr=self.wm_log)
        wait_for(self.managed, 60, what=self.window_manager)

    def managed(self):
        """True once the window manager has taken the screen (it names its check window)."""
        if self.wm.poll() is not None:
            raise AssertionError(f"{self.window_manager} ended early: " + self.wm_output())
        return "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])

    def wm_output(self):
        self.wm_log.flush()
        with open(os.path.join(self.home, "window-manager.log"), "rb") as log:
            return log.read().decode(errors="replace")[-4000:]

    def run(self, argv, check=False):
        # A tool that walks the window tree (xdotool search, xwininfo -tree) fails with BadWindow
        # when a window it is reading goes away meanwhile; that walk is made again.
        for _ in range(10):
            result = subprocess.run(argv, env=self.env, capture_output=True, text=True)
            if "BadWindow" not in result.stderr:
                break
        if check and result.returncode != 0:
            raise subprocess.CalledProcessError(result.returncode, argv, result.stdout,
                                                result.stderr)
        return result.stdout

    def close(self):
        for process in (self.wm, self.xvfb):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if self.bus:
            self.bus.close()
        self.wm_log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def pixels(self, x, y, width, height):
        """The screen's RGB pixels in a rectangle, as rows of (r, g, b)."""
        raw = subprocess.run(
            ["import", "-silent", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
             "-depth", "8", "rgb:-"], env=self.env, capture_output=True, check=True).stdout
        rows = []
        for row in range(height):
            start = row * width * 3
            rows.append([tuple(raw[start + i * 3:start + i * 3 + 3]) for i in range(width)])
        return rows

    def pixel(self, x, y):
        return self.pixels(x, y, 1, 1)[0][0]

    def screenshot(self, path, x=0, y=0, width=SCREEN_WIDTH, height=SCREEN_HEIGHT):
        subprocess.run(["import", "-silent", "-window", "root", "-crop",
                        f"{width}x{height}+{x}+{y}", path], env=self.env, check=True)

    def windows_of_class(self, name):
        out = self.run(["xdotool", "search", "--onlyvisible", "--class", name])
        return [int(line) for line in out.split()]


class SessionBus:
    """A private session bus, as dbus-run-session starts one, shared by the processes given its
    environment (env)."""

    def __init__(self, base_env, **popen_options):
        # popen_options: e.g. the user to run as, who alone may then use the bus.
        self.daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=base_env, **popen_options)
        address = self.daemon.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        self.env = dict(base_env, DBUS_SESSION_BUS_ADDRESS=address)

    def close(self):
        self.daemon.terminate()
        self.daemon.wait(5)
        self.daemon.stdout.close()


class ConfigureWatch:
    """Records every place and size a top-level window takes on the screen, as the X server
    reports them to the root window, from the moment it is made until close()."""

    MARK = "_SOUSUO_WATCH"

    def __init__(self, session, window):
        self.window = window
        # xev writes a line an event only when its output is line-buffered.
        self.process = subprocess.Popen(
            ["stdbuf", "-oL", "xev", "-root", "-event", "substructure", "-event", "property"], env=session.env,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.lines = []
        self.marked = threading.Event()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()
        # xev watches once a mark set on the root window comes back to it.
        def marked():
            session.run(["xprop", "-root", "-f", self.MARK, "32c", "-set", self.MARK, "1"])
            return self.marked.wait(0.2)
        wait_for(marked, what="the configure watch to start")

    def read(self):
        for line in self.process.stdout:
            self.lines.append(line)
            if self.MARK in line:
                self.marked.set()

    def geometries(self):
        """The (left, top, width, height) of each ConfigureNotify of the window, in order."""
        found = []
        for line in list(self.lines):
            words = line.replace(",", " ").split()
            if "window" not in words or "width" not in words:
                continue
            if int(words[words.index("window") + 1], 16) != self.window:
                continue
            left, top = (int(value) for value in
                         line[line.index("(") + 1:line.index(")")].split(","))
            found.append((left, top, int(words[words.index("width") + 1]),
                          int(words[words.index("height") + 1])))
        return found

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(5)
        self.reader.join(5)
        self.process.stdout.close()


class Program:
    """One run of a sousuo binary, copied into a folder of its own so that its position file
    (beside the executable) belongs to this test."""

    def __init__(self, session, binary, folder=None, args=(), env=None,
                 closed_descriptors=False):
        """closed_descriptors: the program starts with standard input, output and error closed
        (as with <&- >&- 2>&-), and so with no output of its own to show."""
        self.session = session
        self.folder = folder or tempfile.mkdtemp(prefix="sousuo-run-")
        self.path = os.path.join(self.folder, "sousuo")
        if not os.path.exists(self.path):
            shutil.copy2(binary, self.path)
        self.log = open(os.path.join(self.folder, "output.log"), "ab")
        self.process = subprocess.Popen(
            [self.path, *args], env=env or session.env, cwd="/", stdout=self.log, stderr=self.log,
            preexec_fn=(lambda: os.closerange(0, 3)) if closed_descriptors else None)
        self.window = None

    @property
    def position_file(self):
        return os.path.join(self.folder, "peizhi.ini")

    def wait_window(self, timeout=30):
        def mapped():
            if self.process.poll() is not None:
                raise AssertionError(f"sousuo ended early with {self.process.returncode}: "
                                     + self.output())
            # --all: xdotool matches any one of the conditions by default, which would take
            # another copy's strip for this one's.
            out = self.session.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                    str(self.process.pid), "--class", "sousuo"])
            ids = [int(line) for line in out.split()]
            return ids[0] if ids else None
        self.window = wait_for(mapped, timeout, what="the strip to be mapped")
        return self.window

    def geometry(self):
        """(left, top, width, height) of the window on the screen."""
        out = self.session.run(["xwininfo", "-id", str(self.window)])
        values = {}
        for line in out.splitlines():
            line = line.strip()
            for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
                if line.startswith(key + ":"):
                    values[key] = int(line.split(":")[1])
        return (values["Absolute upper-left X"], values["Absolute upper-left Y"],
                values["Width"], values["Height"])

    def wait_geometry(self, expected, timeout=20):
        try:
            wait_for(lambda: self.geometry() == expected, timeout, what=f"geometry {expected}")
        except AssertionError as error:
            raise AssertionError(f"{error} (at the end {self.geometry()})") from None

    def wait_size(self, size, timeout=20):
        """Waits for the window's size alone: where the window manager lets a strip stand that
        grows past the screen's edge is the position tests' matter."""
        try:
            wait_for(lambda: self.geometry()[2:] == size, timeout, what=f"size {size}")
        except AssertionError as error:
            raise AssertionError(f"{error} (at the end {self.geometry()})") from None

    def frame(self):
        """The top-level window that holds the strip on the screen: the strip's own, or the
        window manager's frame around it."""
        window = self.window
        while True:
            out = self.session.run(["xwininfo", "-tree", "-id", str(window)])
            parent = next(line for line in out.splitlines() if "Parent window id:" in line)
            if "(the root window)" in parent:
                return window
            window = int(parent.split(":")[1].split()[0], 16)

    def visible_windows(self):
        """The program's mapped top-level windows (the strip, tips, message boxes)."""
        out = self.session.run(["xdotool", "search", "--all", "--onlyvisible",
                                "--pid", str(self.process.pid), "--name", ".*"])
        return [int(line) for line in out.split()]

    def property(self, name):
        return self.session.run(["xprop", "-id", str(self.window), name])

    def activate(self):
        self.session.run(["xdotool", "windowactivate", "--sync", str(self.window)])

    def click(self, x, y, button=1):
        """Clicks at window coordinates."""
        self.point(x, y)
        self.session.run(["xdotool", "click", str(button)])

    def point(self, x, y):
        """Moves the pointer to window coordinates."""
        left, top, _, _ = self.geometry()
        self.session.run(["xdotool", "mousemove", "--sync", str(left + x), str(top + y)])

    def drag(self, dx, dy):
        """Drags the strip by its handle (dragLabel) by dx, dy in ten steps."""
        left, top, _, _ = self.geometry()
        run = self.session.run
        run(["xdotool", "mousemove", "--sync", str(left + 440), str(top + 16)])
        run(["xdotool", "mousedown", "1"])
        previous = (0, 0)
        for step in range(1, 11):
            offset = (dx * step // 10, dy * step // 10)
            # --sync waits for the pointer to move, so only where it does move.
            sync = ["--sync"] if offset != previous else []
            run(["xdotool", "mousemove", *sync, str(left + 440 + offset[0]),
                 str(top + 16 + offset[1])])
            previous = offset
        if (dx, dy) != (0, 0):
            # A busy window manager may take the move request after the steps have gone by: the
            # button stays down, and the pointer stirs by a pixel, until the strip has moved (to
            # where the manager lets it: some keep it on the screen).
            end = (left + 440 + dx, top + 16 + dy)
            stir = [0]

            def followed():
                stir[0] ^= 1
                run(["xdotool", "mousemove", "--sync", str(end[0] + stir[0]), str(end[1])])
                run(["xdotool", "mousemove", "--sync", str(end[0]), str(end[1])])
                return self.geometry()[:2] != (left, top)

            try:
                wait_for(followed, timeout=10, what="the strip following the drag")
            except AssertionError:
                pass  # released as it is: the caller's own check says what went wrong
        run(["xdotool", "mouseup", "1"])

    def type_text(self, text):
        # One character a call: xdotool loses characters it has to map to spare key codes when
        # they come in one go. (Even so, only one character off the keyboard map per text
        # arrives reliably under Xvfb.)
        for char in text:
            self.session.run(["xdotool", "type", "--delay", "30", char])

    def key(self, *keys):
        self.session.run(["xdotool", "key", *keys])

    def search(self, text, key="Return"):
        """Types text into the query field in place of what it held, and starts the search."""
        self.click(150, 16)
        self.key("ctrl+a", "BackSpace")
        self.type_text(text)
        self.key(key)

    def web_processes(self):
        """The web engine's page processes among the program's descendants."""
        return processes_named(self.process.pid, "WebKitWebProces")

    def wait_engine(self, timeout=30):
        """Waits until the web engine runs and the window thread is done starting it: it answers
        a ping. (xdotool types a character off the keyboard map by remapping a spare key code for
        a moment; a window thread busy at that moment reads the key under the restored map.)"""
        wait_for(self.web_processes, timeout, what="the web engine's process")
        ping(self.session.display, self.window, timeout)

    def wait_exit(self, timeout=20):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("sousuo did not end: " + self.output())

    def output(self):
        self.log.flush()
        with open(os.path.join(self.folder, "output.log"), "rb") as log:
            return log.read().decode(errors="replace")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()


class RecordingServer:
    """A loopback HTTP server on a fixed port: serves files from a folder (or bodies given per
    path), logs every request path, and can answer chosen paths late or stall them."""

    def __init__(self, port, folder=None):
        self.folder = folder
        self.bodies = {}      # path -> body, or (status, body, content type[, headers])
        # (path prefix, (status, body, content type[, headers]) or a function of the request's
        # path and query that returns one), tried first
        self.prefixes = []
        # (path prefix, seconds): answered that late; None instead of seconds: stalled, that is
        # held without a byte until the client gives up or the server is released or closed.
        self.delays = []
        self.holding = {}     # path -> stalled requests of it that are still open
        self.gave_up = []     # paths whose stalled request the client closed, in order
        self.released = threading.Event()
        self.requests = []
        self.headers = []     # each request's headers, as (name in lower case, value) pairs
        self.lock = threading.Lock()
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                with owner.lock:
                    owner.requests.append(self.path)
                    owner.headers.append([(k.lower(), v) for k, v in self.headers.items()])
                path = urllib.parse.urlsplit(self.path).path
                if not owner.wait_before_answering(self.connection, path):
                    return
                status, body, kind, *extra = owner.answer(path, self.path)
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                for name, value in (extra[0] if extra else {}).items():
                    self.send_header(name, value)
                self.end_headers()
                self.wfile.write(body)

        class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
            daemon_threads = True
            allow_reuse_address = True

        self.server = Server(("127.0.0.1", port), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def wait_before_answering(self, connection, path):
        """Sleeps or stalls as self.delays says; False when the client gave up meanwhile."""
        delay = next((seconds for prefix, seconds in self.delays if path.startswith(prefix)), 0)
        if delay is not None:
            time.sleep(delay)
            return True
        with self.lock:
            self.holding[path] = self.holding.get(path, 0) + 1
        closed = False
        deadline = time.monotonic() + 60
        while not self.released.is_set() and time.monotonic() < deadline:
            readable, _, _ = select.select([connection], [], [], 0.05)
            if readable and not connection.recv(1, socket.MSG_PEEK):
                closed = True
                break
        with self.lock:
            self.holding[path] -= 1
            if closed:
                self.gave_up.append(path)
        return not closed

    def stalled_now(self, path):
        """How many requests of the path are stalled and still open."""
        with self.lock:
            return self.holding.get(path, 0)

    def answer(self, path, target=None):
        for prefix, value in self.prefixes:
            if path.startswith(prefix):
                return value(target or path) if callable(value) else value
        if path in self.bodies:
            value = self.bodies[path]
            if isinstance(value, tuple):
                return value
            return 200, value, "application/octet-stream"
        if self.folder:
            local = os.path.normpath(os.path.join(self.folder, path.lstrip("/")))
            if local.startswith(self.folder) and os.path.isfile(local):
                with open(local, "rb") as f:
                    return 200, f.read(), "application/octet-stream"
        return 404, b"<html><body>404 Not Found</body></html>", "text/html"

    def paths(self):
        with self.lock:
            return list(self.requests)

    def count(self, path):
        """How many requests asked for the path."""
        return self.paths().count(path)

    def wait_for_startup(self, after=0, timeout=20.0):
        """Waits until the start-up worker has made its last download, the banner file's title
        (more than `after` times in all)."""
        wait_for(lambda: self.count(STARTUP_LAST_PATH) > after, timeout,
                 what="the start-up downloads")

    def close(self):
        self.released.set()
        self.server.shutdown()
        self.server.server_close()


def content_folder():
    return os.path.join(REPO, "content")


def folder_with_place(left=60, top=40):
    """A run folder whose position file puts the strip where the expanded window fits on the
    screen, so that a search grows the window in place (a centred strip is moved onto the screen
    when it grows)."""
    folder = tempfile.mkdtemp(prefix="sousuo-run-")
    with open(os.path.join(folder, "peizhi.ini"), "wb") as saved:
        saved.write(("[目录顶边]\r\n位置顶边=%d\r\n[目录左边]\r\n位置左边=%d\r\n" % (top, left))
                    .encode("gb18030"))
    return folder


def binary(name="sousuo_loopback"):
    """The binary under test, from the environment set by CTest."""
    return os.environ.get("SOUSUO_LOOPBACK_BINARY" if name == "sousuo_loopback"
                          else "SOUSUO_BINARY")


class SessionTest(unittest.TestCase):
    """Tests that share one X session, and the bundled content served on the content port
    (unless SERVE_CONTENT is False), for the whole class. start() runs the program for one test
    and closes it after the test."""

    SERVE_CONTENT = True
    # A longer wait (seconds) for the program's window and start-up downloads, for tests that
    # also run on slow builds (under the sanitizers); None: the waits' own.
    TIMEOUT = None
    # When set (HTML bytes), a loopback search server (cls.search) answers every search with it.
    SEARCH_PAGE = None

    @classmethod
    def setUpClass(cls):
        cls.session = XSession()
        cls.addClassCleanup(cls.session.close)
        cls.content = None
        if cls.SERVE_CONTENT:
            cls.content = RecordingServer(CONTENT_PORT, content_folder())
            cls.addClassCleanup(cls.content.close)
        if cls.SEARCH_PAGE is not None:
            cls.search = RecordingServer(SEARCH_PORT)
            cls.addClassCleanup(cls.search.close)
            cls.search.prefixes.append(("/baidu", (200, cls.SEARCH_PAGE, "text/html")))

    def active_window(self):
        out = self.session.run(["xdotool", "getactivewindow"]).strip()
        return int(out) if out else None

    def other_window_takes_the_focus(self, place="+10+10"):
        """Another program's window comes up at place and is activated, as a user switching
        away."""
        other = subprocess.Popen(["xlogo", "-geometry", f"200x200{place}"], env=self.session.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)
        ids = wait_for(lambda: self.session.windows_of_class("xlogo"), what="xlogo")
        self.session.run(["xdotool", "windowactivate", "--sync", str(ids[0])])
        wait_for(lambda: self.active_window() == ids[0], what="xlogo to be active")

    def start(self, folder=None, **options):
        """options: those of Program."""
        program = Program(self.session, binary(), folder, **options)
        self.addCleanup(program.close)
        program.wait_window(**self.timeout())
        return program

    def timeout(self):
        return {"timeout": self.TIMEOUT} if self.TIMEOUT else {}

    def start_for_search(self, **options):
        """Runs the program where its grown window fits the screen (folder_with_place), waits for
        its start-up downloads and activates it, ready for Program.search()."""
        program = self.start(folder_with_place(), **options)
        self.content.wait_for_startup(**self.timeout())
        program.activate()
        return program
