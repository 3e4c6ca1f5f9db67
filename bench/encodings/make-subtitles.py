#!/usr/bin/env python3
"""Writes SubRip files of made-up dialogue in many languages and encodings, for measuring how their
encoding is found.

    make-subtitles.py OUTDIR                 every language in each of its encodings, 30 to 2,000 cues
    make-subtitles.py --fixtures OUTDIR      a few small files for the tests

Each file NAME.srt has beside it NAME.expected, the text its bytes stand for in UTF-8 (for Windows-1258,
Vietnamese with its tone marks as combining marks, as that code page writes them). OUTDIR/manifest.tsv
lists every file: name, language code, encoding, cues, and a file name that names its language.
"""
import os
import random
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialogue import LANGUAGES  # noqa: E402

SIZES = [30, 60, 150, 500, 2000]
FIXTURES = [
    ("rus", "cp1251"), ("rus", "koi8_r"), ("rus", "cp866"), ("rus", "iso8859_5"), ("rus", "mac_cyrillic"),
    ("ukr", "koi8_u"), ("cze", "cp1250"), ("cze", "iso8859_2"), ("pol", "iso8859_2"), ("ger", "cp1252"),
    ("fre", "iso8859_15"), ("tur", "cp1254"), ("ell", "cp1253"), ("heb", "cp1255"), ("ara", "cp1256"),
    ("jpn", "shift_jis"), ("jpn", "euc_jp"), ("chi", "gb18030"), ("zht", "big5"), ("kor", "euc_kr"),
    ("tha", "cp874"), ("lit", "cp1257"), ("chi", "utf_16_le"), ("vie", "cp1258"),
]


def for_code_page(text, codec):
    """The text as the code page can write it: Windows-1258 has few letters with tone marks, so the
    others are written as a letter and a combining mark."""
    try:
        text.encode(codec)
        return text
    except UnicodeEncodeError:
        pass
    out = []
    for ch in text:
        try:
            ch.encode(codec)
            out.append(ch)
            continue
        except UnicodeEncodeError:
            pass
        parts = unicodedata.normalize("NFD", ch)
        base, marks = parts[0], list(parts[1:])
        # Put marks back on the letter while the code page has the result (â, ê, ơ, ư...).
        composing = True
        while composing:
            composing = False
            for i, mark in enumerate(marks):
                composed = unicodedata.normalize("NFC", base + mark)
                if len(composed) != 1:
                    continue
                try:
                    composed.encode(codec)
                except UnicodeEncodeError:
                    continue
                base = composed
                del marks[i]
                composing = True
                break
        out.append(base + "".join(marks))
    return "".join(out)


def timing(ms):
    h, ms = divmod(ms, 3_600_000)
    m, ms = divmod(ms, 60_000)
    s, ms = divmod(ms, 1000)
    return f"{h:02d}:{m:02d}:{s:02d},{ms:03d}"


def subtitle(lines, cues, rng, newline):
    """SubRip text of `cues` cues, each one or two lines of dialogue, now and then in italics or as a
    two-speaker cue."""
    blocks = []
    start = rng.randrange(2000, 60000)
    for number in range(1, cues + 1):
        length = rng.randrange(1200, 4500)
        first = rng.choice(lines)
        kind = rng.random()
        if kind < 0.25:
            text = [f"- {first}", f"- {rng.choice(lines)}"]
        elif kind < 0.35:
            text = [f"<i>{first}</i>"]
        elif kind < 0.6:
            text = [first, rng.choice(lines)]
        else:
            text = [first]
        blocks.append(newline.join([str(number), f"{timing(start)} --> {timing(start + length)}"] + text))
        start += length + rng.randrange(100, 3000)
    return (newline * 2).join(blocks) + newline


def encoded(text, encoding):
    if encoding == "utf_16_le_bom":
        return b"\xff\xfe" + text.encode("utf_16_le")
    if encoding == "utf_16_be_bom":
        return b"\xfe\xff" + text.encode("utf_16_be")
    return text.encode(encoding)


def write(folder, name, text, encoding):
    codec = encoding.replace("_bom", "")
    text = for_code_page(text, codec)
    data = encoded(text, encoding)
    # The expected text is what the bytes stand for; it must be the text written.
    assert data.decode(codec).lstrip("\ufeff") == text, (name, encoding)
    with open(os.path.join(folder, name + ".srt"), "wb") as f:
        f.write(data)
    with open(os.path.join(folder, name + ".expected"), "wb") as f:
        f.write(text.encode("utf-8"))


def main(argv):
    fixtures = "--fixtures" in argv
    args = [a for a in argv if not a.startswith("--")]
    if len(args) != 1:
        sys.exit(__doc__)
    folder = args[0]
    os.makedirs(folder, exist_ok=True)
    rows = []
    if fixtures:
        for code, encoding in FIXTURES:
            rng = random.Random(f"{code}-fixture")
            text = subtitle(LANGUAGES[code]["lines"], 30, rng, "\r\n")
            name = f"{code}-{encoding.replace('_', '')}"
            write(folder, name, text, encoding)
            rows.append((name, code, encoding, 30, ""))
    else:
        for code, language in LANGUAGES.items():
            for encoding in language["encodings"]:
                for size in SIZES:
                    rng = random.Random(f"{code}-{encoding}-{size}")
                    newline = "\r\n" if rng.random() < 0.7 else "\n"
                    text = subtitle(language["lines"], size, rng, newline)
                    name = f"{code}.{encoding}.{size}"
                    tag = rng.choice(language["tags"])
                    hinted = f"Made.Up.Film.{2000 + size % 20}.{tag}.srt"
                    write(folder, name, text, encoding)
                    rows.append((name, code, encoding, size, hinted))
    with open(os.path.join(folder, "manifest.tsv"), "w", encoding="utf-8") as f:
        f.write("name\tlanguage\tencoding\tcues\tnamed\n")
        for row in rows:
            f.write("\t".join(str(v) for v in row) + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
