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
    # The other formats, each with the markup its reader follows.
    yield "webvtt", 0x40, ("WEBVTT\n\nNOTE x\n\nSTYLE\n::cue {}\n\nid\n00:01.000 --> 00:02.000 align:start\n"
                           "<v Anna><i>One</i> &amp; <c.x>two</c></v>\n\n01:00:03.000 --> 01:00:04.000\n"
                           "<00:03.500>Three &lt;3\n").encode()
    yield "substation", 0x40, ("[Script Info]\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\nFormat: Name, Bold, Italic\r\n"
                               "Style: I,0,-1\r\n\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, "
                               "MarginR, MarginV, Effect, Text\r\nDialogue: 0,0:00:01.00,0:00:02.00,I,,0,0,0,,"
                               "{\\an8\\i1}One, two\\Nthree{\\p1}m 0 0 l 1 1{\\p0}\\h!\r\n"
                               "Comment: 0,0:00:02.00,0:00:03.00,I,,0,0,0,,x\r\n"
                               "Dialogue: 0,0:00:03.00,0:00:04.00,I,,0,0,0,,{\\r}Four\r\n").encode()
    yield "microdvd", 0x40, "{1}{1}23.976\r\n{24}{48}{Y:i}One|two\r\n{72}{96}{y:b}{c:$0000FF}Three\r\n".encode()
    yield "subviewer", 0x40, ("[INFORMATION]\r\n[TITLE]x\r\n[END INFORMATION]\r\n[SUBTITLE]\r\n"
                              "00:00:01.00,00:00:02.00\r\nOne[br]two\r\n\r\n00:00:03.00,00:00:04.00\r\nThree\r\n").encode()
    yield "mpl2", 0x40, "[10][20]/One|two\r\n[30][40]Three\r\n".encode()
    yield "sami", 0x40, ("<SAMI><HEAD><STYLE><!-- .EN {lang: en;} --></STYLE></HEAD><BODY>"
                         "<SYNC Start=1000><P Class=EN><i>One</i><br>two<P Class=FR>Un"
                         "<SYNC Start=2000><P Class=EN>&nbsp;<SYNC Start=3000><P Class=EN>Three</BODY></SAMI>").encode()
    yield "ttml", 0x40, ("<?xml version=\"1.0\"?><tt xmlns=\"http://www.w3.org/ns/ttml\" "
                         "xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\" "
                         "xmlns:tts=\"http://www.w3.org/ns/ttml#styling\" ttp:frameRate=\"25\">"
                         "<head><styling><style xml:id=\"s\" tts:fontStyle=\"italic\"/></styling></head>"
                         "<body begin=\"1s\"><div begin=\"00:00:01:05\"><p begin=\"10t\" dur=\"1.5s\" style=\"s\">"
                         "One<br/><span tts:fontWeight=\"bold\">two</span></p><p begin=\"3s\" end=\"4s\">Three</p>"
                         "</div></body></tt>").encode()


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
