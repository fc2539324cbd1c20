#!/usr/bin/python3
"""Draws the Bluetooth page's tips cards, one per language, into
app/bundle/Activator.bundle at @2x and @3x: a phone whose Bluetooth switch
is on, and under it the card's lettering, "turn Bluetooth on" and how, in
the card's language. The page lays its close button over the card's
bottom 53 points, so the lettering stays above them.

The shapes come from make_camera_pictures' drawer; the lettering is set
with Pillow (python3-pil) in Debian's DejaVu Sans (English) and
WenQuanYi Micro Hei (Chinese) fonts, hence the system interpreter. Run
again after changing a shape or a text."""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_camera_pictures import draw, arc  # noqa: E402
from make_pairing_pictures import BLUE, DARK, W, rune  # noqa: E402

CARD_W, CARD_H = 280, 340
FONTS = {
    "en": ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0),
    "cn": ("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0),
}
TEXTS = {
    "en": ("Turn on Bluetooth", ["Open Settings and switch Bluetooth", "on to find the device nearby."]),
    "cn": ("请打开蓝牙", ["请在系统设置中打开蓝牙，", "以便搜索附近的设备。"]),
}
# Points: the title's and the lines' sizes and where they start.
TITLE_SIZE, LINE_SIZE, TITLE_TOP, LINE_TOP, LINE_GAP = 17, 13, 226, 252, 19


def phone():
    card = [("box", W, 0, 0, CARD_W, CARD_H, 12), ("box", "#F4F6FA", 90, 24, 190, 214, 14), ("box", DARK, 96, 30, 184, 208, 10),
            ("box", W, 100, 40, 180, 198, 4), ("box", "#E8EBF2", 108, 58, 172, 82, 4)]
    card += rune(120, 70, 16, BLUE, 2) + [("box", BLUE, 144, 62, 166, 78, 8), ("disc", W, 158, 70, 6)]
    card += [("line", BLUE, arc(140, 120, 18, 200, 340, 12), 2.2), ("line", BLUE, arc(140, 120, 28, 205, 335, 14), 2.2)]
    card += [("disc", BLUE, 140, 124, 5), ("box", "#E8EBF2", 108, 150, 172, 162, 3), ("box", "#E8EBF2", 108, 170, 156, 182, 3)]
    return card


def letter(path, lang, scale):
    bold, regular, index = FONTS[lang]
    title, lines = TEXTS[lang]
    image = Image.open(path).convert("RGBA")
    pen = ImageDraw.Draw(image)
    centre = CARD_W * scale / 2
    head = ImageFont.truetype(bold, TITLE_SIZE * scale, index=index)
    pen.text((centre, TITLE_TOP * scale), title, font=head, fill=(0x22, 0x24, 0x2C, 255), anchor="mt")
    body = ImageFont.truetype(regular, LINE_SIZE * scale, index=index)
    for i, line in enumerate(lines):
        pen.text((centre, (LINE_TOP + i * LINE_GAP) * scale), line, font=body, fill=(0x81, 0x82, 0x8B, 255), anchor="mt")
    image.save(path)


def main(root):
    out = f"{root}/Activator.bundle"
    os.makedirs(out, exist_ok=True)
    for lang in ("cn", "en"):
        stem = f"{out}/jv_device_bletip_{lang}"
        for scale in (2, 3):
            draw(stem, CARD_W, CARD_H, phone(), scale=scale)
            letter(f"{stem}@{scale}x.png", lang, scale)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
