#pragma once
// Draws view trees headlessly: a view (with its subviews) or the whole
// screen (every visible window, back to front) into an image, and from
// there to PNG. A layout pass runs first, and running animations show as
// they are at the current clock time.
//
// A view drawn by name and the screen each keep their picture
// (LayerCompositor), so drawing them again costs only what changed.
//
//   auto image = ViewRenderer::snapshot(*window);
//   ViewRenderer::writePNG(*window, "login.png");

#include <filesystem>
#include <memory>

#include "platform/foundation/NSError.h"
#include "platform/uikit/graphics/UIImage.h"

class UIView;

class ViewRenderer {
public:
    // `scale` 0 means the main screen's scale.
    static UIImagePtr snapshot(UIView& view, double scale = 0);
    static UIImagePtr snapshotScreen(double scale = 0);
    static Status writePNG(UIView& view, const std::filesystem::path& path, double scale = 0);
};
