#!/usr/bin/env python3
"""scripts/check-pictures over small trees. Each case is a piece of code,
the pictures app/bundle holds and the pictures the check must name."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-pictures")

HELPERS = '''
constexpr const char* kImages = "Login.bundle/images/";
UIImagePtr loginImage(const char* name) { return UIImage::imageNamed(std::string(kImages) + name); }
std::string skinName(const char* name) { return std::string("Skin.bundle/") + name; }
UIImagePtr panelImage(std::string_view name)
{
    if (auto image = UIImage::imageNamed("Panel.bundle/" + std::string(name)))
        return image;
    return UIImage::imageNamed(name);
}
std::shared_ptr<UIImageView> picture(const char* name, CGRect frame)
{
    auto view = std::make_shared<UIImageView>(frame);
    view->setImage(UIImage::imageNamed(std::string("H.bundle/") + name));
    return view;
}
namespace {
UIImagePtr icon(const std::string& name) { return UIImage::imageNamed("Own.bundle/" + name); }
}
'''

HEADER = '''
UIImagePtr loginImage(const char* name);
std::string skinName(const char* name);
UIImagePtr panelImage(std::string_view name);
std::shared_ptr<UIImageView> picture(const char* name, CGRect frame);
'''

# (what, code in features/a/A.cpp, files in app/bundle, pictures named)
CASES = [
    ("a literal at @2x is found", 'UIImage::imageNamed("jv_logo");', ["jv_logo@2x.png"], []),
    ("a literal at @3x only is found", 'UIImage::imageNamed("jv_logo");', ["jv_logo@3x.png"], []),
    ("a missing literal", 'UIImage::imageNamed("jv_logo");', ["jv_log@2x.png"], ["jv_logo"]),
    ("a bundle path", 'UIImage::imageNamed("A.bundle/x/jv_tab");', ["jv_tab@2x.png"], ["A.bundle/x/jv_tab"]),
    ("a name with its extension", 'UIImage::imageNamed("bg.jpg");', ["bg.jpg"], []),
    ("both sides of a ternary", 'UIImage::imageNamed(on ? "jv_on" : "jv_off");', ["jv_on@2x.png"], ["jv_off"]),
    ("a ternary beside a qualified name", 'UIImage::imageNamed(a::b(x) ? "jv_on" : "jv_off");', [], ["jv_off", "jv_on"]),
    ("a constant of the file", 'constexpr const char* kEye = "jv_eye";\nUIImage::imageNamed(kEye);', [], ["jv_eye"]),
    ("each name of a table a load picks from", 'constexpr const char* kFrames[] = { "jv_f1", "jv_f2", "jv_f3" };\n'
     'UIImage::imageNamed(kFrames[i]);', ["jv_f1@2x.png", "jv_f3@2x.png"], ["jv_f2"]),
    ("a table through a helper's prefix", 'constexpr const char* kFrames[] = { "jv_f1" };\nloginImage(kFrames[0]);',
     ["jv_f1@2x.png"], ["Login.bundle/images/jv_f1"]),
    ("a concatenation of literals and constants",
     'constexpr const char* kBundle = "B.bundle/";\nUIImage::imageNamed(std::string(kBundle) + "jv_x");', ["B.bundle/jv_x@2x.png"], []),
    ("a file's constant wins over another file's", 'constexpr const char* kImages = "Mine.bundle/";\n'
     'UIImage::imageNamed(std::string(kImages) + "jv_x");', ["Login.bundle/images/jv_x@2x.png"], ["Mine.bundle/jv_x"]),
    ("a helper's prefix", 'loginImage("jv_text_clean");', ["jv_text_clean@2x.png"], ["Login.bundle/images/jv_text_clean"]),
    ("a helper that falls back to the bare name", 'panelImage("jv_mic");', ["jv_mic@2x.png"], []),
    ("a helper's prefix found", 'panelImage("jv_mic"); loginImage("jv_a");',
     ["Panel.bundle/jv_mic@2x.png", "Login.bundle/images/jv_a@3x.png"], []),
    ("an image view maker with more arguments", 'addSubview(picture("jv_error", CGRect::make(0, 0, 5, 5)));', [],
     ["H.bundle/jv_error"]),
    ("a name builder inside a load", 'UIImage::imageNamed(skinName("jv_arrow"));', [], ["Skin.bundle/jv_arrow"]),
    ("another file's own helper is not this file's", 'auto text = icon("jv_x");', [], []),
    ("a name builder outside a load is no picture", 'auto key = skinName("jv_arrow");', [], []),
    ("a value_or fallback", 'UIImage::imageNamed(custom().value_or("jv_list_empty"));', [], ["jv_list_empty"]),
    ("a name from data is not checked", 'UIImage::imageNamed(row["image"].stringValue());', [], []),
    ("a comment is not code", '// UIImage::imageNamed("jv_gone");\n/* UIImage::imageNamed("jv_gone2"); */', [], []),
    ("a built name over its values", 'UIImage::imageNamed("jv_camera_message_msgType_" + m.code);',
     ["jv_camera_message_msgType_ipc_motion@2x.png", "jv_camera_message_msgType_ipc_sound@2x.png"],
     ["jv_camera_message_msgType_ipc_doorbell"]),
    ("a formatted name over its values", 'UIImage::imageNamed(format("Activator.bundle/jv_activator_num_%d", i));',
     ["Activator.bundle/jv_activator_num_1@2x.png"],
     ["Activator.bundle/jv_activator_num_2", "Activator.bundle/jv_activator_num_3"]),
    ("a built name with no values is not guessed", 'UIImage::imageNamed("jv_other_" + code);', [], []),
    ("an animated picture is a gif", 'AnimatedImage::animatedImageNamed("H.bundle/jv_loading");',
     ["H.bundle/jv_loading@2x.png"], ["H.bundle/jv_loading"]),
    ("an animated picture found", 'AnimatedImage::animatedImageNamed("H.bundle/jv_loading");', ["H.bundle/jv_loading.gif"], []),
]


def run_check(code, pictures, where="features/a/A.cpp"):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "features", "h"))
        with open(os.path.join(root, "features", "h", "Helpers.cpp"), "w") as f:
            f.write(HELPERS)
        with open(os.path.join(root, "features", "h", "Helpers.h"), "w") as f:
            f.write(HEADER)
        os.makedirs(os.path.join(root, os.path.dirname(where)), exist_ok=True)
        with open(os.path.join(root, where), "w") as f:
            f.write('#include "features/h/Helpers.h"\nvoid f()\n{\n' + code + "\n}\n")
        for p in pictures:
            path = os.path.join(root, "app", "bundle", p)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "wb").close()
        out = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        named = sorted(line.split(": no picture")[0] for line in out.stdout.splitlines() if ": no picture" in line)
        return out.returncode, named, out.stdout


class CheckPictures(unittest.TestCase):
    def test_each_load_it_follows(self):
        for what, code, pictures, missing in CASES:
            with self.subTest(what):
                status, named, out = run_check(code, pictures)
                self.assertEqual(named, sorted(missing), out)
                self.assertEqual(status, 1 if missing else 0, out)

    def test_names_the_place_of_each_load(self):
        status, _, out = run_check('UIImage::imageNamed("jv_a");\nUIImage::imageNamed("jv_a");', [])
        self.assertEqual(status, 1)
        self.assertIn("jv_a: no picture in app/bundle, loaded at features/a/A.cpp:4, features/a/A.cpp:5", out)

    def test_tests_and_tools_are_not_checked(self):
        for where in ("tests/a/A.cpp", "tools/a/A.cpp"):
            with self.subTest(where):
                status, named, out = run_check('UIImage::imageNamed("jv_gone");', [], where)
                self.assertEqual((status, named), (0, []), out)


if __name__ == "__main__":
    unittest.main()
