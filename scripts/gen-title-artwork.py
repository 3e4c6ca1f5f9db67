#!/usr/bin/env python3
"""Generates the title artwork "Cinecue" from one set of letter outlines.

The outlines live in a design space 1181 units wide: the whole title fits 1181 x 149 units and its
first three letters ("Cin") fit 285 x 152. Each letter is a list of subpaths, each a move-to point
followed by straight and cubic Bezier segments, coordinates to one decimal. The letters are drawn as
white strokes 8 units wide, so every outline point keeps 4 units away from the boxes' edges.

Writes, beside the intro's code:
  src/app/TitleLetterPathsData.inc   the outlines, for TitleLetterPaths
  src/app/artwork/title-first-letters.svg   the static picture of the first three letters (285 x 152)
  src/app/artwork/title.svg       the whole title (1181 x 149), the info screen's first picture

Run it again only to change the artwork; the build uses the committed output.

    python3 scripts/gen-title-artwork.py
"""
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
BASELINE = 141.0
X_TOP = 57.0
KAPPA_STEP = math.pi / 2


def arc(cx, cy, rx, ry, start_deg, end_deg):
    """Cubic segments of an elliptical arc, angles counter-clockwise on screen (y grows downwards)."""
    start = math.radians(start_deg)
    end = math.radians(end_deg)
    pieces = max(1, math.ceil(abs(end - start) / KAPPA_STEP - 1e-9))
    step = (end - start) / pieces
    k = 4.0 / 3.0 * math.tan(step / 4)
    segments = []
    for i in range(pieces):
        a0 = start + i * step
        a1 = a0 + step
        p0 = (cx + rx * math.cos(a0), cy - ry * math.sin(a0))
        p3 = (cx + rx * math.cos(a1), cy - ry * math.sin(a1))
        c1 = (p0[0] - k * rx * math.sin(a0), p0[1] - k * ry * math.cos(a0))
        c2 = (p3[0] + k * rx * math.sin(a1), p3[1] + k * ry * math.cos(a1))
        segments.append(("C", c1, c2, p3))
    return segments


def point_on(cx, cy, rx, ry, deg):
    a = math.radians(deg)
    return (cx + rx * math.cos(a), cy - ry * math.sin(a))


def circle(cx, cy, r):
    return [("M", (cx + r, cy))] + arc(cx, cy, r, r, 0, 360)


def bowl_letter_e(cx, rx, end_deg):
    """An "e": the bar from left to right, then round over the top and down to the lower right."""
    cy = (X_TOP + BASELINE) / 2
    ry = (BASELINE - X_TOP) / 2
    return [("M", (cx - rx, cy)), ("L", (cx + rx, cy))] + arc(cx, cy, rx, ry, 0, end_deg)


def letter_c(cx, rx):
    cy = (X_TOP + BASELINE) / 2
    ry = (BASELINE - X_TOP) / 2
    return [("M", point_on(cx, cy, rx, ry, 42))] + arc(cx, cy, rx, ry, 42, 318)


def letters():
    # C: a capital, an open ellipse from the upper right round the left to the lower right.
    cap_cy = (8.0 + BASELINE) / 2
    cap_ry = (BASELINE - 8.0) / 2
    big_c = [("M", point_on(70, cap_cy, 62, cap_ry, 44))] + arc(70, cap_cy, 62, cap_ry, 44, 316)
    # i: the stem, then its dot (a circle so small that the stroke fills it).
    small_i = [("M", (146, X_TOP)), ("L", (146, BASELINE))] + circle(146, 27, 3)
    # n: the stem, then the arch from the stem to the right leg.
    small_n = [("M", (176, X_TOP)), ("L", (176, BASELINE)),
               ("M", (176, 101)), ("C", (176, 73), (194, X_TOP), (219.5, X_TOP)),
               ("C", (245, X_TOP), (263, 73), (263, 101)), ("L", (263, BASELINE))]
    small_e = bowl_letter_e(337, 46, 310)
    small_c = letter_c(456, 45)
    # u: the left stem into the bowl and up, then the right stem.
    small_u = [("M", (519, X_TOP)), ("L", (519, 99)),
               ("C", (519, 125), (537, BASELINE), (562.5, BASELINE)),
               ("C", (588, BASELINE), (606, 125), (606, 99)),
               ("M", (606, X_TOP)), ("L", (606, BASELINE))]
    # The last e ends at its foot and runs out in a long pen trail to the title's right edge.
    last_e = bowl_letter_e(680, 46, 270) + [
        ("C", (735, BASELINE), (780, 128), (860, 128)),
        ("C", (950, 128), (1010, BASELINE), (1090, BASELINE)),
        ("C", (1135, BASELINE), (1162, 136), (1177, 126)),
    ]
    return [big_c, small_i, small_n, small_e, small_c, small_u, last_e]


def fmt(v):
    text = f"{round(v, 1):.1f}"
    return "0.0" if text == "-0.0" else text


def svg_path(letter):
    parts = []
    for command in letter:
        kind = command[0]
        points = " ".join(f"{fmt(x)} {fmt(y)}" for x, y in command[1:])
        parts.append(f"{kind}{points}")
    return " ".join(parts)


def check(all_letters):
    """The drawn outlines (not their control points) keep inside the boxes, stroke included."""
    def points(letter):
        current = None
        for command in letter:
            if command[0] == "C":
                c1, c2, end = command[1:]
                for i in range(1, 33):
                    t = i / 32
                    u = 1 - t
                    yield tuple(u**3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t**3 * d
                                for a, b, c, d in zip(current, c1, c2, end))
                current = end
            else:
                current = command[1]
                yield current

    first = [p for letter in all_letters[:3] for p in points(letter)]
    every = [p for letter in all_letters for p in points(letter)]
    assert max(x for x, _ in first) <= 285 - 4 and max(y for _, y in first) <= 152 - 4
    assert min(x for x, _ in every) >= 4 and min(y for _, y in every) >= 4
    assert max(x for x, _ in every) <= 1181 - 4 and max(y for _, y in every) <= 149 - 4


def write_inc(all_letters, path):
    lines = [
        "// Generated by scripts/gen-title-artwork.py: the outlines of the title \"Cinecue\", one string per",
        "// letter in reading order, in SVG path notation (M move-to, L line, C cubic: two control points and",
        "// the end point).",
    ]
    for letter in all_letters:
        lines.append(f'u"{svg_path(letter)}"_s,')
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def write_svg(all_letters, width, height, path):
    body = "\n".join(f'  <path d="{svg_path(letter)}"/>' for letter in all_letters)
    with open(path, "w", encoding="utf-8") as out:
        out.write(
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n'
            f'<g fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="butt" stroke-linejoin="round">\n'
            f"{body}\n</g>\n</svg>\n")


def main():
    all_letters = letters()
    check(all_letters)
    app = os.path.join(ROOT, "src", "app")
    os.makedirs(os.path.join(app, "artwork"), exist_ok=True)
    write_inc(all_letters, os.path.join(app, "TitleLetterPathsData.inc"))
    write_svg(all_letters[:3], 285, 152, os.path.join(app, "artwork", "title-first-letters.svg"))
    write_svg(all_letters, 1181, 149, os.path.join(app, "artwork", "title.svg"))


if __name__ == "__main__":
    main()
