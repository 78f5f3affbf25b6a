#!/usr/bin/env python3
"""The Debian package built by scripts/make-deb.sh: it holds exactly what cmake --install puts under
/usr, and declares the libraries the binaries link and the FFmpeg libraries the engine opens."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD, SOURCE = sys.argv[1], sys.argv[2]


def run(args, **kw):
    r = subprocess.run(args, capture_output=True, text=True, timeout=300, **kw)
    assert r.returncode == 0, " ".join(args) + "\n" + r.stdout + r.stderr
    return r.stdout


def installed_files(root):
    files = set()
    for folder, _, names in os.walk(root):
        files.update("/" + os.path.relpath(os.path.join(folder, n), root) for n in names)
    return files


def owner(path):
    """The package of a library file, through links and either side of the merged /usr."""
    for candidate in (path, os.path.realpath(path)):
        for variant in (candidate, candidate.replace("/usr/lib/", "/lib/", 1),
                        candidate.replace("/lib/", "/usr/lib/", 1)):
            r = subprocess.run(["dpkg", "-S", variant], capture_output=True, text=True)
            if r.returncode == 0:
                return r.stdout.split(":")[0]
    raise AssertionError("no package holds " + path)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="tarvo-deb-")
        out = run(["bash", os.path.join(SOURCE, "scripts/make-deb.sh"), BUILD, cls.tmp])
        cls.deb = out.strip().splitlines()[-1]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name]).strip()

    def test_contents_are_what_cmake_install_installs(self):
        listing = run(["dpkg-deb", "-c", self.deb]).splitlines()
        # "-rw-r--r-- root/root 1234 2026-01-01 00:00 ./usr/bin/tarvo"
        files = {line.split(None, 5)[5][1:] for line in listing if not line.startswith("d")}
        stage = os.path.join(self.tmp, "stage")
        run(["cmake", "--install", BUILD, "--prefix", "/usr"], env=dict(os.environ, DESTDIR=stage))
        self.assertEqual(files, installed_files(stage))
        self.assertIn("/usr/bin/tarvo", files)
        self.assertIn("/usr/share/tarvo/Languages/English.ini", files)
        owners = {line.split()[1] for line in listing}
        self.assertEqual(owners, {"root/root"})

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "tarvo")
        self.assertEqual(self.field("Architecture"), run(["dpkg", "--print-architecture"]).strip())
        cache = open(os.path.join(BUILD, "CMakeCache.txt")).read()
        version = next(l.split("=", 1)[1] for l in cache.splitlines()
                       if l.startswith("CMAKE_PROJECT_VERSION:"))
        self.assertEqual(self.field("Version"), version)
        self.assertTrue(self.field("Description"))

    def test_dependencies_come_from_the_binaries(self):
        depends = {d.strip().split(" ")[0]: d.strip() for d in self.field("Depends").split(",")}
        # Linked: the package of each library tarvo or tarvo-convert names as needed.
        linked = set()
        for program in ("tarvo", "tarvo-convert"):
            binary = os.path.join(BUILD, "TarvoVideoConverter", program)
            # Where the loader finds each library; only those the binary itself needs count.
            found = dict(re.findall(r"^\s*(\S+) => (\S+)", run(["ldd", binary]), re.M))
            for soname in re.findall(r"\(NEEDED\)\s+Shared library: \[(.+)\]", run(["readelf", "-d", binary])):
                linked.add(owner(found[soname]))
        self.assertIn("libc6", linked)
        self.assertIn("libqt6core6", linked)
        self.assertEqual(linked - set(depends), set())
        # Versioned where the libraries' symbol files say so.
        self.assertRegex(depends["libc6"], r"^libc6 \(>= [0-9.]+\)$")
        # Opened at run time, so no ELF file names them.
        for package in ("libavcodec", "libavformat", "libavfilter", "libavutil", "libswscale",
                        "libswresample", "libavdevice"):
            self.assertTrue(any(name.startswith(package) and name[len(package):].isdigit()
                                for name in depends), package)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
