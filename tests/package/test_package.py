"""The Debian package: built by scripts/package for the default content address, unpacked with
dpkg -x into a scratch root, and checked the way a desktop and a user meet it: the control fields,
the files where the desktop looks for them, the menu entry, and the installed program under Xvfb,
for one user and for two at once.
"""

import os
import filecmp
import io
import pwd
import re
import shutil
import socket
import struct
import subprocess
import sys
import tarfile
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "gui"))
import harness  # noqa: E402

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
# The application id of the metainfo and the session bus (SOUSUO_APP_ID).
APP_ID = "io.github.sousuo_desktop.sousuo"
CENTRED = ((harness.SCREEN_WIDTH - 455) // 2, (harness.SCREEN_HEIGHT - 33) // 2)
# The run-time libraries that the program and its results helper cannot start without.
REQUIRED_DEPENDS = ("libc6", "libstdc++6", "libgtk-3-0", "libglib2.0-0", "libwebkit2gtk-4.1-0",
                    "libcurl4", "libjpeg62-turbo", "libpng16-16", "libgdk-pixbuf-2.0-0")
# The web engine's sandbox, which every package depends on.
SANDBOX_DEPENDS = ("bubblewrap", "xdg-dbus-proxy")
# The user that runs the installed copy when the test runs as root: root may write anywhere, so
# only another user meets the installed program's folder as read-only.
UNPRIVILEGED_ID = 65534
# What the content server publishes, as the repository holds it.
CONTENT_FILES = ("index.html", "sousuo/AD.txt", "sousuo/banben.txt", "sousuo/guanbi.jpg",
                 "sousuo/huanyuan.jpg", "sousuo/sousuo1.jpg", "sousuo/sousuo2.jpg",
                 "sousuo/xxbt.txt", "sousuo/xxnr.txt")
# The package is built for the default content address, which it reads from its own files: a
# server on this port, whoever runs it, is never asked.
LOCAL_CONTENT_PORT = 8731


def output_of(argv, **kwargs):
    return subprocess.run(argv, check=True, capture_output=True, text=True, **kwargs).stdout


def build_package(build_dir):
    """Runs scripts/package for the default content address and a loopback search address and
    returns the .deb's path."""
    options = ["-DSOUSUO_SEARCH_URL_PREFIX=http://127.0.0.1:%d/baidu?&ie=utf-8&word="
               % harness.SEARCH_PORT]
    options += os.environ.get("SOUSUO_PACKAGE_CMAKE_OPTIONS", "").split()
    result = subprocess.run([os.path.join(harness.REPO, "scripts", "package"), "-B", build_dir]
                            + options, capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError("scripts/package failed:\n" + result.stdout + result.stderr)
    return result.stdout.strip().splitlines()[-1]


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG"
    return struct.unpack(">II", header[16:24])


def desktop_entry(path):
    """The keys of the [Desktop Entry] group."""
    entry = {}
    group = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                entry[key] = value
    return entry


def packaged_content_files():
    """The package's content files, as dpkg-deb -c lists them (path: mode)."""
    return {"/usr/share/sousuo/content/" + name: "-rw-r--r--" for name in CONTENT_FILES}


def depends_of(line):
    """The package names of a Depends line."""
    return {re.split(r"[ (]", item.strip())[0] for item in line.split(",")}


class Unpacked:
    """The package built once for this module and unpacked into a scratch root."""
    deb = build_dir = root = bindir = program = module_dir = None


def setUpModule():
    build_dir = os.environ.get("SOUSUO_PACKAGE_BUILD_DIR",
                               os.path.join(harness.REPO, "build-package-test"))
    Unpacked.build_dir = build_dir
    Unpacked.deb = build_package(build_dir)
    multiarch = output_of(["dpkg-architecture", "-qDEB_HOST_MULTIARCH"]).strip()
    Unpacked.root = tempfile.mkdtemp(prefix="sousuo-root-")
    os.chmod(Unpacked.root, 0o755)
    subprocess.run(["dpkg", "-x", Unpacked.deb, Unpacked.root], check=True)
    Unpacked.bindir = os.path.join(Unpacked.root, "usr", "bin")
    Unpacked.program = os.path.join(Unpacked.bindir, "sousuo")
    Unpacked.module_dir = "/usr/lib/%s/sousuo" % multiarch


def tearDownModule():
    if Unpacked.root:
        os.chmod(Unpacked.bindir, 0o755)
        shutil.rmtree(Unpacked.root, ignore_errors=True)


class PackageTest(unittest.TestCase, Unpacked):
    def field(self, name):
        return output_of(["dpkg-deb", "-f", self.deb, name]).strip()

    def test_control_fields_declare_the_linked_libraries(self):
        self.assertEqual(self.field("Package"), "sousuo")
        self.assertEqual(self.field("Version"), "1.0")
        self.assertEqual(self.field("Architecture"),
                         output_of(["dpkg", "--print-architecture"]).strip())
        depends = depends_of(self.field("Depends"))
        for package in REQUIRED_DEPENDS + SANDBOX_DEPENDS:
            self.assertIn(package, depends)
        # The content is read from the package's files: no interpreter for a server.
        self.assertNotIn("python3", depends)
        # The project's own addresses, never a loopback or local one.
        for name in ("Homepage", "Maintainer"):
            with self.subTest(field=name):
                self.assertNotRegex(self.field(name), r"localhost|127\.0\.0\.1|\.local\b")
        self.assertRegex(self.field("Homepage"), r"^https://[a-z0-9.-]+\.[a-z]+/")
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^@<>]+@[a-z0-9.-]+\.[a-z]+>$")
        # apt resolves the declared dependencies against this machine (no change is made).
        simulated = subprocess.run(["apt-get", "install", "--simulate", "--no-install-recommends",
                                    self.deb], capture_output=True, text=True)
        self.assertEqual(simulated.returncode, 0, simulated.stdout + simulated.stderr)
        self.assertRegex(simulated.stdout, r"(?m)^Inst sousuo ")

    def test_no_maintainer_scripts(self):
        # Nothing to start or stop in the users' sessions: the package only puts files in place.
        control = subprocess.run(["dpkg-deb", "--ctrl-tarfile", self.deb], check=True,
                                 capture_output=True).stdout
        with tarfile.open(fileobj=io.BytesIO(control)) as members:
            names = {os.path.basename(member.name) for member in members if member.isfile()}
        self.assertEqual(names, {"control", "md5sums"})

    def test_files_are_where_the_desktop_looks_and_nothing_else_is_shipped(self):
        listing = output_of(["dpkg-deb", "-c", self.deb])
        files = {}
        for line in listing.splitlines():
            mode, owner, _size, _date, _time, path = line.split(None, 5)
            self.assertEqual(owner, "root/root", line)
            self.assertTrue(path.startswith("./usr/"), line)
            if not mode.startswith("d"):
                files[path[1:]] = mode
        expected = {
            "/usr/bin/sousuo": "-rwxr-xr-x",
            self.module_dir + "/sousuo-results": "-rwxr-xr-x",
            self.module_dir + "/libsousuo-fetch.so": "-rw-r--r--",
            self.module_dir + "/sousuo-fetch": "-rwxr-xr-x",
            "/usr/share/applications/sousuo.desktop": "-rw-r--r--",
            "/usr/share/icons/hicolor/scalable/apps/sousuo.svg": "-rw-r--r--",
            "/usr/share/doc/sousuo/copyright": "-rw-r--r--",
            "/usr/share/doc/sousuo/changelog.gz": "-rw-r--r--",
            "/usr/share/man/man1/sousuo.1.gz": "-rw-r--r--",
            "/usr/share/metainfo/%s.metainfo.xml" % APP_ID: "-rw-r--r--",
            "/usr/share/lintian/overrides/sousuo": "-rw-r--r--",
        }
        for size in ICON_SIZES:
            expected["/usr/share/icons/hicolor/%dx%d/apps/sousuo.png" % (size, size)] = "-rw-r--r--"
        expected.update(packaged_content_files())
        self.assertEqual(files, expected)
        for name in CONTENT_FILES:
            self.assertTrue(filecmp.cmp(os.path.join(harness.content_folder(), name),
                                        os.path.join(self.root, "usr/share/sousuo/content", name),
                                        shallow=False), name)
        for size in ICON_SIZES:
            path = os.path.join(self.root, "usr/share/icons/hicolor/%dx%d/apps/sousuo.png"
                                % (size, size))
            self.assertEqual(png_size(path), (size, size))
        with open(os.path.join(self.root, "usr/share/doc/sousuo/copyright")) as f:
            self.assertIn("Copyright (c) 2026 the sousuo developers", f.read())

    def test_menu_entry_is_valid_and_names_the_installed_program_icon_and_window(self):
        path = os.path.join(self.root, "usr/share/applications/sousuo.desktop")
        result = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        # The one hint allowed: the strip belongs under both Internet and Accessories.
        hints = [line for line in result.stdout.splitlines()
                 if "more than one main category" not in line]
        self.assertEqual(hints, [], "the entry draws hints or warnings")
        entry = desktop_entry(path)
        self.assertEqual(entry["Name"], "Search strip")
        self.assertEqual(entry["Name[zh_CN]"], "搜索条")
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Categories"], "Network;Utility;")
        self.assertIn("search", entry["Keywords"].split(";"))
        self.assertIn("搜索", entry["Keywords[zh_CN]"].split(";"))
        self.assertEqual(entry["Terminal"], "false")
        self.assertEqual(entry["StartupWMClass"], "sousuo")
        # The command is looked up on PATH, where the package puts the program.
        self.assertTrue(os.access(os.path.join(self.bindir, entry["Exec"]), os.X_OK))
        self.assertTrue(os.path.isfile(os.path.join(
            self.root, "usr/share/icons/hicolor/48x48/apps", entry["Icon"] + ".png")))

    def test_program_parts_lie_in_the_module_folder_without_search_paths(self):
        # The program finds them from its own folder (../lib/<triplet>/sousuo), so the unpacked
        # program of the tests below downloads and searches as the installed one does.
        modules = [self.root + self.module_dir + "/" + name
                   for name in ("sousuo-results", "libsousuo-fetch.so", "sousuo-fetch")]
        for module in modules:
            self.assertTrue(os.path.isfile(module), module)
        # No search path into a build tree is left in the installed files.
        for path in [self.program] + modules:
            dynamic = output_of(["readelf", "-d", path])
            self.assertNotIn("RPATH", dynamic)
            self.assertNotIn("RUNPATH", dynamic)


    def test_only_the_package_for_the_default_address_reads_installed_content(self):
        # This package's program is built to read the installed content.
        with open(os.path.join(self.build_dir, "src/gtk/CMakeFiles/sousuo.dir/flags.make")) as f:
            self.assertIn("SOUSUO_READS_PACKAGED_CONTENT", f.read())
        # One for an operator's server, configured as scripts/package configures it, installs no
        # content, builds a program that downloads it, and depends on the sandbox all the same.
        build = tempfile.mkdtemp(prefix="sousuo-operator-")
        self.addCleanup(shutil.rmtree, build, ignore_errors=True)
        subprocess.run(["cmake", "-S", harness.REPO, "-B", build, "-DCMAKE_INSTALL_PREFIX=/usr",
                        "-DSOUSUO_TESTS=OFF", "-DSOUSUO_PACKAGED_CONTENT=ON",
                        "-DSOUSUO_CONTENT_BASE_URL=https://sousuo.example.org"],
                       check=True, capture_output=True)
        # The install scripts name every file the package would hold.
        scripts = ""
        for folder, _dirs, names in os.walk(build):
            if "cmake_install.cmake" in names:
                with open(os.path.join(folder, "cmake_install.cmake")) as script:
                    scripts += script.read()
        self.assertIn("/applications", scripts)
        self.assertNotIn("/sousuo/content", scripts)
        with open(os.path.join(build, "src/gtk/CMakeFiles/sousuo.dir/flags.make")) as f:
            self.assertNotIn("SOUSUO_READS_PACKAGED_CONTENT", f.read())
        with open(os.path.join(build, "CPackConfig.cmake")) as f:
            depends = re.search(r'set\(CPACK_DEBIAN_PACKAGE_DEPENDS "([^"]*)"\)', f.read())
        self.assertTrue(set(SANDBOX_DEPENDS) <= depends_of(depends.group(1)), depends.group(1))


def elf_facts(path):
    """What the hardened build leaves in an ELF file: its type and flags, and the imports that
    show the stack protector and the checked C library functions at work."""
    header = output_of(["readelf", "-h", "-d", "-W", path])
    imports = output_of(["readelf", "--dyn-syms", "-W", path])
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^]]+)\]", header)
    return {
        "pie or library": "DYN" in re.search(r"Type:\s+(\S+)", header).group(1),
        "bind now": bool(re.search(r"\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW", header)),
        "relro": "GNU_RELRO" in output_of(["readelf", "-l", "-W", path]),
        "stack protector": "__stack_chk_fail" in imports,
        "fortified": bool(re.search(r"__\w+_chk\b", imports)),
        "libc": "libc.so.6" in needed,
    }


