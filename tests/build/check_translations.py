#!/usr/bin/env python3
"""Every text the sources mark for translation has a finished translation in each shipped .ts file.

    check_translations.py LUPDATE SOURCE_DIR TS_FILE...

Runs lupdate over SOURCE_DIR into a temporary copy of each .ts file (the tracked files stay as they
are) and lists every entry of the copy that is unfinished: a text new to the file or one left
untranslated. Exits 1 when there is any.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def unfinished_entries(lupdate, source_dir, ts_file, work_dir):
    copy = os.path.join(work_dir, os.path.basename(ts_file))
    shutil.copyfile(ts_file, copy)
    subprocess.run([lupdate, '-silent', '-no-obsolete', '-locations', 'none',
                    '-extensions', 'cpp,h,qml,js', source_dir, '-ts', copy], check=True)
    found = []
    for context in ElementTree.parse(copy).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            translation = message.find('translation')
            if translation is None or translation.get('type') == 'unfinished' or not (
                    translation.text or translation.findall('numerusform')):
                found.append(f'{os.path.basename(ts_file)}: {name}: "{message.findtext("source")}" '
                             'is not translated')
    return found


def main():
    if len(sys.argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    lupdate, source_dir, ts_files = sys.argv[1], sys.argv[2], sys.argv[3:]
    problems = []
    with tempfile.TemporaryDirectory() as work_dir:
        for ts_file in ts_files:
            problems += unfinished_entries(lupdate, source_dir, ts_file, work_dir)
    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} text(s) without a translation: run the update_translations target '
              'and translate the new entries')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
