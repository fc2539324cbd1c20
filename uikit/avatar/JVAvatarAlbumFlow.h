#pragma once
// JVAvatarAlbumFlow: the album road to a square picture, as the pages that
// change a picture take it: ask for the library, present the album picker
// full screen over the top view controller, and hand the cropped square
// on. A refused library shows the alert that leads to the settings ("jv_set_photoalbum"); a
// picker error of another kind is logged and shows nothing.
//
//   JVAvatarAlbumFlow::pick([weak](const UIImagePtr& square) { if (auto s = weak.lock()) s->upload(square); });
//
// Thread-safety: main thread only.

#include <functional>

#include "platform/uikit/graphics/UIImage.h"

namespace JVAvatarAlbumFlow {

void pick(std::function<void(const UIImagePtr&)> picked);

} // namespace JVAvatarAlbumFlow
