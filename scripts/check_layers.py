#!/usr/bin/env python3
"""Checks that the source folders keep their layers.

Fails when
  - Qt is included outside platform/ (directly, or through a header of another folder),
  - a folder includes one of a higher layer,
  - tasks/ or cli/ reach an FFmpeg header through their includes, or include an engine header
    other than the engine's interface,
  - a folder with sources belongs to no layer.
Tests, benchmarks, tools and fuzz targets may include anything.

Usage: check_layers.py [ROOT]   (default: the repository this script lies in)
"""

import os
import re
import sys

# Top to bottom; a folder may include its own level and every level below it.
LEVELS = [
    ["app"],
    ["tasks", "media", "i18n", "model"],
    ["Controls"],
    ["platform"],
    ["engine"],
    ["core"],
]
# The command line sits over the model and the engine, beside the application: no Qt, no toolkit.
CLI_MAY_INCLUDE = {"cli", "tasks", "media", "i18n", "model", "engine", "core"}
EXEMPT = {"tests", "bench", "tools", "fuzz"}
QT_FOLDER = "platform"
# The only engine header that tasks/ and cli/ may include.
ENGINE_INTERFACE = "engine/Engine.h"
ENGINE_USERS = {"tasks", "cli"}

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
QT_HEADER = re.compile(r"^(Qt\w*(/|$)|Q[A-Z]\w*$)")
FFMPEG_HEADER = re.compile(r"^(libav(codec|format|util|filter|device)|libsw(scale|resample)|libpostproc)/")


def allowed_targets():
    allowed = {}
    for index, level in enumerate(LEVELS):
        below = {folder for lower in LEVELS[index:] for folder in lower}
        for folder in level:
            allowed[folder] = below
    allowed["cli"] = CLI_MAY_INCLUDE
    return allowed


ALLOWED = allowed_targets()


def skipped_dir(parent, name):
    # Hidden folders and build folders (generated sources) are not part of the layers.
    return name.startswith(".") or os.path.isfile(os.path.join(parent, name, "CMakeCache.txt"))


def source_files(root):
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not skipped_dir(top, d))
        if os.path.relpath(top, root).split(os.sep)[0] in EXEMPT:
            dirs[:] = []
            continue
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(top, name), root)


def top_folder(path):
    parts = path.split(os.sep)
    return parts[0] if len(parts) > 1 else ""


class IncludeGraph:
    """The includes of each file: project files resolved to repository paths, others kept by name."""

    def __init__(self, root):
        self.root = root
        self.cache = {}

    def includes(self, path):
        if path not in self.cache:
            self.cache[path] = list(self._read(path))
        return self.cache[path]

    def _read(self, path):
        try:
            with open(os.path.join(self.root, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            return
        for kind, name in INCLUDE.findall(text):
            resolved = self._resolve(path, name) if kind == '"' else None
            yield (resolved, None) if resolved else (None, name)

    def _resolve(self, path, name):
        # The repository root is on every include path; a bare name is looked up beside the file.
        for candidate in (name, os.path.join(os.path.dirname(path), name)):
            candidate = os.path.normpath(candidate)
            if os.path.isfile(os.path.join(self.root, candidate)):
                return candidate
        return None

    def reach(self, start, wanted):
        """The first outside header matching wanted reached from start, with the chain of files."""
        seen = {start}
        stack = [(start, [start])]
        while stack:
            path, chain = stack.pop()
            for resolved, name in self.includes(path):
                if name is not None and wanted.match(name):
                    return name, chain
                if resolved and resolved not in seen:
                    seen.add(resolved)
                    stack.append((resolved, chain + [resolved]))
        return None


def via(chain):
    return "" if len(chain) < 2 else " via " + " -> ".join(chain[1:])


def check(root):
    graph = IncludeGraph(root)
    problems = []
    count = 0
    for path in source_files(root):
        count += 1
        folder = top_folder(path)
        if folder not in ALLOWED:
            problems.append(f"{path}: folder '{folder or '.'}' belongs to no layer")
            continue
        for resolved, name in graph.includes(path):
            target = top_folder(resolved) if resolved else None
            if target and target not in EXEMPT and target not in ALLOWED[folder]:
                problems.append(f"{path}: {folder}/ must not include {resolved} (a higher layer)")
            if target in EXEMPT:
                problems.append(f"{path}: must not include {resolved} from {target}/")
            if folder in ENGINE_USERS and target == "engine" and resolved != ENGINE_INTERFACE:
                problems.append(f"{path}: {folder}/ includes {resolved}; use {ENGINE_INTERFACE}")
        if folder != QT_FOLDER:
            found = graph.reach(path, QT_HEADER)
            if found:
                problems.append(f"{path}: includes Qt <{found[0]}>{via(found[1])}")
        if folder in ENGINE_USERS:
            found = graph.reach(path, FFMPEG_HEADER)
            if found:
                problems.append(f"{path}: reaches FFmpeg header <{found[0]}>{via(found[1])}")
    return count, problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    count, problems = check(os.path.abspath(root))
    for problem in problems:
        print("layers:", problem)
    if problems:
        print(f"layers: {len(problems)} problem(s) in {count} files")
        return 1
    print(f"layers: ok ({count} files)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