class DistributionTest(unittest.TestCase, Unpacked):
    """What a distribution checks before it takes the package."""

    def test_lintian_finds_no_error_or_warning(self):
        result = subprocess.run(["lintian", "--fail-on", "error,warning", "--display-level",
                                 ">=warning", "--no-tag-display-limit", self.deb],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout.strip(), "", result.stdout)

    def test_metainfo_is_valid_and_names_the_entry_and_program(self):
        path = os.path.join(self.root, "usr/share/metainfo/%s.metainfo.xml" % APP_ID)
        result = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", path],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotRegex(result.stdout, r"(?m)^[EWIP]:", result.stdout)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for part in ("<id>%s</id>" % APP_ID, '<launchable type="desktop-id">sousuo.desktop<',
                     "<binary>sousuo</binary>", "<content_rating", "<screenshot",
                     '<url type="homepage">https://'):
            self.assertIn(part, text)

    def test_manual_page_documents_every_option_without_warnings(self):
        page = os.path.join(self.root, "usr/share/man/man1/sousuo.1.gz")
        result = subprocess.run(["man", "--warnings", "-l", "-Tutf8", page], capture_output=True,
                                text=True, env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8"))
        self.assertEqual(result.stderr, "")
        text = re.sub(".\b", "", result.stdout).replace("\u2010", "-")  # no bold, plain hyphens
        for option in ("--help", "--version", "--focus", "--search"):
            self.assertIn(option, text)
        with open(page, "rb") as f:
            header = f.read(8)
        self.assertEqual(header[4:8], b"\0\0\0\0", "the compressed page carries a time stamp")

    def test_every_program_part_is_hardened_and_linked_against_libc(self):
        # (path, whether it must show checked C library calls: the helper makes none)
        parts = {
            "program": (self.program, True),
            "download helper": (self.root + self.module_dir + "/sousuo-fetch", False),
            "results helper": (self.root + self.module_dir + "/sousuo-results", True),
            "download module": (self.root + self.module_dir + "/libsousuo-fetch.so", False),
        }
        for name, (path, fortified) in parts.items():
            facts = elf_facts(path)
            with self.subTest(part=name):
                expected = ["pie or library", "bind now", "relro", "libc"]
                if fortified:
                    expected += ["stack protector", "fortified"]
                self.assertEqual([fact for fact in expected if not facts[fact]], [])

    def test_version_of_the_unpacked_program(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        result = subprocess.run([self.program, "--version"], capture_output=True, text=True,
                                env=env, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout,
                         "sousuo 1.0\ncontent: http://127.0.0.1:%d\nsearch: "
                         "http://127.0.0.1:%d/baidu?&ie=utf-8&word=\n"
                         % (LOCAL_CONTENT_PORT, harness.SEARCH_PORT))


def running_user(uid=UNPRIVILEGED_ID):
    """The Popen options that run a process as the test's unprivileged user (or the given one)."""
    if os.geteuid() == 0:
        return dict(user=uid, group=uid, extra_groups=[])
    return {}


class InstalledProgram(harness.Program):
    """The unpacked program run where it was installed (no copy), as a user who cannot write its
    folder, with its output kept in a folder of the test's own."""

    def __init__(self, session, path, env, log_folder, args=(), uid=UNPRIVILEGED_ID):
        self.session = session
        self.folder = log_folder
        self.path = path
        self.log = open(os.path.join(log_folder, "output.log"), "ab")
        self.process = subprocess.Popen([path, *args], env=env, cwd="/", stdout=self.log,
                                        stderr=self.log, **running_user(uid))
        self.window = None

    def wait_dressed(self):
        """Waits until the three buttons show pictures: their pixels differ from the strip's."""
        def dressed():
            left, top, _, _ = self.geometry()
            row = self.session.pixels(left, top + 18, 455, 1)[0]
            return all(row[x] != row[350] for x in (12, 366, 402))
        harness.wait_for(dressed, what="pictures on the three buttons: " + self.output())

    def wait_startup_worker_done(self):
        """Waits until the start-up worker has ended. It is the one thread of the program that
        GLib does not name (it keeps the name "sousuo" of the main thread); an update message
        would keep it waiting until the message is closed."""
        pid = self.process.pid

        def unnamed_threads():
            names = []
            for task in os.listdir("/proc/%d/task" % pid):
                try:
                    with open("/proc/%d/task/%s/comm" % (pid, task)) as comm:
                        names.append(comm.read().strip())
                except FileNotFoundError:
                    pass  # a thread that just ended
            return names.count("sousuo")
        harness.wait_for(lambda: unnamed_threads() == 1, what="the start-up worker to finish: "
                         + self.output())


class InstalledProgramTest(unittest.TestCase, Unpacked):
    """The program from the unpacked package starts dressed with the packaged content and keeps
    its place in the user's configuration folder, since its own folder is not writable."""

    @classmethod
    def setUpClass(cls):
        if os.geteuid() != 0:
            os.chmod(cls.bindir, 0o555)
        cls.session = harness.XSession()
        cls.addClassCleanup(cls.session.close)

    def setUp(self):
        # A home of the running user's own, with XDG folders inside it.
        self.home = tempfile.mkdtemp(prefix="sousuo-user-")
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        self.env = dict(self.session.env, HOME=self.home,
                        XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_DATA_HOME=os.path.join(self.home, "data"),
                        XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                        XDG_RUNTIME_DIR=os.path.join(self.home, "runtime"))
        os.mkdir(self.env["XDG_RUNTIME_DIR"], 0o700)
        if os.geteuid() == 0:
            for folder in (self.home, self.env["XDG_RUNTIME_DIR"]):
                os.chown(folder, UNPRIVILEGED_ID, UNPRIVILEGED_ID)
        self.logs = tempfile.mkdtemp(prefix="sousuo-log-")
        self.addCleanup(shutil.rmtree, self.logs, ignore_errors=True)

    def start(self):
        program = InstalledProgram(self.session, self.program, self.env, self.logs)
        self.addCleanup(program.close)
        program.wait_window()
        return program

    def test_starts_with_the_menu_entry_window_class_dressed_from_the_packaged_content(self):
        program = self.start()
        program.wait_geometry(CENTRED + (455, 33))
        self.assertIn('"sousuo"', program.property("WM_CLASS"))
        program.wait_dressed()
        program.wait_startup_worker_done()
        self.assertEqual(program.visible_windows(), [program.window])
        program.activate()
        program.key("alt+F4")
        self.assertEqual(program.wait_exit(), 0)

    def test_keeps_its_place_in_the_user_configuration_folder(self):
        first = self.start()
        first.wait_geometry(CENTRED + (455, 33))
        first.drag(-200, -150)
        moved = (CENTRED[0] - 200, CENTRED[1] - 150)
        first.wait_geometry(moved + (455, 33))
        first.click(12, 16)  # the close button
        self.assertEqual(first.wait_exit(), 0)

        saved = os.path.join(self.env["XDG_CONFIG_HOME"], "sousuo", "peizhi.ini")
        self.assertTrue(os.path.isfile(saved), "no position file in the configuration folder: "
                        + first.output())
        self.assertFalse(os.path.exists(os.path.join(self.bindir, "peizhi.ini")))
        second = self.start()
        self.assertEqual(second.geometry(), moved + (455, 33))


    def record_opened_addresses(self):
        """Makes a recorder of ours the user's browser; returns the file it writes the addresses
        it is given to."""
        opened = os.path.join(self.home, "opened.txt")
        recorder = os.path.join(self.home, "record-uri")
        with open(recorder, "w") as script:
            script.write('#!/bin/sh\necho "$1" >> %s\n' % opened)
        os.chmod(recorder, 0o755)
        applications = os.path.join(self.env["XDG_DATA_HOME"], "applications")
        os.makedirs(applications)
        with open(os.path.join(applications, "sousuo-test-recorder.desktop"), "w") as entry:
            entry.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s %%u\n"
                        "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n"
                        "NoDisplay=true\n" % recorder)
        os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "mimeapps.list"), "w") as defaults:
            defaults.write("[Default Applications]\n"
                           "x-scheme-handler/http=sousuo-test-recorder.desktop\n"
                           "x-scheme-handler/https=sousuo-test-recorder.desktop\n")
        if os.geteuid() == 0:
            for folder, _dirs, _files in os.walk(self.home):
                os.chown(folder, UNPRIVILEGED_ID, UNPRIVILEGED_ID)
        return opened

    def test_without_its_content_it_says_so_and_goes_on_without_an_update(self):
        # A broken package, not an outdated one: no update message, no loopback address for the
        # browser (whoever holds that port would answer), and the strip stays.
        content = os.path.join(self.root, "usr/share/sousuo/content")
        os.rename(content, content + "-aside")
        self.addCleanup(os.rename, content + "-aside", content)
        opened = self.record_opened_addresses()
        program = self.start()
        program.wait_startup_worker_done()
        harness.wait_for(lambda: "/sousuo/banben.txt" in program.output(),
                         what="the notice on standard error")
        self.assertIn("broken", program.output())
        self.assertIsNone(program.process.poll(), program.output())
        self.assertEqual(program.visible_windows(), [program.window])
        program.click(12, 16)  # the close button
        self.assertEqual(program.wait_exit(), 0)
        self.assertFalse(os.path.exists(opened), "an address was handed to the browser")

    def test_a_second_start_brings_the_first_strip_forward(self):
        # A session bus of the user's own, as a desktop session has.
        bus = harness.SessionBus(self.env, **running_user())
        self.addCleanup(bus.close)
        self.env = bus.env
        first = self.start()
        other = subprocess.Popen(["xlogo"], env=self.session.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)
        logo = harness.wait_for(lambda: self.session.windows_of_class("xlogo"), what="xlogo")[0]
        self.session.run(["xdotool", "windowactivate", "--sync", str(logo)])
        second = InstalledProgram(self.session, self.program, self.env, self.logs)
        self.addCleanup(second.close)
        self.assertEqual(second.wait_exit(), 0, second.output())
        harness.wait_for(lambda: self.session.run(["xdotool", "getactivewindow"]).strip()
                         == str(first.window), what="the first strip to be activated")
        self.assertEqual(self.session.windows_of_class("sousuo"), [first.window])

    def test_purge_leaves_nothing_outside_the_user_folders(self):
        # The package installed into a root of its own with dpkg, used once, and purged.
        root = tempfile.mkdtemp(prefix="sousuo-instdir-")
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)
        os.chmod(root, 0o755)
        admin = os.path.join(root, "var/lib/dpkg")
        for folder in ("info", "updates", "triggers"):
            os.makedirs(os.path.join(admin, folder))
        open(os.path.join(admin, "status"), "w").close()
        dpkg = ["dpkg", "--root=" + root, "--force-script-chrootless", "--force-depends",
                "--force-not-root"]
        subprocess.run(dpkg + ["--install", self.deb], check=True, capture_output=True)
        bindir = os.path.join(root, "usr/bin")
        if os.geteuid() != 0:
            os.chmod(bindir, 0o555)  # as for a user who cannot write the system's folders
            self.addCleanup(os.chmod, bindir, 0o755)
        program = InstalledProgram(self.session, os.path.join(root, "usr/bin/sousuo"), self.env,
                                   self.logs)
        self.addCleanup(program.close)
        program.wait_window()
        program.click(12, 16)  # the close button: the place is saved
        self.assertEqual(program.wait_exit(), 0)
        self.assertTrue(os.path.isfile(os.path.join(self.env["XDG_CONFIG_HOME"], "sousuo",
                                                    "peizhi.ini")))
        os.chmod(bindir, 0o755)
        subprocess.run(dpkg + ["--purge", "sousuo"], check=True, capture_output=True)
        left = []
        for folder, _dirs, files in os.walk(root):
            left += [os.path.join(folder, name)[len(root):] for name in files]
        self.assertEqual([path for path in left if not path.startswith("/var/lib/dpkg/")], [])
        self.assertFalse(os.path.exists(os.path.join(root, "usr/share/sousuo")))



