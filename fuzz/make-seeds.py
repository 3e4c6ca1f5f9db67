#!/usr/bin/env python3
"""Writes hostile seed inputs for fuzz_ingest into a folder (make fuzz adds them to its corpus).

    make-seeds.py FOLDER

Each seed is one road byte (below 128: a download in a language's decoding; 128 and above: an
imported file in a catalogue encoding) followed by the file's bytes: odd times, markup, encodings
and sizes that subtitles from outside have had.
"""
import os
import sys

CUE = "1\r\n00:00:01,000 --> 00:00:02,500\r\n{text}\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nSecond\r\n\r\n"


def cues(text):
    return CUE.format(text=text)


def seeds():
    yield "huge-times", 0x40, ("1\n99999999:99:99,999 --> 99999999:99:99,999\nA\n\n"
                                "2\n-00:00:01,000 --> 00:00:00,000\nB\n\n").encode()
    yield "no-times", 0x40, "1\n-->\nA\n\n2\n --> \nB\n\n3\n\n\n".encode()
    yield "deep-tags", 0x41, cues("<i>" * 2000 + "x" + "</i>" * 2000).encode()
    yield "unclosed-tags", 0x41, cues("<b><i><u><font color=\"red\">text").encode()
    yield "img-markup", 0x42, cues("<img src=http://127.0.0.1/x.png> &amp; &#0; &#x110000;").encode()
    yield "nul-and-controls", 0x40, cues("a\x00b\x1b[31mc\x85d\u202ee").encode("utf-8")
    yield "utf16le-bom", 0x90, b"\xff\xfe" + cues("Привет").encode("utf-16-le")
    yield "utf16be-lone-surrogate", 0x91, b"\xfe\xff" + cues("x").encode("utf-16-be") + b"\xd8\x00\x00\x41"
    yield "utf32-bom", 0x92, b"\xff\xfe\x00\x00" + cues("z").encode("utf-32-le")
    yield "cp1251", 0x43, cues("Где ты был прошлой ночью?").encode("cp1251")
    yield "cp1250", 0xa0, cues("Přílišžluťoučký kůň").encode("cp1250")
    yield "shift-jis", 0x44, cues("こんにちは").encode("shift_jis")
    yield "broken-utf8", 0x40, cues("caf\xc3").encode("latin-1") + b"\xed\xa0\x80\xf8\x88\x80\x80\x80"
    yield "long-line", 0x40, cues("w" * 60000).encode()
    yield "many-empty-cues", 0x40, "".join(f"{i}\n00:00:0{i % 10},000 --> 00:00:0{i % 10},500\n\n"
                                            for i in range(3000)).encode()
    yield "bare-cr", 0x40, cues("a").replace("\r\n", "\r").encode()
    yield "xml-cue", 0x45, cues("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                "<x>&e;</x>").encode()


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, road, body in seeds():
        with open(os.path.join(folder, f"seed-{name}"), "wb") as seed:
            seed.write(bytes([road]) + body)
    return 0


if __name__ == "__main__":
    sys.exit(main())
