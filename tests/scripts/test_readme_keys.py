#!/usr/bin/env python3
"""The README's keys of the grid say what the English manual says: both count rows,
columns and slots from 1, so the same row reads the same in both."""

import html
import pathlib
import re
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]

# The grid's keys whose rows the README and the manual share word for word (Tab differs
# on purpose: the README names everything Tab reaches in the main window).
SHARED_KEYS = ["arrow keys", "1 to 6", "Delete", "Enter, Space"]


def readme_rows():
    rows = {}
    for line in (ROOT / "README.md").read_text(encoding="utf-8").splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if line.startswith("|") and len(cells) == 2:
            rows[cells[0]] = cells[1]
    return rows


def manual_rows():
    text = (ROOT / "manual" / "en" / "keyboard.html").read_text(encoding="utf-8")
    rows = {}
    for match in re.finditer(r"<tr><td>(.*?)</td><td>(.*?)</td></tr>", text):
        key, what = (html.unescape(re.sub(r"<[^>]+>", "", m)) for m in match.groups())
        rows[key] = what
    return rows


class ReadmeKeys(unittest.TestCase):
    def test_grid_keys_read_as_in_the_manual(self):
        readme, manual = readme_rows(), manual_rows()
        for key in SHARED_KEYS:
            with self.subTest(key=key):
                self.assertIn(key, readme)
                self.assertIn(key, manual)
                self.assertEqual(readme[key], manual[key])

    def test_the_slot_lies_right_of_the_last_column(self):
        # Nine columns, counted from 1: the slot lies right of column 9.
        self.assertIn("right of column 9", readme_rows()["arrow keys"])


if __name__ == "__main__":
    sys.exit(unittest.main())
