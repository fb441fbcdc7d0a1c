#!/usr/bin/env python3
"""Checks that the user manual works offline: every internal link and every picture of
every page resolves.

    scripts/check_manual_links.py MANUAL_DIR

MANUAL_DIR is the manual as it is installed (the build tree's manual/ folder, with the
pictures the build made). For every .html page below it, each link (<a href>, <link href>)
and each picture (<img src>) must name a file that exists inside MANUAL_DIR, and a link
with #anchor must name an id (or <a name>) of the page it points to. Pages may link to the
web with <a href>, but a picture, style sheet or script from outside the manual is an
error, and so is a <script> element. Prints one line per problem and exits with 1 when
there is one, 2 when MANUAL_DIR holds no page.
"""

import html.parser
import pathlib
import sys
import urllib.parse


class Page(html.parser.HTMLParser):
    """The anchors a page offers and the references it makes."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.anchors = set()
        # (line, kind, reference): kind is "link" or "picture" or "resource".
        self.references = []
        self.scripts = []

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        line = self.getpos()[0]
        if attributes.get("id"):
            self.anchors.add(attributes["id"])
        if tag == "a" and attributes.get("name"):
            self.anchors.add(attributes["name"])
        if tag == "a" and attributes.get("href") is not None:
            self.references.append((line, "link", attributes["href"]))
        elif tag == "link" and attributes.get("href") is not None:
            self.references.append((line, "resource", attributes["href"]))
        elif tag == "img":
            self.references.append((line, "picture", attributes.get("src") or ""))
        if tag == "script":
            self.scripts.append(line)

    handle_startendtag = handle_starttag


def parse(path):
    page = Page()
    page.feed(path.read_text(encoding="utf-8"))
    page.close()
    return page


def check(root):
    """The problems of the manual below root, as printable lines."""
    root = root.resolve()
    pages = sorted(root.rglob("*.html"))
    parsed = {path.resolve(): parse(path) for path in pages}
    problems = []
    for path, page in parsed.items():
        name = path.relative_to(root).as_posix()
        for line in page.scripts:
            problems.append(f"{name}:{line}: a script (the manual has none)")
        for line, kind, reference in page.references:
            where = f"{name}:{line}: {kind} \"{reference}\""
            parts = urllib.parse.urlsplit(reference)
            if parts.scheme or parts.netloc:
                if kind != "link":
                    problems.append(f"{where}: comes from outside the manual")
                continue
            if not parts.path and not parts.fragment:
                problems.append(f"{where}: names nothing")
                continue
            target = path
            if parts.path:
                target = (path.parent / urllib.parse.unquote(parts.path)).resolve()
                if root not in target.parents:
                    problems.append(f"{where}: leaves the manual")
                    continue
                if not target.is_file():
                    problems.append(f"{where}: no such file")
                    continue
            if parts.fragment:
                if kind != "link":
                    continue
                anchors = parsed.get(target)
                if anchors is None:
                    problems.append(f"{where}: an anchor in a file that is not a page")
                elif urllib.parse.unquote(parts.fragment) not in anchors.anchors:
                    problems.append(f"{where}: no such anchor")
    return pages, problems


def main(argv):
    if len(argv) != 2:
        print("usage: check_manual_links.py MANUAL_DIR", file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1])
    pages, problems = check(root)
    if not pages:
        print(f"{root}: no manual pages", file=sys.stderr)
        return 2
    for problem in problems:
        print(problem)
    print(f"{len(pages)} pages, {len(problems)} problems", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
