#!/usr/bin/env python3
"""Fails when a program links a Qt module other than the ones allowed.

Usage: check_linked_libraries.py READELF ALLOWED_MODULES PROGRAM...

ALLOWED_MODULES is a comma-separated list of Qt module names ("Core,Test"). Each PROGRAM's shared
libraries are read from its dynamic section (READELF -d: the NEEDED entries, what the linker was
asked for); every libQt6<Module> whose module is not allowed is printed as PROGRAM: LIBRARY, and the
check exits with status 1.
"""
import re
import subprocess
import sys

QT_MODULE = re.compile(r"^libQt6(\w+?)\.so")
NEEDED = re.compile(r"\(NEEDED\).*\[(.+)\]")


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    readelf, allowed, programs = argv[1], set(argv[2].split(",")), argv[3:]
    violations = 0
    for program in programs:
        run = subprocess.run([readelf, "-d", program], capture_output=True, text=True)
        needed = NEEDED.findall(run.stdout)
        if run.returncode != 0 or not needed:
            print(f"{program}: cannot read its shared libraries: {run.stderr.strip()}")
            return 2
        for library in needed:
            module = QT_MODULE.match(library)
            if module and module.group(1) not in allowed:
                print(f"{program}: {library}")
                violations += 1
    if violations:
        print(f"{violations} Qt module(s) linked beyond {', '.join(sorted(allowed))}")
        return 1
    print(f"{len(programs)} program(s) link no Qt module beyond {', '.join(sorted(allowed))}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
