#!/usr/bin/env python3
"""Runs scripts/check-layers.sh on small trees: a clean one passes, each violation fails with its reason."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.sh")

# A tree that keeps every rule: each layer includes the one below it, the command line uses the
# engine's interface, platform/ keeps Qt to itself.
CLEAN_TREE = {
    "core/Text.h": "#pragma once\n#include <string>\n",
    "engine/Engine.h": '#pragma once\n#include "core/Text.h"\n',
    "engine/binding/Api.h": "#pragma once\n#include <libavformat/avformat.h>\n",
    "engine/Engine.cpp": '#include "engine/Engine.h"\n#include "engine/binding/Api.h"\n',
    "platform/Window.h": "#pragma once\n#include <string>\n",
    "platform/Window.cpp": '#include "Window.h"\n#include <QWindow>\n#include <QtCore/QString>\n',
    "Controls/DDUI/Form.h": '#pragma once\n#include "platform/Window.h"\n#include "Image.h"\n',
    "Controls/DDUI/Image.h": '#pragma once\n#include "core/Text.h"\n',
    "model/Config.h": '#pragma once\n#include "core/Text.h"\n',
    "tasks/Converter.h": '#pragma once\n#include "engine/Engine.h"\n#include "model/Config.h"\n',
    "app/main.cpp": '#include "Controls/DDUI/Form.h"\n#include "tasks/Converter.h"\n',
    "cli/main.cpp": '#include "tasks/Converter.h"\n#include <queue>\n',
    "tests/app/WindowTest.cpp": '#include <QApplication>\n#include "app/main.cpp"\n#include "engine/binding/Api.h"\n',
    "resources/readme.txt": '#include "app/main.cpp"\n',
}

# name, files added to the clean tree, the reason the check must give.
VIOLATIONS = [
    ("Qt in the toolkit", {"Controls/DDUI/Qt.cpp": "#include <QImage>\n"},
     "Controls/DDUI/Qt.cpp: includes Qt <QImage>"),
    ("Qt module header in the engine", {"engine/Q.cpp": "#include <QtGui/QImage>\n"},
     "engine/Q.cpp: includes Qt <QtGui/QImage>"),
    ("Qt through a platform header", {"platform/Window.h": "#pragma once\n#include <QWindow>\n"},
     "Controls/DDUI/Form.h: includes Qt <QWindow> via platform/Window.h"),
    ("Qt through a header found beside the file",
     {"Controls/DDUI/Image.h": "#pragma once\n#include <QPixmap>\n"},
     "Controls/DDUI/Form.h: includes Qt <QPixmap> via Controls/DDUI/Image.h"),
    ("core includes the engine", {"core/Bad.cpp": '#include "engine/Engine.h"\n'},
     "core/Bad.cpp: core/ must not include engine/Engine.h"),
    ("engine includes the platform", {"engine/Bad.cpp": '#include "platform/Window.h"\n'},
     "engine/Bad.cpp: engine/ must not include platform/Window.h"),
    ("the toolkit includes the model", {"Controls/DDUI/Bad.cpp": '#include "model/Config.h"\n'},
     "Controls/DDUI/Bad.cpp: Controls/ must not include model/Config.h"),
    ("the model includes the application", {"model/Bad.cpp": '#include "app/main.cpp"\n'},
     "model/Bad.cpp: model/ must not include app/main.cpp"),
    ("the command line includes the application", {"cli/Bad.cpp": '#include "app/main.cpp"\n'},
     "cli/Bad.cpp: cli/ must not include app/main.cpp"),
    ("the command line includes the toolkit", {"cli/Bad.cpp": '#include "Controls/DDUI/Image.h"\n'},
     "cli/Bad.cpp: cli/ must not include Controls/DDUI/Image.h"),
    ("the application includes the command line", {"app/Bad.cpp": '#include "cli/main.cpp"\n'},
     "app/Bad.cpp: app/ must not include cli/main.cpp"),
    ("a product file includes a test", {"tasks/Bad.cpp": '#include "tests/app/WindowTest.cpp"\n'},
     "tasks/Bad.cpp: must not include tests/app/WindowTest.cpp from tests/"),
    ("tasks include FFmpeg directly", {"tasks/Bad.cpp": "#include <libavcodec/avcodec.h>\n"},
     "tasks/Bad.cpp: reaches FFmpeg header <libavcodec/avcodec.h>"),
    ("the engine interface leaks FFmpeg",
     {"engine/Engine.h": '#pragma once\n#include "engine/binding/Api.h"\n'},
     "cli/main.cpp: reaches FFmpeg header <libavformat/avformat.h> via tasks/Converter.h -> "
     "engine/Engine.h -> engine/binding/Api.h"),
    ("tasks include an engine internal", {"tasks/Bad.cpp": '#include "engine/binding/Api.h"\n'},
     "tasks/Bad.cpp: tasks/ includes engine/binding/Api.h; use engine/Engine.h"),
    ("sources outside every layer", {"news/Feed.cpp": "#include <string>\n"},
     "news/Feed.cpp: folder 'news' belongs to no layer"),
]


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        result = subprocess.run(["bash", SCRIPT, root], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


class CheckLayersTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, output = run_check(CLEAN_TREE)
        self.assertEqual(code, 0, output)
        self.assertIn("layers: ok (12 files)", output)

    def test_each_violation_fails_with_its_reason(self):
        for name, extra, reason in VIOLATIONS:
            with self.subTest(name):
                code, output = run_check({**CLEAN_TREE, **extra})
                self.assertEqual(code, 1, output)
                self.assertIn("layers: " + reason, output)

    def test_a_violation_in_an_exempt_folder_is_ignored(self):
        code, output = run_check({**CLEAN_TREE, "bench/Bad.cpp": '#include <QImage>\n#include "cli/main.cpp"\n'})
        self.assertEqual(code, 0, output)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
