#!/usr/bin/env python3
"""Fails when a folder of src/ includes a header from a folder above it.

Usage: check_include_layers.py SRC_DIR

Every #include of one of our headers in SRC_DIR/**/*.{h,cpp,inc} is checked against the table below.
An include names its folder ("model/Cue.h") or, through the per-folder include paths the QML type
registrations need, only a file name ("Cue.h"); a bare name is resolved to the folder that holds it.
Prints each offending line as FILE:LINE: followed by the line, and exits with status 1.
"""
import pathlib
import re
import sys

# Which of our folders each folder may include (its own folder always).
EVERYTHING = {"platform", "model", "storage", "service", "player", "listening", "ui", "library", "search", "app"}
ALLOWED = {
    "platform": set(),
    "model": {"platform"},
    "storage": {"model", "platform"},
    "service": {"model", "platform"},
    "player": {"model", "platform", "storage", "ui"},  # the player is a screen: it uses the shared alert
    "listening": {"model", "platform", "storage", "player"},  # listening to the film puts the player in step
    "ui": {"platform", "model"},
    "library": EVERYTHING - {"app"},
    "search": EVERYTHING - {"app"},
    "app": EVERYTHING,
}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".cpp", ".inc"}


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    src = pathlib.Path(argv[1])
    if not src.is_dir():
        print(f"{src}: not a folder", file=sys.stderr)
        return 2

    sources = sorted(p for p in src.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())
    folders_by_name = {}
    for path in sources:
        folders_by_name.setdefault(path.name, set()).add(path.relative_to(src).parts[0])

    violations = 0
    for path in sources:
        relative = path.relative_to(src)
        if len(relative.parts) < 2:
            continue  # a file directly in src/ belongs to no folder
        folder = relative.parts[0]
        if folder not in ALLOWED:
            print(f"{src / relative}: the folder {folder}/ has no rule in {pathlib.Path(__file__).name}")
            violations += 1
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = match.group(1)
            parts = included.split("/")
            if len(parts) > 1:
                targets = {parts[0]} & EVERYTHING
            elif (path.parent / included).exists():
                targets = set()  # beside the including file
            else:
                targets = folders_by_name.get(included, set()) & EVERYTHING
            for target in sorted(targets):
                if target != folder and target not in ALLOWED[folder]:
                    allowed = ", ".join(sorted(ALLOWED[folder])) or "none of our folders"
                    print(f"{src / relative}:{number}: {line.strip()}")
                    print(f"    {folder}/ may include only: {allowed}")
                    violations += 1

    if violations:
        print(f"{violations} include(s) reach a folder above the including one")
        return 1
    print(f"{len(sources)} files: every include points down or sideways as allowed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
