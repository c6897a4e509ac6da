#!/usr/bin/python3
"""Annotates a final screen of sqmatch or axmatch: the screen enlarged, the
parts of the results table marked with numbered boxes, and a legend beside
it. The places come from src/display/layout.h, so the marks follow the
layout. Usage: annotate.py PROGRAM SCREEN.png OUT.png (python3-pil)."""
import re
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

ROOT = Path(__file__).resolve().parents[2]
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
ZOOM = 2
MARK = (255, 150, 0)
PANEL = 560
MARGIN = 30  # around the screen, for the numbers of marks at its edges


def layout_constants():
    """The shared constants and each program's own, read from layout.h."""
    text = (ROOT / "src/display/layout.h").read_text()
    value = r"static constexpr (?:int|bool|int32_t) (\w+) = ([^;]+);"
    shared = {m[0]: m[1] for m in re.findall(r"inline constexpr (?:int|double) (\w+) = ([^;,]+);", text)}
    for m in re.finditer(r"inline constexpr int (\w+) = (\d+), (\w+) = (\d+);", text):
        shared[m[1]], shared[m[3]] = m[2], m[4]
    own = {}
    for name, body in re.findall(r"struct Layout<(\w+)> \{(.*?)\n\};", text, re.S):
        own[name] = dict(re.findall(value, body))
    return shared, own


class Sheet:
    def __init__(self, screen):
        w, h = screen.size
        self.image = Image.new("RGB", (w * ZOOM + 2 * MARGIN + PANEL, h * ZOOM + 2 * MARGIN),
                               (250, 250, 250))
        self.image.paste(screen.convert("RGB").resize((w * ZOOM, h * ZOOM), Image.NEAREST),
                         (MARGIN, MARGIN))
        self.draw = ImageDraw.Draw(self.image)
        self.small = ImageFont.truetype(FONT, 15)
        self.bold = ImageFont.truetype(BOLD, 15)
        self.title = ImageFont.truetype(BOLD, 19)
        self.legend_x = w * ZOOM + 2 * MARGIN + 10
        self.legend_y = 16
        self.count = 0

    def box(self, x0, y0, x1, y1, badge_at="left", outline=True):
        """Marks screen pixels x0..x1, y0..y1 and numbers the mark; without
        an outline only the number points at them (a line the box would hide)."""
        self.count += 1
        z, m = ZOOM, MARGIN
        left, top, right, bottom = x0 * z + m - 2, y0 * z + m - 2, x1 * z + m + 2, y1 * z + m + 2
        if outline:
            self.draw.rectangle([left, top, right, bottom], outline=MARK, width=3)
        else:
            top -= 12 - (bottom - top) // 2
        r = 12
        # The number sits outside the mark, on the side asked for.
        cx, cy = (left - r - 2, top + r) if badge_at == "left" else (right + r + 2, top + r)
        self.draw.ellipse([cx - r, cy - r, cx + r, cy + r], fill=MARK, outline=(0, 0, 0))
        self.draw.text((cx, cy), str(self.count), fill=(0, 0, 0), font=self.bold, anchor="mm")
        return self.count

    def heading(self, text):
        self.draw.text((self.legend_x, self.legend_y), text, fill=(0, 0, 0), font=self.title)
        self.legend_y += 34

    def entry(self, n, text, swatches=()):
        """Legend line n, wrapped to the panel; swatches: (colour, label) shown after it."""
        x = self.legend_x
        r = 11
        self.draw.ellipse([x, self.legend_y, x + 2 * r, self.legend_y + 2 * r], fill=MARK, outline=(0, 0, 0))
        self.draw.text((x + r, self.legend_y + r), str(n), fill=(0, 0, 0), font=self.bold,
                       anchor="mm")
        for line in wrap(text, self.small, PANEL - 60):
            self.draw.text((x + 32, self.legend_y + 2), line, fill=(20, 20, 20), font=self.small)
            self.legend_y += 20
        for colour, label in swatches:
            self.legend_y += 2
            self.draw.rectangle([x + 34, self.legend_y + 2, x + 50, self.legend_y + 16], fill=colour,
                                outline=(0, 0, 0))
            self.draw.text((x + 58, self.legend_y + 1), label, fill=(20, 20, 20), font=self.small)
            self.legend_y += 20
        self.legend_y += 12

    def line_sample(self, pattern, colour, label):
        """A legend swatch of an outline drawn with a 16-bit line pattern."""
        x, y = self.legend_x + 34, self.legend_y + 9
        for i in range(16 * 4):
            if pattern >> (15 - i % 16) & 1:
                self.draw.rectangle([x + 2 * i, y, x + 2 * i + 1, y + 1], fill=colour)
        self.draw.rectangle([x - 4, y - 8, x + 132, y + 9], outline=(0, 0, 0))
        self.draw.text((x + 140, self.legend_y), label, fill=(20, 20, 20), font=self.small)
        self.legend_y += 22


