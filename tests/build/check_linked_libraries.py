#!/usr/bin/env python3
"""Fails when a program links, or loads through the libraries it links, a Qt module other than the ones allowed.

Usage: check_linked_libraries.py READELF ALLOWED_MODULES PROGRAM...

ALLOWED_MODULES is a comma-separated list of Qt module names ("Core,Test"). Each PROGRAM's shared
libraries are read from its dynamic section (READELF -d: the NEEDED entries, what the linker was
asked for), and the libraries it loads with them from ldd, when ldd is there (a library such as the
keychain's brings Qt D-Bus without the program naming it). Every libQt6<Module> whose module is not
allowed is printed as PROGRAM: LIBRARY, followed by "(loaded through another library)" when the
program does not link it itself, and the check exits with status 1.
"""
import re
import shutil
import subprocess
import sys

QT_MODULE = re.compile(r"^libQt6(\w+?)\.so")
NEEDED = re.compile(r"\(NEEDED\).*\[(.+)\]")
LOADED = re.compile(r"^\s*(\S+\.so\S*)\s*(?:=>|\()", re.M)


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    readelf, allowed, programs = argv[1], set(argv[2].split(",")), argv[3:]
    ldd = shutil.which("ldd")
    violations = 0
    for program in programs:
        run = subprocess.run([readelf, "-d", program], capture_output=True, text=True)
        needed = NEEDED.findall(run.stdout)
        if run.returncode != 0 or not needed:
            print(f"{program}: cannot read its shared libraries: {run.stderr.strip()}")
            return 2
        loaded = []
        if ldd:
            run = subprocess.run([ldd, program], capture_output=True, text=True)
            if run.returncode != 0:
                print(f"{program}: ldd cannot list the libraries it loads: {run.stderr.strip()}")
                return 2
            loaded = [library for library in LOADED.findall(run.stdout) if library not in needed]
        for library in needed + loaded:
            module = QT_MODULE.match(library)
            if module and module.group(1) not in allowed:
                through = "" if library in needed else " (loaded through another library)"
                print(f"{program}: {library}{through}")
                violations += 1
    if violations:
        print(f"{violations} Qt module(s) linked beyond {', '.join(sorted(allowed))}")
        return 1
    print(f"{len(programs)} program(s) link no Qt module beyond {', '.join(sorted(allowed))}"
          + ("" if ldd else " (ldd not found: the libraries they load through others were not read)"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
