#!/usr/bin/env python3
"""Checks that every #include "..." of our sources points down through the layers.

A folder is a layer: the layer of a file is the folder it lies in, nothing else. The core:
base < model < plan < files < update. The GUI above it: drawing (QtGui only) and language
(Qt Core only) < gui and report < dialogs and updategui < app. A file may include files
of its own folder and of the layers below; folders of the same rank do not include each
other. The command-line tools z9k-check and z9k-publish and what the tools share
(tools/common) sit on the core and include nothing of the GUI; z9k-drawings sits on
drawing, beside gui and the report; z9k-report on the report.

    scripts/check_includes.py [ROOT] [--list]

ROOT is the repository (default: the one this script lies in). Prints every include
that crosses a layer upwards with its file and line and exits with 1 when there is one;
--list prints, per folder, the folders its files include.
"""

import argparse
import collections
import pathlib
import re
import sys

# The layer of each folder below src/ and of the tools: a layer may include layers of a
# lower rank and itself. Layers of the same rank may not include each other.
RANKS = {
    "base": 0,
    "model": 1,
    "plan": 2,
    "files": 3,
    "update": 4,
    "core tools": 5,
    "drawing": 9,
    "language": 9,
    "gui": 10,
    "report": 10,
    "drawings tool": 10,
    "dialogs": 11,
    "updategui": 11,
    "report tool": 11,
    "app": 12,
    "pictures tool": 13,
}

# The tools' folders and their layers.
TOOL_LAYERS = {
    "z9k-check": "core tools",
    "z9k-publish": "core tools",
    "common": "core tools",
    "z9k-drawings": "drawings tool",
    "z9k-report": "report tool",
    "z9k-manual-pictures": "pictures tool",
}

# The main window's header includes the headers of its parts; a part that includes it
# back closes a cycle. Only the window's own files, the application and its start do.
MAIN_WINDOW_HEADER = "src/app/F_Main.h"
MAIN_WINDOW_FILES = re.compile(r"^src/app/(F_Main[^/]*|Application\.(h|cpp)|main\.cpp)$")

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def group_of(relative: pathlib.PurePosixPath):
    """The layer of a file (path relative to the root): its folder; None outside the layers."""
    parts = relative.parts
    if len(parts) >= 3 and parts[0] == "src":
        return parts[1] if parts[1] in RANKS else None
    if len(parts) >= 3 and parts[0] == "tools":
        return TOOL_LAYERS.get(parts[1])
    return None


def is_gui(group):
    return RANKS[group] >= RANKS["drawing"]


def allowed(source_group, target_group):
    if source_group == target_group:
        return True
    source_rank, target_rank = RANKS[source_group], RANKS[target_group]
    return target_rank < source_rank


def resolve(root, including, name):
    """The included file relative to the root: beside the including file, below src/ or
    among what the tools share."""
    for base in (including.parent, root / "src", root / "tools" / "common"):
        candidate = base / name
        if candidate.is_file():
            return pathlib.PurePosixPath(candidate.resolve().relative_to(root.resolve()).as_posix())
    return None  # a generated or system header


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=pathlib.Path(__file__).resolve().parent.parent)
    parser.add_argument("--list", action="store_true", help="list the included folders per folder")
    args = parser.parse_args(argv)
    root = pathlib.Path(args.root)

    files = sorted(
        p
        for top in ("src", "tools")
        if (root / top).is_dir()
        for p in (root / top).rglob("*")
        if p.suffix in SOURCE_SUFFIXES and p.is_file()
    )
    if not files:
        print(f"check_includes: no sources under {root}/src", file=sys.stderr)
        return 2

    uses = collections.defaultdict(set)
    offences = []
    cycles = []
    for path in files:
        relative = pathlib.PurePosixPath(path.relative_to(root).as_posix())
        source_group = group_of(relative)
        if source_group is None:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = resolve(root, path, match.group(1))
            target_group = group_of(target) if target else None
            if target_group is None:
                continue
            uses[(str(relative.parent), source_group)].add(target_group)
            if str(target) == MAIN_WINDOW_HEADER and source_group == "app" and not \
                    MAIN_WINDOW_FILES.match(str(relative)):
                cycles.append(
                    f"{relative}:{number}: {line.strip()}\n"
                    f"    a part of the main window includes the window's header, which "
                    f"includes the parts"
                )
            if not allowed(source_group, target_group):
                offences.append(
                    f"{relative}:{number}: {line.strip()}\n"
                    f"    {source_group} ({'GUI' if is_gui(source_group) else 'core'}) "
                    f"includes {target_group} ({'GUI' if is_gui(target_group) else 'core'}), "
                    f"a layer above or beside it"
                )

    if args.list:
        for folder, group in sorted(uses, key=lambda key: (RANKS[key[1]], key[0])):
            targets = sorted(uses[(folder, group)], key=lambda g: (RANKS[g], g))
            print(f"{folder} [{group}] includes: {', '.join(targets)}")
    for offence in offences + cycles:
        print(offence)
    if cycles:
        print(f"check_includes: {len(cycles)} part(s) of the main window include its header",
              file=sys.stderr)
    if offences:
        print(f"check_includes: {len(offences)} include(s) cross a layer upwards", file=sys.stderr)
    if offences or cycles:
        return 1
    print(f"check_includes: {len(files)} files, every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
