#!/usr/bin/env python3
"""cmake --install into a temporary prefix: the layout, the installed programs running from it (also
after the prefix is moved), and the desktop files checked by the freedesktop.org validators."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

BUILD, SOURCE = sys.argv[1], sys.argv[2]
APP_ID = "com.brennix.Tarvo"
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=120, **kw)


def make_clip(path):
    r = run(["ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
             "testsrc2=size=160x120:rate=25:duration=1", "-f", "lavfi", "-i", "sine=duration=1",
             "-c:v", "libx264", "-c:a", "aac", "-shortest", path])
    assert r.returncode == 0, r.stderr


def help_choices(program):
    """Each option of tarvo-convert --help with its a|b|c list of values."""
    text = run([program, "--help"]).stdout
    return dict(re.findall(r"^  (--[a-z-]+) ((?:[^ |\n]+\|)+[^ |\n]+)", text, re.M))


class InstalledTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="tarvo-install-")
        cls.prefix = os.path.join(cls.tmp, "prefix")
        r = run(["cmake", "--install", BUILD, "--prefix", cls.prefix])
        assert r.returncode == 0, r.stdout + r.stderr
        cls.env = dict(os.environ, HOME=cls.tmp, XDG_CONFIG_HOME=os.path.join(cls.tmp, "config"),
                       XDG_RUNTIME_DIR=cls.tmp, QT_QPA_PLATFORM="offscreen", LANG="en_US.UTF-8")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def test_layout(self):
        files = set()
        for folder, _, names in os.walk(self.prefix):
            files.update(os.path.relpath(os.path.join(folder, n), self.prefix) for n in names)
        expected = {
            "bin/tarvo", "bin/tarvo-convert",
            "share/tarvo/sizeconfig.txt",
            f"share/applications/{APP_ID}.desktop",
            f"share/metainfo/{APP_ID}.metainfo.xml",
            f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
            "share/man/man1/tarvo.1.gz", "share/man/man1/tarvo-convert.1.gz",
            "share/bash-completion/completions/tarvo-convert",
        } | {f"share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in ICON_SIZES}
        languages = {f for f in files if f.startswith("share/tarvo/Languages/")}
        skins = {f for f in files if f.startswith("share/tarvo/skins/")}
        self.assertEqual(files - languages - skins, expected)
        self.assertIn("share/tarvo/Languages/English.ini", languages)
        self.assertEqual(len(languages), len(os.listdir(os.path.join(SOURCE, "resources/Languages"))))
        self.assertTrue(skins and all(f.endswith(".png") for f in skins), skins)
        for name in ("bin/tarvo", "bin/tarvo-convert"):
            self.assertTrue(os.access(self.path(name), os.X_OK), name)
        for size in ICON_SIZES:
            r = run(["identify", "-format", "%wx%h", self.path(f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png")])
            self.assertEqual(r.stdout, f"{size}x{size}")

    def test_version(self):
        r = run([self.path("bin/tarvo"), "--version"], env=self.env)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertRegex(r.stdout, r"^Tarvo Video Converter \d+\.\d+\.\d+\n$")

    def test_window_starts_with_the_installed_languages_and_skins(self):
        # The language files lie only in share/tarvo/: without them the start ends with a message.
        with subprocess.Popen([self.path("bin/tarvo")], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True) as process:
            try:
                line = process.stdout.readline()
                self.assertTrue(line.startswith("tarvo: running"), line)
            finally:
                process.send_signal(signal.SIGTERM)
                process.wait(timeout=30)
        self.assertEqual(process.returncode, 0)

    def convert_with(self, prefix, name):
        clip = os.path.join(self.tmp, name + ".mp4")
        make_clip(clip)
        out = os.path.join(self.tmp, "out-" + name)
        # Line 2 of the installed frame-size list is 320x240.
        r = run([os.path.join(prefix, "bin/tarvo-convert"), "--out", out, "--frame-size", "2", clip],
                env=self.env)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        probe = run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                     "stream=width,height", "-of", "csv=p=0", os.path.join(out, name + "_(new).mp4")])
        self.assertEqual(probe.stdout.strip(), "320,240")

    def test_installed_converter_converts_and_the_tree_can_move(self):
        self.convert_with(self.prefix, "clip")
        moved = os.path.join(self.tmp, "elsewhere")
        shutil.copytree(self.prefix, moved, symlinks=True)
        self.convert_with(moved, "moved")

    def test_desktop_entry_and_metadata_validate(self):
        r = run(["desktop-file-validate", self.path(f"share/applications/{APP_ID}.desktop")])
        self.assertEqual((r.returncode, r.stdout + r.stderr), (0, ""))
        r = run(["appstreamcli", "validate", "--no-net", self.path(f"share/metainfo/{APP_ID}.metainfo.xml")])
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        with open(self.path(f"share/applications/{APP_ID}.desktop")) as entry:
            text = entry.read()
        self.assertIn("\nExec=tarvo --add %F\n", text)
        self.assertRegex(text, r"\nMimeType=(.*;)?video/mp4;")

    def test_manual_pages_render_without_warnings(self):
        for page in ("tarvo", "tarvo-convert"):
            r = run(["man", "--warnings", "-l", self.path(f"share/man/man1/{page}.1.gz")],
                    env=dict(self.env, MANWIDTH="80", LANG="C.UTF-8"))
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(r.stderr, "", page)
            self.assertIn(page.upper(), r.stdout.split("\n")[0].upper().replace("‐", "-"))

    def test_manual_page_and_completion_offer_what_help_lists(self):
        choices = help_choices(self.path("bin/tarvo-convert"))
        self.assertIn("--progress", choices)
        self.assertIn("--device", choices)
        with open(os.path.join(SOURCE, "resources/man/tarvo-convert.1")) as page:
            man = page.read()
        completion = self.path("share/bash-completion/completions/tarvo-convert")
        with open(os.path.join(SOURCE, "resources/sizeconfig.txt")) as sizes:
            size_lines = len([line for line in sizes if line.strip()])
        choices["--frame-size"] = "|".join(str(n) for n in range(size_lines))
        for option, values in choices.items():
            if option != "--frame-size":
                self.assertIn(option.replace("-", "\\-") + ' " ' + values + '"', man, option)
            script = (f"source /usr/share/bash-completion/bash_completion; source {completion}; "
                      f"COMP_WORDS=(tarvo-convert {option} ''); COMP_CWORD=2; COMP_LINE='tarvo-convert {option} '; "
                      f"COMP_POINT=${{#COMP_LINE}}; _tarvo_convert; printf '%s\\n' \"${{COMPREPLY[@]}}\"")
            r = run(["bash", "-c", script])
            self.assertEqual(r.stdout.split(), values.split("|"), option + r.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
