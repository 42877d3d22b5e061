#!/usr/bin/env python3
"""scripts/check-layers against a tiny tree: clean, then one planted use
against the order at a time. Each plant must fail the check and be named."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKOUT = pathlib.Path(__file__).resolve().parents[2]
CHECK = CHECKOUT / "scripts" / "check-layers"

ORDER = """# Architecture

```layers
platform
platform/draw
common
link
lang
shell
warnings logs     # one floor
dryer
loader: platform common
```
"""

# A tree that follows the order, using each kind of allowed include once.
CLEAN = {
    "src/platform/clock.h": "",
    "src/platform/draw/canvas.h": '#include "platform/clock.h"\n',
    "src/common/crc.h": '#include "platform/clock.h"\n',
    "src/link/frame.h": '#include "common/crc.h"\n#include "platform/draw/canvas.h"\n',
    "src/lang/strings.h": '#include "link/frame.h"\n',
    "src/shell/plug_ins.h": '#include "lang/strings.h"\n#include <vector>\n',
    "src/warnings/tables.cpp": '#include "shell/plug_ins.h"\n#include "tables.h"\n',
    "src/warnings/tables.h": "",
    "src/logs/graph.cpp": '#include "shell/plug_ins.h"\n',
    "src/dryer/main.cpp": '#include "warnings/tables.h"\n#include "logs/graph.cpp"\n',
    "src/loader/scan.cpp": '#include "common/crc.h"\n',
    "src/lang/CMakeLists.txt": "add_library(lang strings.cpp)\n"
                               "target_link_libraries(lang PUBLIC link common)  # not shell\n",
    "src/link/CMakeLists.txt": "add_library(link frame.cpp)\n",
    "src/common/CMakeLists.txt": "add_library(common crc.cpp)\n",
    "src/shell/CMakeLists.txt": "add_library(shell plug_ins.cpp)\n",
    "tests/lang/lang_fixture.h": '#include "lang/strings.h"\n#include "gtest/gtest.h"\n',
    "tests/warnings/tables_test.cpp": '#include "lang/lang_fixture.h"\n#include "warnings/tables.h"\n',
    "tests/lang/CMakeLists.txt": "panel_add_test(lang_tests SOURCES a.cpp LIBS lang link LABELS threads)\n",
    "tests/tools/sim_test.cpp": '#include "sim/node.h"\n#include "shell/plug_ins.h"\n',
    "tools/sim/node.h": '#include "link/frame.h"\n',
    "bench/link/frame_bench.cpp": '#include "link/frame.h"\n',
}

# name, file, content, words the failure report must contain
PLANTS = [
    ("upward include in src", "src/platform/draw/up.cpp", '#include "link/frame.h"\n',
     "src/platform/draw/up.cpp:1"),
    ("include between floor-mates", "src/logs/peek.cpp", '\n#include "warnings/tables.h"\n',
     "src/logs/peek.cpp:2"),
    ("layer set apart uses one it does not list", "src/loader/ui.cpp",
     '#include "lang/strings.h"\n', "src/loader/ui.cpp:1"),
    ("relative include that climbs", "src/common/sneak.cpp", '#include "../shell/plug_ins.h"\n',
     "src/common/sneak.cpp:1"),
    ("test includes above its layer", "tests/link/frame_test.cpp", '#include "lang/strings.h"\n',
     "tests/link/frame_test.cpp:1"),
    ("test uses a higher layer's fixture", "tests/common/crc_test.cpp",
     '#include "lang/lang_fixture.h"\n', "tests/common/crc_test.cpp:1"),
    ("program code includes a tool", "src/dryer/sim.cpp", '#include "sim/node.h"\n',
     "src/dryer/sim.cpp:1"),
    ("folder without a floor", "src/extras/thing.cpp", "", "src/extras"),
    ("library links upward", "src/link/CMakeLists.txt",
     "add_library(link frame.cpp)\ntarget_link_libraries(link PUBLIC shell)\n",
     "src/link/CMakeLists.txt:2"),
    ("test links above its layer", "tests/link/CMakeLists.txt",
     "panel_add_test(link_tests SOURCES a.cpp LIBS link lang)\n", "tests/link/CMakeLists.txt:1"),
]


def check(root):
    return subprocess.run([sys.executable, str(CHECK), "--root", str(root)],
                          capture_output=True, text=True, timeout=60)


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="check_layers_"))
        self.addCleanup(shutil.rmtree, self.root)
        self.write("docs/ARCHITECTURE.md", ORDER)
        for name, text in CLEAN.items():
            self.write(name, text)

    def write(self, name, text):
        path = self.root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)

    def test_a_tree_that_follows_the_order_passes(self):
        result = check(self.root)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_planted_use_against_the_order_fails(self):
        for name, path, text, where in PLANTS:
            with self.subTest(name):
                original = self.root / path
                saved = original.read_text() if original.exists() else None
                self.write(path, text)
                try:
                    result = check(self.root)
                finally:
                    if saved is None:
                        original.unlink()
                    else:
                        original.write_text(saved)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(where, result.stderr)
                self.assertIn("check-layers: 1 use(s)", result.stderr)
        result = check(self.root)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_the_checkout_follows_its_order(self):
        result = check(CHECKOUT)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
