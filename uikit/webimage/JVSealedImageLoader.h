#pragma once
// JVSealedImageLoader: pictures sealed in the camera picture format
// ("address@key" in message and browser texts), downloaded over the SDK's
// HTTPS settings, opened off the main thread and handed back on it. The
// key is registered under the address (without its query) in the coder's
// key map, so later loaders that know only the address find it.
//
//   JVSealedImageLoader::load(address, key, [](UIImagePtr image, const std::optional<NSError>& error) { ... });
//   jv_setSealedImage(cell->pictureView(), address, key);
//
// The completion runs exactly once, on the main queue. Errors: the
// download's, JVWebImageErrorDomain for a status other than 2xx, or the
// coder's (wrong key, damaged blob, no picture).
//
// Thread-safety: main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIImage.h"

class JVSealedImageLoader {
public:
    using Completion = std::function<void(UIImagePtr image, const std::optional<NSError>& error)>;
    static void load(const std::string& address, const std::string& key, Completion completion);
};

// Shows the opened picture in the view; a later call on the same view wins,
// and a failure leaves the view as it was. `completion` runs after the view
// got the picture, and only for the view's current load (never for one a
// later call or jv_cancelSealedImageLoad replaced).
void jv_setSealedImage(const std::shared_ptr<UIImageView>& view, const std::string& address, const std::string& key,
    JVSealedImageLoader::Completion completion = {});
// Forgets the view's sealed load, so its answer is never shown (a reused cell).
void jv_cancelSealedImageLoad(const std::shared_ptr<UIImageView>& view);
// Views whose load has not answered yet.
std::size_t jv_sealedImageLoadsPending();
