#!/usr/bin/env python3
"""Runs scripts/compare_media.py on generated files and on a handful of ../shared/media: one line
per file with both outcomes, and a summary that adds up."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "compare_media.py")
TARVO = os.environ.get("TARVO_CONVERT", "")
MEDIA = os.environ.get("TARVO_SHARED_MEDIA", "")

LINE = re.compile(r"^(?P<name>[^|]+) \| ours: (?P<ours>[^|]+) \| ffmpeg: (?P<theirs>[^|]+) \| "
                  r"(?P<verdict>.+)$")
CONVERTED = re.compile(r"converted [0-9.]+ s, a ([0-9.]+|-), v ([0-9.]+|-), [0-9]+ fr, [0-9]+ B")


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-v", "error", "-y"] + list(args), check=True)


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
        self.assertEqual(rows["junk.mp4"].group("verdict"), "both failed")
        self.assertIn("same 1;", summary)
        self.assertIn("both failed 1;", summary)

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
