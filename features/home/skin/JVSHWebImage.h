#pragma once
// Pictures at an address for the default skin's views (the weather icon,
// the scene cards' covers and icons), fetched by the platform's web-image
// loader unless another loader is installed (tests hold the answers back to
// see the order). A picture that arrives after the view was given another
// address, or after the view is gone, is dropped.
//
//   jvsh_setImageWithURL(iconView, weather->weatherIcon, nullptr);
//   jvsh_setWebImageLoader([](const std::string& url, auto done) { loader->load(url, done); });
//
// Thread-safety: main thread; a loader calls `done` once, on the main queue,
// with nullptr when the picture could not be had.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"

using JVSHWebImageDone = std::function<void(UIImagePtr image)>;
using JVSHWebImageLoader = std::function<void(const std::string& url, JVSHWebImageDone done)>;

// nullptr removes the loader.
void jvsh_setWebImageLoader(JVSHWebImageLoader loader);

// Shows `placeholder` at once, then the picture at `url` when the loader
// delivers it; `completed` runs with that picture. An empty address only
// shows the placeholder.
void jvsh_setImageWithURL(const std::shared_ptr<UIImageView>& view, const std::string& url, UIImagePtr placeholder,
    JVSHWebImageDone completed = nullptr);

// The address the view shows or waits for; empty when none.
std::string jvsh_imageURL(const UIImageView& view);
