#pragma once
// plugin.preview: pictures of a page full screen (JVHybridImageGalleryVC).
//   media  {"type": "image" | "video", "url": string}
//            an image opens over its one picture; 1202 "param is not a
//            Object.", "param.type is missing or invalid.", "param.url is
//            missing." in that order. This desktop build has no video
//            player: a video answers 1201 "video is not supported" rather
//            than a success that shows nothing.
//   images {"images": [url...], "initialIndex": n = 0}
//            the non-empty strings of "images", starting at initialIndex
//            (past the end or below 0: the last one), page indicator on;
//            no usable address shows nothing. Success either way; 1202
//            "param is not a Object." or "images is not a Array.".
//
// Thread-safety: main thread only.

#include <string>

#include "features/panel/web/JVHybridPlugin.h"

class JVHybridPreviewPlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridPreviewPlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "preview"; }
    static bool requiresSingletonInstance() { return false; }
    JVHybridPreviewPlugin();
};
