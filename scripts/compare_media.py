#!/usr/bin/env python3
"""Converts media files with the Mobile profile through tarvo-convert and through the ffmpeg tool
with the same option string, and prints one line per file with both outcomes, the durations
(container, audio, video), frame counts, picture sizes and file sizes of both outputs, and a
summary.

    compare_media.py [--tarvo PATH] [--work DIR] [--timeout S] [FILE or FOLDER ...]

Without files it takes every file of $TARVO_SHARED_MEDIA or, when that is not set, of
shared/media beside the repository (beside its main checkout, also when run from a worktree of
it). The exit status is 0 when the comparison ran, whatever it found; 2 when it could not run.
"""

import argparse
import json
import os
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_TARVO = os.path.join(ROOT, "build", "TarvoVideoConverter", "tarvo-convert")

# Two outputs agree when their lengths differ by less than this (seconds, or this share of the
# length, whichever is larger) and their frame counts by at most one.
SECONDS_APART = 0.1
SHARE_APART = 0.02


# tarvo-convert keeps its settings and its list of converted files here, not in the user's
# folders: set by compare().
ENVIRONMENT = dict(os.environ)


def main_checkout():
    """The repository's main checkout: this one, or the one whose worktree this is."""
    try:
        common = subprocess.run(["git", "-C", ROOT, "rev-parse", "--path-format=absolute",
                                 "--git-common-dir"], capture_output=True, text=True,
                                check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return ROOT
    return os.path.dirname(common) if os.path.basename(common) == ".git" else ROOT


def default_media():
    return os.environ.get("TARVO_SHARED_MEDIA") or os.path.join(
        os.path.dirname(main_checkout()), "shared", "media")


def run(argv, timeout):
    try:
        done = subprocess.run(argv, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              errors="replace", timeout=timeout, env=ENVIRONMENT)
        return done.returncode, done.stdout, done.stderr
    except subprocess.TimeoutExpired:
        return None, "", "timed out after %d s" % timeout


def media_files(paths):
    for path in paths:
        if os.path.isdir(path):
            for name in sorted(os.listdir(path)):
                full = os.path.join(path, name)
                if os.path.isfile(full) and not name.endswith(".md"):
                    yield full
        else:
            yield path


def dry_run(tarvo, source, folder, timeout):
    """The option string tarvo-convert would use for a file, or None."""
    code, out, _ = run([tarvo, "--dry-run", "--out", folder, source], timeout)
    lines = out.splitlines()
    if code != 0 or len(lines) < 2:
        return None
    return lines[1]


def default_options(tarvo, work, timeout):
    """The Mobile option string, from a dry run on a generated clip."""
    clip = os.path.join(work, "clip.mp4")
    run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=64x48:duration=0.2",
         "-f", "lavfi", "-i", "sine=duration=0.2", "-c:v", "libx264", "-c:a", "aac", clip], timeout)
    options = dry_run(tarvo, clip, work, timeout)
    if not options:
        sys.exit("compare_media: %s --dry-run gives no option string" % tarvo)
    return options


def probe(path):
    """Container, audio and video duration, video frames, picture size and file size of a file,
    or None."""
    if not os.path.isfile(path) or os.path.getsize(path) == 0:
        return None
    code, out, _ = run(["ffprobe", "-v", "error", "-count_packets", "-show_entries",
                        "format=duration,size:stream=codec_type,duration,nb_read_packets,width,height",
                        "-of", "json", path], 120)
    if code != 0:
        return None
    info = json.loads(out)

    def number(text):
        try:
            return float(text)
        except (TypeError, ValueError):
            return None

    result = {"container": number(info.get("format", {}).get("duration")),
              "size": int(info.get("format", {}).get("size", 0)),
              "audio": None, "video": None, "frames": 0, "picture": "-"}
    for stream in info.get("streams", []):
        kind = stream.get("codec_type")
        if kind in ("audio", "video") and result[kind] is None:
            result[kind] = number(stream.get("duration"))
            if kind == "video":
                result["frames"] = int(stream.get("nb_read_packets", 0))
                result["picture"] = "%sx%s" % (stream.get("width"), stream.get("height"))
    return result


def convert_ours(tarvo, source, folder, timeout):
    """Whether tarvo-convert converted the file (it may still warn, for instance about a
    thumbnail), the output's path, and the reason when it did not."""
    code, out, err = run([tarvo, "--out", folder, "--overwrite", "--progress", "plain", source],
                         timeout)
    for line in out.splitlines():
        head, found, path = line.partition(": converted to ")
        if found:
            return True, path, ""
    reason = (err.strip().splitlines() or ["exit %s" % code])[-1]
    return False, None, reason.replace("tarvo-convert: ", "")


