#!/usr/bin/env python3
"""Draws the in-app push banner's picture into the app bundle: a 40-point
bell on the brand's orange."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_kit_pictures import Canvas, circle, rgba, rrect  # noqa: E402


def main(root):
    out = f"{root}/JVSmartPushNotificationModuleRes.bundle"
    os.makedirs(out, exist_ok=True)
    c = Canvas(40, 40)
    c.shade(rrect(0, 0, 40, 40, 9), rgba("#FF5A28"))
    # The bell: a dome, its flared rim and the clapper.
    c.shade(lambda x, y: 11 <= y < 27 and abs(x - 20) <= 5 + (y - 11) * 0.25, rgba("#FFFFFF"))
    c.shade(circle(20, 12, 5), rgba("#FFFFFF"))
    c.shade(lambda x, y: 26 <= y < 29 and abs(x - 20) <= 11, rgba("#FFFFFF"))
    c.shade(circle(20, 31, 3), rgba("#FFFFFF"))
    c.save(f"{out}/jv_push_notification_arraw.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
