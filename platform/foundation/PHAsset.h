#pragma once
// PHAsset: one picture of the photo library (PHPhotoLibrary's Pictures
// folder) with a local identifier that stays the same for the same file
// name across runs ("<8-4-4-4-12 hex>/L0/001", derived from the name), its
// media kind and its uniform type, read from the file's first bytes rather
// than its name. Each asset has one resource of the photo kind whose bytes
// are the file's.
//
//   for (const auto& asset : PHAsset::fetchImageAssets()) ...
//   auto resources = PHAssetResource::assetResourcesForAsset(asset);
//   auto bytes = PHAssetResourceManager::dataForAssetResource(resources[0]);
//
// Thread-safety: plain values; the fetches read the folder, from any thread.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

enum class PHAssetMediaType { Unknown = 0, Image = 1, Video = 2, Audio = 3 };
enum class PHAssetResourceType { Photo = 1, Video = 2, Audio = 3 };

inline constexpr const char* kUTTypeJPEG = "public.jpeg";
inline constexpr const char* kUTTypePNG = "public.png";
inline constexpr const char* kUTTypeGIF = "com.compuserve.gif";
inline constexpr const char* kUTTypeBMP = "com.microsoft.bmp";

struct PHAsset {
    std::string localIdentifier;
    PHAssetMediaType mediaType { PHAssetMediaType::Image };
    std::string uniformTypeIdentifier;
    std::filesystem::path file;

    // The library's pictures (PNG, JPEG, GIF, BMP by content), by file name.
    static std::vector<PHAsset> fetchImageAssets();
    static std::optional<PHAsset> fetchAssetWithLocalIdentifier(const std::string& localIdentifier);
    static std::optional<PHAsset> assetForFile(const std::filesystem::path& file);
    // The identifier a file of that name gets.
    static std::string localIdentifierForFileName(const std::string& name);
    // The uniform type of encoded picture bytes; empty when not a picture.
    static std::string uniformTypeOfData(const Bytes& head);
};

struct PHAssetResource {
    PHAssetResourceType type { PHAssetResourceType::Photo };
    std::string assetLocalIdentifier;
    std::string uniformTypeIdentifier;
    std::string originalFilename;
    std::filesystem::path file;

    static std::vector<PHAssetResource> assetResourcesForAsset(const PHAsset& asset);
};

class PHAssetResourceManager {
public:
    // The resource's stored bytes, unchanged.
    static Result<Bytes> dataForAssetResource(const PHAssetResource& resource);
};
