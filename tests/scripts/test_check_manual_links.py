#!/usr/bin/env python3
"""scripts/check_manual_links.py on a small manual: it passes a manual whose links and
pictures all resolve, and names the page, line and reference of each broken one."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_manual_links.py"

PICTURE = b"\x89PNG\r\n\x1a\n"  # the checker looks for the file, not into it


def page(body):
    return (
        '<!DOCTYPE html>\n<html lang="en">\n<head><meta charset="utf-8"><title>t</title>\n'
        '<link rel="stylesheet" href="../manual.css"></head>\n<body>\n' + body + "\n</body>\n</html>\n"
    )


# Two languages, a style sheet, pictures, links between pages and to anchors of this
# and other pages, a link to the other language and one to the web.
CLEAN = {
    "manual.css": "body { margin: 0; }\n",
    "en/index.html": page(
        '<h1 id="top">Manual</h1>\n'
        '<a href="check.html">check</a> <a href="check.html#limits">limits</a>\n'
        '<a href="#top">top</a> <a href="../de/index.html">Deutsch</a>\n'
        '<a href="https://www.example.com/">web</a>\n'
        '<img src="pictures/main-window.png" alt="main window">'
    ),
    "en/check.html": page('<h2 id="limits">Limits</h2>\n<a name="old">old</a>\n'
                          '<a href="index.html#top">back</a>'),
    "en/pictures/main-window.png": PICTURE,
    "de/index.html": page('<h1 id="top">Handbuch</h1>\n<a href="../en/check.html#old">alt</a>\n'
                          '<img src="pictures/main-window.png" alt="Hauptfenster">'),
    "de/pictures/main-window.png": PICTURE,
}

# Each broken manual: the clean one with one change, and the problems it must report.
BROKEN = [
    ("a missing page", {"en/index.html": CLEAN["en/index.html"].replace(
        'href="check.html">', 'href="cheque.html">')},
     'en/index.html:7: link "cheque.html": no such file'),
    ("a missing anchor on another page", {"en/index.html": CLEAN["en/index.html"].replace(
        "check.html#limits", "check.html#limit")},
     'en/index.html:7: link "check.html#limit": no such anchor'),
    ("a missing anchor on the same page", {"en/index.html": CLEAN["en/index.html"].replace(
        'href="#top"', 'href="#bottom"')},
     'en/index.html:8: link "#bottom": no such anchor'),
    ("a missing picture", {"de/pictures/main-window.png": None},
     'de/index.html:8: picture "pictures/main-window.png": no such file'),
    ("a missing style sheet", {"manual.css": None},
     *[f'{name}:4: resource "../manual.css": no such file'
       for name in ("de/index.html", "en/check.html", "en/index.html")]),
    ("a picture from the web", {"de/index.html": CLEAN["de/index.html"].replace(
        'src="pictures/main-window.png"', 'src="http://example.com/a.png"')},
     'de/index.html:8: picture "http://example.com/a.png": comes from outside the manual'),
    ("a link out of the manual", {"en/check.html": CLEAN["en/check.html"].replace(
        'href="index.html#top"', 'href="../../README.md"')},
     'en/check.html:8: link "../../README.md": leaves the manual'),
    ("a script", {"en/check.html": CLEAN["en/check.html"].replace(
        "<h2", "<script>x()</script><h2")},
     "en/check.html:6: a script (the manual has none)"),
]


def run(tree, folder_name="manual"):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder) / folder_name
        (pathlib.Path(folder) / "README.md").write_text("outside\n", encoding="utf-8")
        for name, content in tree.items():
            if content is None:
                continue
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            if isinstance(content, bytes):
                path.write_bytes(content)
            else:
                path.write_text(content, encoding="utf-8")
        result = subprocess.run([sys.executable, str(SCRIPT), str(root)],
                                capture_output=True, text=True, check=False)
        return result.returncode, result.stdout, result.stderr


class CheckManualLinks(unittest.TestCase):
    def test_a_manual_whose_links_and_pictures_resolve_passes(self):
        status, out, err = run(CLEAN)
        self.assertEqual((status, out), (0, ""), err)
        self.assertIn("3 pages, 0 problems", err)

    def test_each_broken_reference_is_named_with_page_line_and_reason(self):
        for name, change, *problems in BROKEN:
            with self.subTest(name):
                tree = dict(CLEAN)
                tree.update(change)
                status, out, err = run(tree)
                self.assertEqual(status, 1, err)
                self.assertEqual(out.splitlines(), problems)

    def test_a_folder_without_pages_is_refused(self):
        status, out, err = run({"manual.css": "body {}\n"})
        self.assertEqual(status, 2)
        self.assertIn("no manual pages", err)


if __name__ == "__main__":
    unittest.main()