def wrap(text, font, width):
    lines, line = [], ""
    for word in text.split():
        trial = (line + " " + word).strip()
        if font.getlength(trial) > width and line:
            lines.append(line)
            line = word
        else:
            line = trial
    return lines + [line]


# The 16-colour palette of the screen, for the swatches.
PALETTE = {7: (170, 170, 170), 10: (85, 255, 85), 11: (85, 255, 255), 12: (255, 85, 85),
           13: (255, 85, 255), 14: (255, 255, 85), 15: (255, 255, 255), 4: (170, 0, 0)}


def annotate_sqmatch(sheet, shared, own):
    pitch = int(shared["kCellPitch"])
    strip = int(own["kPassedCellTop"])
    sheet.heading("sqmatch: the final screen")
    n = sheet.box(0, 0, pitch, pitch)
    sheet.entry(n, "The frame: its samples, in white, one column per frame, 25 columns to a row; "
                   "three rows show 75 frames whole (later ones fall over the template strip).",
                [(PALETTE[15], "samples")])
    n = sheet.box(0, pitch, pitch, 4 * pitch)
    sheet.entry(n, "Its three candidates beneath it, best first: each a copy of the candidate "
                   "template's cell, outlined in light red with the line style of its place:")
    for pattern, label in ((0xFFFF, "1st: solid"), (0x5555, "2nd: dotted"), (0x1111, "3rd: sparse dots")):
        sheet.line_sample(pattern, PALETTE[12], label)
    sheet.legend_y += 10
    n = sheet.box(0, strip, 25 * pitch, strip + 3 * pitch, "right")
    sheet.entry(n, "The template strip, redrawn for every frame (here the last): each template's "
                   "support points in its cell, in the support file's order, 25 to a row. Yellow: the "
                   "density test let it be fitted; grey: turned away. The light red outlines mark "
                   "this frame's candidates, in the same line styles.",
                [(PALETTE[14], "fitted"), (PALETTE[7], "turned away")])
    n = sheet.box(int(shared["kProgressLeft"]), int(shared["kProgressTop"]),
                  int(shared["kProgressRight"]), int(shared["kProgressBottom"]), "right")
    sheet.entry(n, "The progress bar: fills in light red over its dark red pattern as the frame's "
                   "templates are read; full at the end of each frame.",
                [(PALETTE[12], "done"), (PALETTE[4], "to do")])


def annotate_axmatch(sheet, shared, own):
    pitch = int(shared["kCellPitch"])
    upper = int(own["kFailedCellTop"])
    lower = int(own["kPassedCellTop"])
    sep = int(shared["kSeparatorY"])
    sheet.heading("axmatch: the final screen (its last page)")
    n = sheet.box(0, 0, pitch, pitch)
    sheet.entry(n, "The frame: its samples, in magenta, one column per frame, 25 frames to a page.",
                [(PALETTE[13], "samples")])
    n = sheet.box(0, pitch, pitch, 3 * pitch)
    sheet.entry(n, "Its two candidates beneath it, best first, each a copy of the candidate "
                   "template's cell with a solid outline:",
                [(PALETTE[12], "1st: light red"), (PALETTE[11], "2nd: light cyan")])
    n = sheet.box(0, sep, 640 - 1, sep, "right", outline=False)
    sheet.entry(n, "The separator under the row of frames.", [(PALETTE[10], "separator")])
    n = sheet.box(0, upper, 25 * pitch, upper + 3 * pitch, "right")
    sheet.entry(n, "Templates the density test turned away for this frame (here the last), in "
                   "grey, each in its cell of the upper rows.", [(PALETTE[7], "turned away")])
    n = sheet.box(0, lower, 25 * pitch, lower + 3 * pitch, "right")
    sheet.entry(n, "Templates fitted to it, in yellow, in the lower rows (gaps where a template "
                   "was turned away); the candidates' cells outlined in their colours.",
                [(PALETTE[14], "fitted")])
    n = sheet.box(int(shared["kProgressLeft"]), int(shared["kProgressTop"]),
                  int(shared["kProgressRight"]), int(shared["kProgressBottom"]), "right")
    sheet.entry(n, "The progress bar of the frame's templates, as in sqmatch.")
    sheet.legend_y += 6
    sheet.entry("P", "Pages: after every 25 frames the page is written (--screen=shot.png: "
                     "shot-P0.png, shot-P1.png, ...) and the screen is cleared. Without --batch the program "
                     "waits for a key after every frame; Escape ends the run.")


def main(program, screen_path, out_path):
    shared, own = layout_constants()
    sheet = Sheet(Image.open(screen_path))
    if program == "sqmatch":
        annotate_sqmatch(sheet, shared, own["SingleScale"])
    else:
        annotate_axmatch(sheet, shared, own["PerAxis"])
    sheet.image.save(out_path, optimize=True)


if __name__ == "__main__":
    main(*sys.argv[1:4])
