#pragma once
// PHAssetCollection and PHAssetChanges: adding to the photo library as
// this platform has it. A user album is a folder of the Pictures folder
// (PHPhotoLibrary::picturesDirectory()) named by its title, so the desktop
// user finds an app's pictures and videos under Pictures/<title>/. A new
// asset is a file of its own in the Pictures folder ("jv_<uuid>.<ext>",
// never replacing another); putting it into an album links the same file
// there (a copy where the file system has no links).
//
//   auto asset = PHAssetChanges::creationRequestForAssetFromFile(path);   // waits, as a change does
//   auto album = PHAssetCollection::fetchUserAlbumWithTitle("KalvorSmart");
//   if (!album) album = PHAssetChanges::creationRequestForAssetCollectionWithTitle("KalvorSmart");
//   PHAssetChanges::insertAsset(*asset, *album);
//
// Every change needs the user's permission (authorized or limited);
// without it the change fails with PHPhotosErrorDomain 3311.
//
// Thread-safety: any thread; two changes are not ordered against each other.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/PHAsset.h"

struct PHAssetCollection {
    std::string localIdentifier;
    std::string localizedTitle;
    std::filesystem::path folder;

    // The user albums, by title.
    static std::vector<PHAssetCollection> fetchUserAlbums();
    static std::optional<PHAssetCollection> fetchUserAlbumWithTitle(const std::string& title);
    // The files an album holds, by name.
    std::vector<std::filesystem::path> files() const;
};

class PHAssetChanges {
public:
    static constexpr long kErrorAccessDenied = 3311;
    static constexpr long kErrorInvalidResource = 3302;
    static constexpr long kErrorWriteFailed = 3305;

    // Encoded picture bytes (PNG, JPEG, ...): the kind is read from them.
    static Result<PHAsset> creationRequestForAssetFromImageData(const Bytes& data);
    // A video file (or picture file), copied in; the source stays.
    static Result<PHAsset> creationRequestForAssetFromFile(const std::filesystem::path& file);
    // A title that names a file, or is empty, "." or "..", is refused.
    static Result<PHAssetCollection> creationRequestForAssetCollectionWithTitle(const std::string& title);
    static Status insertAsset(const PHAsset& asset, const PHAssetCollection& album);
};
