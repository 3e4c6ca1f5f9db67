#!/usr/bin/env python3
"""Fails when a folder of src/ includes a header, or uses a QML type or file, from a folder above it.

Usage: check_include_layers.py SRC_DIR

Every #include of one of our headers in SRC_DIR/**/*.{h,cpp,inc} is checked against the table below.
An include names its folder ("model/Cue.h") or, through the per-folder include paths the QML type
registrations need, only a file name ("Cue.h"); a bare name is resolved to the folder that holds it.

All QML files share one module, so a QML file reaches any of our QML types without an import; every
SRC_DIR/**/*.qml is checked against the same table. A QML type is ours when a QML file is named after
it (SearchScreen.qml, the singleton Theme.qml) or a header registers it (QML_ELEMENT in class
SearchController, QML_NAMED_ELEMENT(App)); a QML file uses it when it names it outside comments and
texts. A text naming another folder's file ("../library/icons/import.svg") uses that folder.

Prints each offending line as FILE:LINE: followed by the line, and exits with status 1.
"""
import pathlib
import re
import sys

# Which of our folders each folder may include (its own folder always). The folders below the screens
# (platform, model, storage, service, listening) are also static libraries of their own, each linking the
# libraries of the folders it may include here (src/CMakeLists.txt); platform's files on a screen's Qt module
# stay in the app's library, so the other folders' libraries, which do not link it, cannot use them.
EVERYTHING = {"platform", "model", "storage", "service", "player", "listening", "ui", "library", "search", "app"}
ALLOWED = {
    "platform": set(),
    "model": {"platform"},
    "storage": {"model", "platform"},  # the library's files on disk, shared by the library, search and player
    "service": {"model", "platform"},
    # The player is a screen: it uses the shared alert, and listens to the film to put itself in step.
    "player": {"model", "platform", "storage", "ui", "listening"},
    # Hearing where a film is: signal processing only, a library on Qt Core alone (src/CMakeLists.txt). Of
    # model it takes the cues and the frame-rate corrections, of platform the resampler the microphone shares.
    "listening": {"model", "platform"},
    "ui": {"platform", "model"},
    # The library and the search are two tabs side by side: what both need lies below them.
    "library": EVERYTHING - {"app", "search"},
    "search": EVERYTHING - {"app", "library"},
    "app": EVERYTHING,
}

# Files that break the table today, each with the folder it may still reach. An entry that no longer
# matches a use fails the check, so that it is removed with the use.
TRANSITIONAL = set()

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".cpp", ".inc"}

# QML types a header registers: QML_NAMED_ELEMENT(Name), or QML_ELEMENT in the class above it.
NAMED_ELEMENT = re.compile(r"\bQML_NAMED_ELEMENT\((\w+)\)")
ELEMENT = re.compile(r"\bQML_ELEMENT\b")
CLASS = re.compile(r"\b(?:class|struct)\s+(\w+)\b[^;{]*\{")
# Comments and texts of a QML file (a text's content kept apart for file names).
QML_TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|`[^`]*`', re.S)
FOLDER_IN_TEXT = re.compile(r"(?:\.\./)+(\w+)/")
WORD = re.compile(r"\b[A-Z]\w*\b")


def qml_types(src, sources):
    """Each of our QML type names, with the folder that defines it."""
    folders = {}
    for path in sorted(src.rglob("*.qml")):
        relative = path.relative_to(src)
        if len(relative.parts) > 1:
            folders[path.stem] = relative.parts[0]
    for path in sources:
        relative = path.relative_to(src)
        if path.suffix != ".h" or len(relative.parts) < 2:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        names = set(NAMED_ELEMENT.findall(text))
        for element in ELEMENT.finditer(text):
            classes = CLASS.findall(text, 0, element.start())
            if classes:
                names.add(classes[-1])
        for name in names:
            folders[name] = relative.parts[0]
    return folders


def qml_uses(text, types):
    """(line number, folder, what) for each use in QML `text` of a type of `types` or another folder's file."""
    uses = []
    code = []
    position = 0
    for token in QML_TOKEN.finditer(text):
        code.append(text[position:token.start()])
        # A comment or a text keeps its line breaks, so that line numbers stay right.
        code.append("\n" * token.group().count("\n"))
        line = text.count("\n", 0, token.start()) + 1
        if token.group()[0] in "\"'`":
            for folder in FOLDER_IN_TEXT.findall(token.group()):
                uses.append((line, folder, token.group()))
        position = token.end()
    code.append(text[position:])
    for number, line in enumerate("".join(code).splitlines(), start=1):
        for word in WORD.findall(line):
            if word in types:
                uses.append((number, types[word], word))
    return uses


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
    transitional_used = set()

    def allowed(relative, folder, target):
        if target == folder or target in ALLOWED[folder]:
            return True
        key = (relative.as_posix(), target)
        if key in TRANSITIONAL:
            transitional_used.add(key)
            return True
        return False

    def report(relative, number, line, folder):
        nonlocal violations
        reachable = ", ".join(sorted(ALLOWED[folder])) or "none of our folders"
        print(f"{src / relative}:{number}: {line.strip()}")
        print(f"    {folder}/ may use only: {reachable}")
        violations += 1

    def folder_of(path):
        """The folder of src/ that holds `path`, or None (a file directly in src/, or a folder without a rule)."""
        nonlocal violations
        relative = path.relative_to(src)
        if len(relative.parts) < 2:
            return None  # a file directly in src/ belongs to no folder
        folder = relative.parts[0]
        if folder not in ALLOWED:
            print(f"{src / relative}: the folder {folder}/ has no rule in {pathlib.Path(__file__).name}")
            violations += 1
            return None
        return folder

    qml_files = sorted(p for p in src.rglob("*.qml") if p.is_file())
    types = qml_types(src, sources)
    for path in qml_files:
        relative = path.relative_to(src)
        folder = folder_of(path)
        if folder is None:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        lines = text.splitlines()
        reported = set()
        for number, target, _ in qml_uses(text, types):
            if target in EVERYTHING and not allowed(relative, folder, target) and number not in reported:
                reported.add(number)
                report(relative, number, lines[number - 1], folder)

    for path in sources:
        relative = path.relative_to(src)
        folder = folder_of(path)
        if folder is None:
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
                if not allowed(relative, folder, target):
                    report(relative, number, line, folder)

    for name, target in sorted(TRANSITIONAL - transitional_used):
        if (src / name).exists():
            print(f"{src / name}: reaches {target}/ no more: remove its entry from TRANSITIONAL")
            violations += 1

    if violations:
        print(f"{violations} include(s) or QML use(s) reach a folder above the including one")
        return 1
    print(f"{len(sources)} sources and {len(qml_files)} QML files: every include and use points down "
          "or sideways as allowed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
