#pragma once
// The web-image loader on image views: the view shows the placeholder at
// once and the picture from the URL when it arrives. A new call on the same
// view (a reused table cell) cancels the earlier one, and an answer for an
// earlier URL is never shown. A missing or bad URL, a failed download or
// bytes that are no picture leave the placeholder in place.
//
//   jv_setImageWithURL(cell->iconView(), device.iconUrl(),
//       UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_device_empty"));
//
// The completion, when given, runs exactly once on the main queue (before
// the call returns when the picture is in the memory cache), after the view
// got the picture.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/webimage/JVWebImageManager.h"

void jv_setImageWithURL(const std::shared_ptr<UIImageView>& view, const std::string& url, UIImagePtr placeholder = nullptr,
    unsigned options = 0, JVWebImageCompletion completion = {},
    const std::shared_ptr<JVWebImageManager>& manager = JVWebImageManager::sharedManager());

// Stops the view's load; its completion gets NSURLErrorCancelled.
void jv_cancelCurrentImageLoad(const std::shared_ptr<UIImageView>& view);

// The URL the view last asked for; empty when none.
std::string jv_imageURL(const UIImageView& view);
