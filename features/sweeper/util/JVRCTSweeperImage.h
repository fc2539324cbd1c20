#pragma once
// Map icons: the pictures of the map kit's own bundle, and icons a panel
// names by URL, loaded over the web-image loader with a placeholder.
//
//   jvrct_setSweeperImageWithURL(view, url, jvrct_imageNamed("jv_panel_sweeper_marker_icon"),
//       [](UIImagePtr image, CGSize size) { ... });
//
// The completion gets the picture shown and its size in points: the
// placeholder's when the load fails; the picture's point size when the URL
// names "@2x" or "@3x"; else its pixels over the screen's scale. Without a
// completion the view takes that size. A picture over 640 pixels on a side
// is shown shrunk to that (its size stays as said). It runs once, on the
// main queue, unless a newer load on the same view replaced this one.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/webimage/JVWebImageManager.h"

// A picture of the map kit's bundle; null when it has none of that name.
UIImagePtr jvrct_imageNamed(const std::string& name);

// The main screen's scale, read once.
double JVRCTScreenScale();

using JVRCTSweeperImageDone = std::function<void(UIImagePtr image, CGSize size)>;

void jvrct_setSweeperImageWithURL(const std::shared_ptr<UIImageView>& view, const std::string& url, UIImagePtr placeholder,
    JVRCTSweeperImageDone completed = nullptr,
    const std::shared_ptr<JVWebImageManager>& manager = JVWebImageManager::sharedManager());

// Fetches an icon ahead into the loader's caches, so it shows at once when
// its mark is placed. Text that is no http(s) address is left alone.
void jvrct_prefetchSweeperImage(const Value& url,
    const std::shared_ptr<JVWebImageManager>& manager = JVWebImageManager::sharedManager());

// The size a loaded picture is shown at (see above).
CGSize JVRCTSweeperImageSize(const UIImagePtr& image, const std::string& url);
