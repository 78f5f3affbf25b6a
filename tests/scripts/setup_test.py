#!/usr/bin/env python3
"""scripts/setup.sh on a machine it has set up already: every package it names is found installed,
so it neither asks for nor fetches anything (apt-get and sudo are replaced by ones that refuse)."""

import os
import subprocess
import tempfile
import unittest

SETUP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "setup.sh")


class SetupTest(unittest.TestCase):
    def test_a_second_run_finds_every_package_and_installs_nothing(self):
        with tempfile.TemporaryDirectory() as tools:
            calls = os.path.join(tools, "calls")
            for tool in ("apt-get", "sudo"):
                path = os.path.join(tools, tool)
                with open(path, "w") as out:
                    out.write('#!/bin/sh\necho "%s $*" >> "%s"\nexit 1\n' % (tool, calls))
                os.chmod(path, 0o755)
            environment = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"])
            done = subprocess.run(["bash", SETUP], capture_output=True, text=True, env=environment)
            called = open(calls).read() if os.path.exists(calls) else ""
        self.assertEqual(called, "", done.stdout)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.strip(), "setup: all packages present")


if __name__ == "__main__":
    unittest.main()
