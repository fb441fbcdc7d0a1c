#!/usr/bin/env python3
"""Checks that every text of the program has its German translation.

    scripts/check_translations.py --lupdate LUPDATE [--option OPTION]... \\
        TS_FILE=SOURCE_DIR[,SOURCE_DIR]...

For each translation file it runs lupdate over its source folders, with the options the
z9k_update_translations target uses, into a temporary copy of the file (the file itself
stays as it is), then reads the copy: every message whose translation is unfinished or
empty - a text the sources have and the file does not translate, or a new one lupdate
just added - is printed as "FILE: context: text". Exits with 1 when there is one, with
2 when lupdate cannot run or a file cannot be read.
"""

import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def Messages(ts_file):
    """(context, source) -> (translation text, unfinished) of every message."""
    messages = {}
    root = ElementTree.parse(ts_file).getroot()
    for context in root.iter("context"):
        name = context.findtext("name", default="")
        for message in context.iter("message"):
            source = message.findtext("source", default="")
            translation = message.find("translation")
            text = "" if translation is None else "".join(translation.itertext())
            unfinished = translation is None or translation.get("type") == "unfinished"
            messages[(name, source)] = (text, unfinished)
    return messages


def Untranslated(lupdate, options, ts_file, sources, work):
    """The lines naming every message of ts_file that has no German text."""
    copy = pathlib.Path(work) / ts_file.name
    shutil.copyfile(ts_file, copy)
    before = Messages(ts_file)
    subprocess.run([lupdate, *options, *map(str, sources), "-ts", str(copy)], check=True,
                   stdout=subprocess.DEVNULL)
    lines = []
    for (context, source), (text, unfinished) in sorted(Messages(copy).items()):
        if unfinished or not text:
            state = "new" if (context, source) not in before else "untranslated"
            lines.append(f"{ts_file.name}: {context}: {source!r} ({state})")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--option", action="append", default=[],
                        help="an option of lupdate (repeat for each)")
    parser.add_argument("files", nargs="+", metavar="TS_FILE=SOURCE_DIR[,SOURCE_DIR]...")
    args = parser.parse_args()

    problems = []
    try:
        with tempfile.TemporaryDirectory() as work:
            for entry in args.files:
                ts_name, _, folders = entry.partition("=")
                ts_file = pathlib.Path(ts_name)
                sources = [pathlib.Path(f) for f in folders.split(",") if f]
                if not ts_file.is_file() or not sources:
                    print(f"check_translations: {entry}: no such file or no sources",
                          file=sys.stderr)
                    return 2
                problems += Untranslated(args.lupdate, args.option, ts_file, sources, work)
    except (OSError, subprocess.CalledProcessError, ElementTree.ParseError) as e:
        print(f"check_translations: {e}", file=sys.stderr)
        return 2
    for line in problems:
        print(line)
    if problems:
        print(f"{len(problems)} text(s) without a German translation", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
