#pragma once
// plugin.preview: pictures (JVHybridImageGalleryVC) and videos of a page,
// full screen.
//   media  {"type": "image" | "video", "url": string}
//            an image opens over its one picture; a video plays full
//            screen in the container's navigation view
//            (JVHybridVideoPlayerView, one per page: a second video
//            replaces the address), from https or http only (1202
//            "param.url is invalid." for others, so a page cannot play
//            local files; the player itself plays only the cloud's hosts,
//            as every video player of the app); 1202 "param is not a Object.", "param.type is
//            missing or invalid.", "param.url is missing." in that order.
//   images {"images": [url...], "initialIndex": n = 0}
//            the non-empty strings of "images", starting at initialIndex
//            (past the end or below 0: the last one), page indicator on;
//            no usable address shows nothing. Success either way; 1202
//            "param is not a Object." or "images is not a Array.".
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/panel/web/JVHybridPlugin.h"

class JVHybridVideoPlayerView;

class JVHybridPreviewPlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridPreviewPlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "preview"; }
    static bool requiresSingletonInstance() { return false; }
    JVHybridPreviewPlugin();

    // Made on first use.
    const std::shared_ptr<JVHybridVideoPlayerView>& playerView();

private:
    std::shared_ptr<JVHybridVideoPlayerView> m_playerView;
};
