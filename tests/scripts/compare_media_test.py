#!/usr/bin/env python3
"""Runs scripts/compare_media.py on generated files and on a handful of ../shared/media: one line
per file with both outcomes, and a summary that adds up."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "compare_media.py")
LOOKUP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake",
                      "SharedMedia.cmake")
TARVO = os.environ.get("TARVO_CONVERT", "")
MEDIA = os.environ.get("TARVO_SHARED_MEDIA", "")

LINE = re.compile(r"^(?P<name>[^|]+) \| ours: (?P<ours>[^|]+) \| ffmpeg: (?P<theirs>[^|]+) \| "
                  r"(?P<verdict>.+)$")
CONVERTED = re.compile(r"converted [0-9.]+ s, a ([0-9.]+|-), v ([0-9.]+|-), [0-9]+ fr, "
                       r"([0-9]+x[0-9]+|-), [0-9]+ B")


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-v", "error", "-y"] + list(args), check=True)


def git(*args):
    subprocess.run(["git", "-c", "user.name=t", "-c", "user.email=t@t", "-c",
                    "init.defaultBranch=main"] + list(args), check=True, capture_output=True)


def checkout_with_script(folder):
    """A folder holding scripts/compare_media.py and the build's lookup of the same folder, as a
    checkout does."""
    for part in (SCRIPT, LOOKUP):
        os.makedirs(os.path.join(folder, os.path.basename(os.path.dirname(part))), exist_ok=True)
        shutil.copy(part, os.path.join(folder, os.path.basename(os.path.dirname(part))))
    return os.path.join(folder, "scripts", "compare_media.py")


def found_by_build(script, environment):
    """The folder the build's tests take for the checkout that holds script."""
    checkout = os.path.dirname(os.path.dirname(script))
    done = subprocess.run(["cmake", "-DSOURCE=" + checkout, "-P",
                           os.path.join(checkout, "cmake", "SharedMedia.cmake")],
                          capture_output=True, text=True, env=environment, check=True)
    return done.stderr.strip()


class CompareMediaTest(unittest.TestCase):
    def compare(self, files):
        with tempfile.TemporaryDirectory() as work:
            done = subprocess.run([sys.executable, SCRIPT, "--tarvo", TARVO, "--work", work,
                                   "--timeout", "120"] + files,
                                  capture_output=True, text=True, timeout=600)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        rows = {}
        for line in lines[1:-1]:
            match = LINE.match(line)
            self.assertIsNotNone(match, line)
            rows[match.group("name").strip()] = match
        self.assertEqual(sorted(rows), sorted(os.path.basename(f) for f in files))
        summary = lines[-1]
        counts = [int(n) for n in re.findall(r" ([0-9]+)(?:;|$)", summary.split(";", 1)[1])]
        self.assertTrue(summary.startswith("summary: %d files" % len(files)), summary)
        self.assertEqual(sum(counts), len(files), summary)
        return rows, summary

    def test_generated_files_convert_alike_and_a_non_media_file_fails_on_both_sides(self):
        with tempfile.TemporaryDirectory() as media:
            clip = os.path.join(media, "clip.mkv")
            ffmpeg("-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=1", "-f", "lavfi",
                   "-i", "sine=duration=1", "-c:v", "mpeg4", "-c:a", "mp2", clip)
            junk = os.path.join(media, "junk.mp4")
            with open(junk, "wb") as out:
                out.write(bytes(range(256)) * 4)
            rows, summary = self.compare([clip, junk])
        self.assertEqual(rows["clip.mkv"].group("verdict"), "same")
        for side in ("ours", "theirs"):
            found = CONVERTED.search(rows["clip.mkv"].group(side))
            self.assertIsNotNone(found, rows["clip.mkv"].group(side))
            self.assertAlmostEqual(float(found.group(2)), 1.0, delta=0.2)
            self.assertEqual(found.group(3), "160x120")
        self.assertEqual(rows["junk.mp4"].group("verdict"), "both failed")
        self.assertIn("same 1;", summary)
        self.assertIn("both failed 1;", summary)

    def test_without_files_it_and_the_build_take_the_shared_media_beside_the_main_checkout(self):
        with tempfile.TemporaryDirectory() as top:
            # top/main is a repository, top/trees/media a worktree of it, top/plain/copy not
            # under git at all
            main = os.path.join(top, "main")
            checkout_with_script(main)
            git("init", "-q", main)
            git("-C", main, "add", ".")
            git("-C", main, "commit", "-q", "-m", "scripts")
            worktree = os.path.join(top, "trees", "media")
            git("-C", main, "worktree", "add", "-q", "-b", "media", worktree)
            plain = checkout_with_script(os.path.join(top, "plain", "copy"))
            beside_main = os.path.join(top, "shared", "media")
            cases = [
                (os.path.join(main, "scripts", "compare_media.py"), None, beside_main),
                (os.path.join(worktree, "scripts", "compare_media.py"), None, beside_main),
                (plain, None, os.path.join(top, "plain", "shared", "media")),
                (plain, os.path.join(top, "chosen"), os.path.join(top, "chosen")),
            ]
            for script, chosen, expected in cases:
                with self.subTest(script=script, chosen=chosen):
                    environment = dict(os.environ)
                    environment.pop("TARVO_SHARED_MEDIA", None)
                    if chosen:
                        environment["TARVO_SHARED_MEDIA"] = chosen
                    done = subprocess.run([sys.executable, script, "--tarvo", sys.executable],
                                          capture_output=True, text=True, env=environment)
                    self.assertEqual(done.returncode, 2, done.stderr)
                    head, _, named = done.stderr.strip().partition("not found: ")
                    self.assertEqual(head, "compare_media: ")
                    self.assertEqual(os.path.normpath(named), expected)
                    # the C++ tests of the build look in the same place
                    self.assertEqual(found_by_build(script, environment), expected)
            # once the folder is there, a run from the worktree converts what it holds
            os.makedirs(beside_main)
            with open(os.path.join(beside_main, "junk.mp4"), "wb") as out:
                out.write(bytes(range(256)) * 4)
            environment = dict(os.environ)
            environment.pop("TARVO_SHARED_MEDIA", None)
            done = subprocess.run([sys.executable, os.path.join(worktree, "scripts",
                                                                "compare_media.py"),
                                   "--tarvo", TARVO, "--timeout", "120"],
                                  capture_output=True, text=True, env=environment, timeout=600)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertRegex(done.stdout, r"(?m)^junk\.mp4 \| .* \| both failed$")
            self.assertIn("summary: 1 files;", done.stdout)

    @unittest.skipUnless(os.path.isdir(MEDIA), "no shared media")
    def test_a_handful_of_shared_media(self):
        # clean, a video stream of unknown size beside the audio, not media at all
        names = ["gh.exoplayer.flv_sample.flv", "gh.exoplayer.ts_sample_h264_dts_audio.ts",
                 "gh.exoplayer.ts_sample_with_sdt.ts",
                 "gh.exoplayer.mp3_1024_incrementing_bytes.mp3"]
        files = [os.path.join(MEDIA, name) for name in names]
        files = [f for f in files if os.path.isfile(f)]
        if not files:
            self.skipTest("the chosen files are not in the shared media")
        rows, _ = self.compare(files)
        for name, row in rows.items():
            if "incrementing_bytes" in name:
                self.assertEqual(row.group("verdict"), "both failed")
            else:
                self.assertEqual(row.group("verdict"), "same", row.group(0))


if __name__ == "__main__":
    unittest.main()
