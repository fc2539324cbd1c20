#!/usr/bin/env python3
"""The pictures tools/art draws come at every scale their kin ship: where
most pictures of a bundle folder of app/bundle (at its top, most pictures
of one family, "jv_panel_*") have an @3x file, a picture the drawings make
has its @3x beside its @2x (the screens run at scale 3, and an @2x
picture there is drawn enlarged, soft)."""
import glob
import os
import re
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
BUNDLE = os.path.join(ROOT, "app", "bundle")
ART = os.path.join(ROOT, "tools", "art")


def drawn_names():
    names = set()
    for script in glob.glob(os.path.join(ART, "*.py")):
        with open(script, encoding="utf-8") as f:
            names.update(re.findall(r"[A-Za-z0-9_]+", f.read()))
    return names


def kin(bundle, folder, name):
    """The group a picture is judged with: its folder, or at the top of the
    bundle, where unrelated pictures lie side by side, its family."""
    if os.path.samefile(folder, bundle):
        return "_".join(name.split("_")[:2])
    return ""


def soft_pictures(bundle, drawn):
    """(folder, picture) of drawn pictures at @2x only among kin mostly at @3x."""
    out = []
    for folder, _, files in os.walk(bundle):
        names = set(files)
        groups = {}
        for f in sorted(files):
            if f.endswith("@2x.png"):
                name = f[: -len("@2x.png")]
                groups.setdefault(kin(bundle, folder, name), []).append(name)
        for doubles in groups.values():
            alone = [n for n in doubles if f"{n}@3x.png" not in names]
            if 2 * (len(doubles) - len(alone)) > len(doubles):
                out += [(os.path.relpath(folder, bundle), n) for n in alone if n in drawn]
    return sorted(out)


class PictureScalesTest(unittest.TestCase):
    def test_drawn_pictures_have_their_folders_scales(self):
        self.assertEqual(soft_pictures(BUNDLE, drawn_names()), [])

    def test_the_rule_over_a_small_tree(self):
        with tempfile.TemporaryDirectory() as tree:
            def put(path):
                os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
                open(os.path.join(tree, path), "wb").close()
            for name in ("a", "b", "c"):
                put(f"Mostly.bundle/{name}@2x.png")
                put(f"Mostly.bundle/{name}@3x.png")
            put("Mostly.bundle/drawn_alone@2x.png")
            put("Mostly.bundle/shipped_alone@2x.png")
            put("Few.bundle/drawn_too@2x.png")
            put("Few.bundle/x@2x.png")
            put("Few.bundle/x@3x.png")
            for name in ("jv_panel_a", "jv_panel_b"):
                put(f"{name}@2x.png")
                put(f"{name}@3x.png")
            put("jv_panel_more@2x.png")
            put("jv_other_more@2x.png")
            put("jv_other_x@2x.png")
            put("jv_other_x@3x.png")
            found = soft_pictures(tree, {"drawn_alone", "drawn_too", "jv_panel_more", "jv_other_more"})
            self.assertEqual(found, [(".", "jv_panel_more"), ("Mostly.bundle", "drawn_alone")])


if __name__ == "__main__":
    unittest.main()
