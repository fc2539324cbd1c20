#!/usr/bin/env python3
"""Draws the value-added pages' pictures into the app bundle: the linked
assistant's badge of the app-flip page (four dots in the assistant's
colours) and the app's own 60-point icon the consent page shows."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_kit_pictures import Canvas, circle, rgba, rrect  # noqa: E402


def main(root):
    out = f"{root}/JVValueAddedServiceModule.bundle/images"
    os.makedirs(out, exist_ok=True)
    c = Canvas(64, 64)
    c.shade(rrect(0, 0, 64, 64, 12), rgba("#FFFFFF"))
    for (x, y, r), colour in zip(((20, 26, 7), (34, 26, 7), (46, 26, 7), (27, 40, 7)),
                                 ("#4285F4", "#EA4335", "#FBBC05", "#34A853")):
        c.shade(circle(x, y, r), rgba(colour))
    c.save(f"{out}/jv_google_flip_icon.png")
    # The app's icon: a house on the brand's orange.
    c = Canvas(60, 60)
    c.shade(rrect(0, 0, 60, 60, 13), rgba("#FF5A28"))
    c.shade(lambda x, y: 16 <= x < 44 and 30 <= y < 46, rgba("#FFFFFF"))
    c.shade(lambda x, y: y >= 14 + 0 and y < 31 and abs(x - 30) <= (y - 14) * 1.05, rgba("#FFFFFF"))
    c.shade(lambda x, y: 26 <= x < 34 and 36 <= y < 46, rgba("#FF5A28"))
    c.save(f"{root}/AppIcon60x60.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
