#!/usr/bin/python3
"""Writes the icon fonts: the bundle's default (version 1) and the one the
icon font tests download (version 2).

Each is a small real TrueType font named "iconfont" whose glyphs are
symbols of DejaVu Sans (fonts-dejavu-core) moved to private-use code points
U+E600..., with the name map ("icon name" -> hex code point) beside it.
Version 2 draws a different glyph at U+E600, so a test can tell the two
apart. Needs python3-fonttools (Debian). Run from the repository root:

    /usr/bin/python3 scripts/gen-iconfont.py
"""
import json
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

root = Path(__file__).resolve().parent.parent
SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

ICONS_V1 = [  # (icon name, private code point, DejaVu symbol)
    ("icon-dp_power", 0xE600, 0x26A1),     # high voltage
    ("icon-dp_light", 0xE601, 0x2600),     # sun
    ("icon-dp_cool", 0xE602, 0x2744),      # snowflake
    ("icon-dp_home", 0xE603, 0x2302),      # house
    ("icon-dp_music", 0xE604, 0x266B),     # notes
    ("icon-dp_favorite", 0xE605, 0x2605),  # star
    ("icon-dp_notice", 0xE606, 0x26A0),    # warning sign
]
ICONS_V2 = [("icon-dp_power", 0xE600, 0x2665)] + ICONS_V1[1:6]  # heart at E600


def build(icons, version, ttf_path, map_path):
    font = TTFont(SOURCE)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.layout_features = []
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[symbol for _, _, symbol in icons])
    subsetter.subset(font)
    cmap = font.getBestCmap()
    mapping = {code: cmap[symbol] for _, code, symbol in icons}
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap = dict(mapping)
    names = font["name"]
    names.names = []
    for name_id, text in ((1, "iconfont"), (2, "Regular"), (3, f"iconfont-{version}"), (4, "iconfont"),
                          (5, f"Version {version}.0"), (6, "iconfont"), (16, "iconfont")):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    font.save(ttf_path)
    icon_map = {name: f"{code:x}" for name, code, _ in icons}
    map_path.write_text(json.dumps(icon_map, indent=1, sort_keys=True) + "\n", encoding="utf-8")
    print(f"{ttf_path.relative_to(root)}: {len(icons)} glyphs, {ttf_path.stat().st_size} bytes")


bundle = root / "app/bundle/DURezadIviverirArovudeVir.bundle"
build(ICONS_V1, 1, bundle / "iconfont.ttf", bundle / "iconname.json")
fixtures = root / "tests/uikit/iconfont/fixtures"
build(ICONS_V2, 2, fixtures / "iconfont-v2.ttf", fixtures / "iconname-v2.json")
