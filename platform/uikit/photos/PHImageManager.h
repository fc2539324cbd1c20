#pragma once
// PHImageManager: a library picture decoded into an image, whatever its
// stored type: PNG and JPEG through UIImage, and the desktop's plain
// Windows bitmaps (uncompressed 24- and 32-bit BMP) here, so callers that
// need an image of a type they do not keep can re-encode it.
//
//   auto image = PHImageManager::requestImageForAsset(asset);   // Result<UIImagePtr>
//
// Thread-safety: any thread; reads the asset's file.

#include "platform/foundation/PHAsset.h"
#include "platform/uikit/graphics/UIImage.h"

class PHImageManager {
public:
    static Result<UIImagePtr> requestImageForAsset(const PHAsset& asset);
    static Result<UIImagePtr> decodeBitmap(const Bytes& bmp);
};