def convert_ffmpeg(source, output, options, timeout):
    code, _, err = run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", source]
                       + shlex.split(options) + [output], timeout)
    if code == 0:
        return True, ""
    lines = [line for line in err.strip().splitlines() if line]
    return False, lines[-1] if lines else "exit %s" % code


def seconds(value):
    return "-" if value is None else "%.3f" % value


def describe(ok, facts, reason):
    if not ok:
        return "failed (%s)" % reason[:70]
    if not facts:
        return "converted, unreadable output"
    return "converted %s s, a %s, v %s, %d fr, %s, %d B" % (
        seconds(facts["container"]), seconds(facts["audio"]), seconds(facts["video"]),
        facts["frames"], facts["picture"], facts["size"])


def near(a, b):
    if a is None or b is None:
        return a is None and b is None
    return abs(a - b) <= max(SECONDS_APART, SHARE_APART * max(a, b))


def differences(ours, theirs):
    """What differs between two outputs that both converted."""
    if not ours or not theirs:
        return ["output unreadable"]
    found = [name for name in ("container", "audio", "video") if not near(ours[name], theirs[name])]
    if abs(ours["frames"] - theirs["frames"]) > 1:
        found.append("frames")
    if ours["picture"] != theirs["picture"]:
        found.append("picture")
    return found


def compare(tarvo, sources, work, timeout):
    ENVIRONMENT["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    options = default_options(tarvo, work, timeout)
    print("options: %s" % options.strip())
    ours_folder = os.path.join(work, "ours")
    theirs_folder = os.path.join(work, "ffmpeg")
    os.makedirs(ours_folder, exist_ok=True)
    os.makedirs(theirs_folder, exist_ok=True)
    tally = {"same": 0, "differ": 0, "both failed": 0, "only ours failed": 0,
             "only ffmpeg failed": 0}
    for index, source in enumerate(sources):
        name = os.path.basename(source)
        own = dry_run(tarvo, source, ours_folder, timeout)
        ours_ok, ours_path, ours_reason = convert_ours(tarvo, source, ours_folder, timeout)
        theirs_path = os.path.join(theirs_folder, "%d.mp4" % index)
        theirs_ok, theirs_reason = convert_ffmpeg(source, theirs_path,
                                                  own or options, timeout)
        ours = probe(ours_path) if ours_ok else None
        theirs = probe(theirs_path) if theirs_ok else None
        if ours_ok and theirs_ok:
            found = differences(ours, theirs)
            verdict = "differ: " + ", ".join(found) if found else "same"
            tally["differ" if found else "same"] += 1
        elif ours_ok:
            verdict = "only ffmpeg failed"
        elif theirs_ok:
            verdict = "only ours failed"
        else:
            verdict = "both failed"
        if not (ours_ok and theirs_ok):
            tally[verdict] += 1
        # the reasons name the file by its name alone, so that the reason itself fits
        folder = os.path.dirname(source) + os.sep
        ours_reason = ours_reason.replace(folder, "")
        theirs_reason = theirs_reason.replace(folder, "")
        print("%s | ours: %s | ffmpeg: %s | %s" % (name, describe(ours_ok, ours, ours_reason),
                                                   describe(theirs_ok, theirs, theirs_reason),
                                                   verdict))
        sys.stdout.flush()
    print("summary: %d files; %s" % (len(sources),
                                     "; ".join("%s %d" % item for item in tally.items())))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("paths", nargs="*")
    parser.add_argument("--tarvo", default=DEFAULT_TARVO, help="the tarvo-convert to run")
    parser.add_argument("--work", help="folder for the outputs (default: a temporary one)")
    parser.add_argument("--timeout", type=int, default=300, help="seconds per conversion")
    args = parser.parse_args()
    args.paths = args.paths or [default_media()]
    if not os.access(args.tarvo, os.X_OK):
        sys.stderr.write("compare_media: no tarvo-convert at %s\n" % args.tarvo)
        return 2
    missing = [path for path in args.paths if not os.path.exists(path)]
    if missing:
        sys.stderr.write("compare_media: not found: %s\n" % ", ".join(missing))
        return 2
    sources = list(media_files(args.paths))
    if args.work:
        os.makedirs(args.work, exist_ok=True)
        compare(args.tarvo, sources, args.work, args.timeout)
    else:
        with tempfile.TemporaryDirectory(prefix="tarvo-compare-") as work:
            compare(args.tarvo, sources, work, args.timeout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