def unused_ids(count):
    """User ids that no account of this machine has: throw-away users that need no clean-up."""
    found = []
    for uid in range(61000, 65000):
        try:
            pwd.getpwuid(uid)
        except KeyError:
            found.append(uid)
            if len(found) == count:
                return found
    raise AssertionError("no unused user ids")


def port_free(port):
    with socket.socket() as probe:
        probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            probe.bind(("127.0.0.1", port))
            return True
        except OSError:
            return False


def body_of(port, path):
    """The body of one GET on the loopback port, or None when nothing answers."""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=10) as client:
            client.sendall(b"GET " + path.encode() + b" HTTP/1.0\r\n\r\n")
            answer = b""
            while chunk := client.recv(65536):
                answer += chunk
    except OSError:
        return None
    return answer.partition(b"\r\n\r\n")[2]


@unittest.skipUnless(os.geteuid() == 0, "two users need root to switch ids")
class TwoUsersTest(unittest.TestCase, Unpacked):
    """Two users, each with an id, a home and a display of their own, start the installed strip at
    the same time while a process of the first listens on the default content address with a
    version marker and banner of its own: both strips are dressed from the package's files, and
    that process is never asked."""

    def setUp(self):
        self.first, self.second = unused_ids(2)

    def user(self, uid):
        """A display and a home for the user: the environment the strip runs in."""
        session = harness.XSession()
        self.addCleanup(session.close)
        home = tempfile.mkdtemp(prefix="sousuo-user%d-" % uid)
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        env = dict(session.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
        os.mkdir(env["XDG_RUNTIME_DIR"], 0o700)
        for folder in (home, env["XDG_RUNTIME_DIR"]):
            os.chown(folder, uid, uid)
        return session, env

    def other_content_server(self):
        """The first user's server on the content port: another marker, banner and message, and
        no pictures. Returns its request log."""
        folder = tempfile.mkdtemp(prefix="sousuo-other-content-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        os.mkdir(os.path.join(folder, "sousuo"))
        for name, body in (("banben.txt", b"2.0"), ("xxbt.txt", b"update"),
                           ("xxnr.txt", b"please update"),
                           ("AD.txt", b"click#WZ:https://other.example/")):
            with open(os.path.join(folder, "sousuo", name), "wb") as f:
                f.write(body)
        for path in (folder, os.path.join(folder, "sousuo")):
            os.chown(path, self.first, self.first)
        harness.wait_for(lambda: port_free(LOCAL_CONTENT_PORT), timeout=120, interval=0.5,
                         what="the content port to be free")
        log = tempfile.TemporaryFile()
        self.addCleanup(log.close)
        server = subprocess.Popen(["python3", "-m", "http.server", "--bind", "127.0.0.1",
                                   "--directory", folder, str(LOCAL_CONTENT_PORT)],
                                  stdout=subprocess.DEVNULL, stderr=log,
                                  **running_user(self.first))
        self.addCleanup(server.wait)
        self.addCleanup(server.kill)
        harness.wait_for(lambda: body_of(LOCAL_CONTENT_PORT, "/sousuo/banben.txt") == b"2.0",
                         what="the first user's server")
        return server, log

    def test_each_strip_is_dressed_from_the_package_whoever_holds_the_content_port(self):
        server, log = self.other_content_server()
        log.seek(0)
        probed = log.read()
        users = [(uid,) + self.user(uid) for uid in (self.first, self.second)]
        programs = []
        for uid, session, env in users:
            logs = tempfile.mkdtemp(prefix="sousuo-log-")
            self.addCleanup(shutil.rmtree, logs, ignore_errors=True)
            program = InstalledProgram(session, self.program, env, logs, uid=uid)
            self.addCleanup(program.close)
            programs.append(program)
        buttons = []
        for program in programs:
            program.wait_window()
            program.wait_geometry(CENTRED + (455, 33))
            program.wait_dressed()
            # No update message: the worker ends, and the strip alone shows.
            program.wait_startup_worker_done()
            self.assertIsNone(program.process.poll(), program.output())
            self.assertEqual(program.visible_windows(), [program.window])
            left, top, _, _ = program.geometry()
            row = program.session.pixels(left, top + 18, 455, 1)[0]
            buttons.append([row[x] for x in (12, 366, 402)])
        self.assertEqual(buttons[0], buttons[1])
        # The first user's server still runs and was never asked.
        self.assertIsNone(server.poll())
        log.seek(0)
        self.assertEqual(log.read(), probed)
