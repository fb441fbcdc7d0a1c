#!/usr/bin/env python3
"""scripts/check_includes.py on small trees: it passes includes that point down the
layers and names the file, line and layers of every one that does not."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_includes.py"

# A tree in which every include points down: app over the middle of the GUI over gui over
# drawing and language over the core, files beside each other by a plain name, the tools on
# what they share and on their layer. A file's layer is its folder.
CLEAN = {
    "src/base/Errors.h": "",
    "src/model/Network.h": '#include "base/Errors.h"\n',
    "src/model/Network.cpp": '#include "Network.h"\n#include <vector>\n',
    "src/plan/CableSchedule.h": '#include "model/Network.h"\n',
    "src/files/ProjectFile.h": '#include "model/Network.h"\n#include "plan/CableSchedule.h"\n',
    "src/gui/Screenshot.h": '#include "files/ProjectFile.h"\n#include "gui/Locale.h"\n',
    "src/update/UpdateCheck.h": '#include "files/ProjectFile.h"\n#include "UpdateSettings.h"\n',
    "src/updategui/Dlg_Update.h": '#include "update/UpdateCheck.h"\n#include "gui/Locale.h"\n',
    "src/drawing/TileDrawing.h": '#include "model/Network.h"\n',
    "src/language/Language.h": '#include "base/Errors.h"\n',
    "src/gui/Locale.h": '#include "update/UpdateCheck.h"\n#include "drawing/TileDrawing.h"\n'
    '#include "language/Language.h"\n',
    "src/dialogs/DLG_Leitung.h": '#include "gui/Locale.h"\n',
    "src/report/Report.h": '#include "files/ProjectFile.h"\n#include "drawing/TileDrawing.h"\n',
    "src/app/F_Main.h": '#include "dialogs/DLG_Leitung.h"\n#include "updategui/Dlg_Update.h"\n'
    '#include "gui/Screenshot.h"\n#include "report/Report.h"\n',
    "tools/common/StopRecorder.h": '#include "files/ProjectFile.h"\n',
    "tools/z9k-check/main.cpp": '#include "StopRecorder.h"\n#include "files/ProjectFile.h"\n',
    "tools/z9k-report/main.cpp": '#include "report/Report.h"\n#include "StopRecorder.h"\n',
    "tools/z9k-drawings/main.cpp": '#include "drawing/TileDrawing.h"\n',
    "src/app/CheckResults.h": '#include "dialogs/DLG_Leitung.h"\n',
    "src/app/F_Main_Commands.cpp": '#include "app/F_Main.h"\n',
    "tools/z9k-manual-pictures/main.cpp": '#include "app/F_Main.h"\n',
}


def run(tree):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in tree.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text, encoding="utf-8")
        result = subprocess.run(
            [sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True, check=False
        )
        return result.returncode, result.stdout + result.stderr


class CheckIncludes(unittest.TestCase):
    def test_a_tree_whose_includes_point_down_passes(self):
        status, output = run(CLEAN)
        self.assertEqual(status, 0, output)

    def test_every_upward_include_is_named_with_file_and_line(self):
        cases = [
            # file, added line, the layers named
            ("src/base/Errors.h", '#include "model/Network.h"', "base (core) includes model"),
            ("src/model/Network.cpp", '#include "files/ProjectFile.h"', "model (core) includes files"),
            ("src/files/ProjectFile.h", '#include "update/UpdateCheck.h"', "files (core) includes update"),
            ("src/update/UpdateCheck.h", '#include "updategui/Dlg_Update.h"',
             "update (core) includes updategui (GUI)"),
            ("src/files/ProjectFile.h", '#include "gui/Screenshot.h"',
             "files (core) includes gui (GUI)"),
            ("src/model/Network.h", '#include "plan/CableSchedule.h"', "model (core) includes plan"),
            ("src/plan/CableSchedule.h", '#include "files/ProjectFile.h"',
             "plan (core) includes files"),
            ("src/language/Language.h", '#include "gui/Locale.h"', "language (GUI) includes gui"),
            ("src/drawing/TileDrawing.h", '#include "language/Language.h"',
             "drawing (GUI) includes language"),
            ("src/model/Network.h", '#include "language/Language.h"',
             "model (core) includes language (GUI)"),
            ("src/model/Network.h", '#include "gui/Locale.h"', "model (core) includes gui (GUI)"),
            ("src/gui/Locale.h", '#include "dialogs/DLG_Leitung.h"', "gui (GUI) includes dialogs"),
            ("src/gui/Locale.h", '#include "updategui/Dlg_Update.h"', "gui (GUI) includes updategui"),
            ("src/gui/Locale.h", '#include "app/F_Main.h"', "gui (GUI) includes app"),
            ("src/dialogs/DLG_Leitung.h", '#include "app/F_Main.h"', "dialogs (GUI) includes app"),
            ("src/updategui/Dlg_Update.h", '#include "app/F_Main.h"', "updategui (GUI) includes app"),
            ("src/updategui/Dlg_Update.h", '#include "dialogs/DLG_Leitung.h"',
             "updategui (GUI) includes dialogs"),
            ("tools/z9k-check/main.cpp", '#include "gui/Locale.h"', "core tools (core) includes gui"),
            ("tools/z9k-check/main.cpp", '#include "report/Report.h"',
             "core tools (core) includes report (GUI)"),
            ("src/report/Report.h", '#include "gui/Locale.h"', "report (GUI) includes gui"),
            ("src/report/Report.h", '#include "dialogs/DLG_Leitung.h"', "report (GUI) includes dialogs"),
            ("src/gui/Locale.h", '#include "report/Report.h"', "gui (GUI) includes report"),
            ("src/model/Network.h", '#include "report/Report.h"', "model (core) includes report"),
            ("src/model/Network.h", '#include "drawing/TileDrawing.h"',
             "model (core) includes drawing (GUI)"),
            ("src/drawing/TileDrawing.h", '#include "gui/Locale.h"', "drawing (GUI) includes gui"),
            ("src/drawing/TileDrawing.h", '#include "report/Report.h"',
             "drawing (GUI) includes report"),
            # what the tools share is found beside them and belongs to the core tools
            ("src/model/Network.h", '#include "StopRecorder.h"', "model (core) includes core tools"),
            ("tools/common/StopRecorder.h", '#include "gui/Locale.h"',
             "core tools (core) includes gui (GUI)"),
            ("tools/common/StopRecorder.h", '#include "report/Report.h"',
             "core tools (core) includes report (GUI)"),
            ("tools/z9k-drawings/main.cpp", '#include "gui/Locale.h"', "drawings tool (GUI) includes gui"),
            ("tools/z9k-drawings/main.cpp", '#include "report/Report.h"',
             "drawings tool (GUI) includes report"),
        ]
        for name, line, layers in cases:
            with self.subTest(file=name, include=line):
                tree = dict(CLEAN)
                tree[name] = tree[name] + "\n" + line + "\n"
                expected_line = len(tree[name].splitlines())
                status, output = run(tree)
                self.assertEqual(status, 1, output)
                self.assertIn(f"{name}:{expected_line}: {line}", output)
                self.assertIn(layers, output)
                self.assertIn("1 include(s) cross a layer upwards", output)

    def test_a_part_of_the_main_window_that_includes_its_header_is_named(self):
        tree = dict(CLEAN)
        tree["src/app/CheckResults.cpp"] = '#include "app/CheckResults.h"\n#include "app/F_Main.h"\n'
        status, output = run(tree)
        self.assertEqual(status, 1, output)
        self.assertIn('src/app/CheckResults.cpp:2: #include "app/F_Main.h"', output)
        self.assertIn("1 part(s) of the main window include its header", output)
        self.assertNotIn("cross a layer", output)

    def test_an_include_beside_the_file_is_resolved_there(self):
        tree = dict(CLEAN)
        tree["src/model/Check.cpp"] = '#include "Screenshot.h"\n'  # a model file, no such file beside it
        tree["src/files/Reader.cpp"] = '#include "../gui/Screenshot.h"\n'  # files (core) -> gui (GUI)
        status, output = run(tree)
        self.assertEqual(status, 1, output)
        self.assertIn("src/files/Reader.cpp:1:", output)
        self.assertNotIn("src/model/Check.cpp", output)


if __name__ == "__main__":
    unittest.main()
