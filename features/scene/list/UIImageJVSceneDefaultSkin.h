#pragma once
// The scene tab's pictures: those of its skin bundle
// ("JVSmartSceneDefaultUISkin.bundle" in the main bundle). Each caller
// decides what to show without one.
//
//   button->setImage(jv_scene_default_skin_imageNamed("jv_scene_add"), UIControlStateNormal);
//
// Thread-safety: main thread.

#include <string>

#include "platform/uikit/graphics/UIImage.h"

// nullptr when the bundle or the picture is missing.
UIImagePtr jv_scene_default_skin_imageNamed(const std::string& name);
