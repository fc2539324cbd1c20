#include "platform/foundation/PHAssetCollection.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/PHPhotoLibrary.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPhotosDomain = "PHPhotosErrorDomain";

std::unexpected<NSError> refused(long code, std::string message)
{
    return std::unexpected(NSError(kPhotosDomain, code, std::move(message)));
}

bool permitted()
{
    auto status = PHPhotoLibrary::authorizationStatus();
    return status == PHAuthorizationStatus::Authorized || status == PHAuthorizationStatus::Limited;
}

bool isPlainTitle(const std::string& title)
{
    return !title.empty() && title != "." && title != ".." && title.find('/') == std::string::npos
        && title.find('\0') == std::string::npos;
}

std::string extensionOfType(const std::string& type)
{
    if (type == kUTTypePNG)
        return ".png";
    if (type == kUTTypeJPEG)
        return ".jpg";
    if (type == kUTTypeGIF)
        return ".gif";
    if (type == kUTTypeBMP)
        return ".bmp";
    return "";
}

PHAssetMediaType kindOfExtension(std::string ext)
{
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".mp4" || ext == ".mov" || ext == ".m4v" || ext == ".avi")
        return PHAssetMediaType::Video;
    return PHAssetMediaType::Unknown;
}

fs::path newAssetPath(const std::string& extension)
{
    return PHPhotoLibrary::picturesDirectory() / ("jv_" + NSUUID().UUIDString() + extension);
}

} // namespace

std::vector<PHAssetCollection> PHAssetCollection::fetchUserAlbums()
{
    std::vector<PHAssetCollection> albums;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(PHPhotoLibrary::picturesDirectory(), ec)) {
        std::string name = entry.path().filename().string();
        if (entry.is_directory(ec) && !name.starts_with("."))
            albums.push_back({ PHAsset::localIdentifierForFileName(name + "/"), name, entry.path() });
    }
    std::sort(albums.begin(), albums.end(), [](const auto& a, const auto& b) { return a.localizedTitle < b.localizedTitle; });
    return albums;
}

std::optional<PHAssetCollection> PHAssetCollection::fetchUserAlbumWithTitle(const std::string& title)
{
    for (auto& album : fetchUserAlbums())
        if (album.localizedTitle == title)
            return album;
    return std::nullopt;
}

std::vector<fs::path> PHAssetCollection::files() const
{
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec))
            out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

Result<PHAsset> PHAssetChanges::creationRequestForAssetFromImageData(const Bytes& data)
{
    if (!permitted())
        return refused(kErrorAccessDenied, "The user has not allowed access to the photo library");
    std::string type = PHAsset::uniformTypeOfData(Bytes(data.begin(), data.begin() + std::min<std::size_t>(data.size(), 16)));
    if (type.empty())
        return refused(kErrorInvalidResource, "The data is not a picture");
    fs::path file = newAssetPath(extensionOfType(type));
    if (auto written = NSFileManager::writeAtomically(file.string(), data); !written)
        return refused(kErrorWriteFailed, written.error().message());
    return PHAsset { PHAsset::localIdentifierForFileName(file.filename().string()), PHAssetMediaType::Image, type, file };
}

Result<PHAsset> PHAssetChanges::creationRequestForAssetFromFile(const fs::path& source)
{
    if (!permitted())
        return refused(kErrorAccessDenied, "The user has not allowed access to the photo library");
    std::error_code ec;
    if (!fs::is_regular_file(source, ec) || fs::file_size(source, ec) == 0)
        return refused(kErrorInvalidResource, "No such file: " + source.filename().string());
    if (PHAsset::assetForFile(source))
        return creationRequestForAssetFromImageData(NSFileManager::defaultManager()->contentsAtPath(source.string()).value_or(Bytes {}));
    auto kind = kindOfExtension(source.extension().string());
    if (kind != PHAssetMediaType::Video)
        return refused(kErrorInvalidResource, "Not a picture or a video: " + source.filename().string());
    fs::path file = newAssetPath(source.extension().string());
    fs::path partial = file;
    partial += ".part";
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(partial, file, ec);
    if (ec) {
        fs::remove(partial, ec);
        return refused(kErrorWriteFailed, "The video could not be copied in");
    }
    return PHAsset { PHAsset::localIdentifierForFileName(file.filename().string()), kind, "public.mpeg-4", file };
}

Result<PHAssetCollection> PHAssetChanges::creationRequestForAssetCollectionWithTitle(const std::string& title)
{
    if (!permitted())
        return refused(kErrorAccessDenied, "The user has not allowed access to the photo library");
    if (!isPlainTitle(title))
        return refused(kErrorInvalidResource, "An album's title cannot name a place");
    fs::path folder = PHPhotoLibrary::picturesDirectory() / title;
    std::error_code ec;
    if (!fs::create_directory(folder, ec) && !fs::is_directory(folder, ec))
        return refused(kErrorWriteFailed, "The album could not be made");
    return PHAssetCollection { PHAsset::localIdentifierForFileName(title + "/"), title, folder };
}

Status PHAssetChanges::insertAsset(const PHAsset& asset, const PHAssetCollection& album)
{
    if (!permitted())
        return refused(kErrorAccessDenied, "The user has not allowed access to the photo library");
    std::error_code ec;
    if (!fs::is_directory(album.folder, ec))
        return refused(kErrorInvalidResource, "No such album: " + album.localizedTitle);
    if (!fs::is_regular_file(asset.file, ec))
        return refused(kErrorInvalidResource, "The asset is no longer in the library");
    fs::path target = album.folder / asset.file.filename();
    if (fs::exists(target, ec))
        return {};
    fs::create_hard_link(asset.file, target, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(asset.file, target, ec);
    }
    if (ec)
        return refused(kErrorWriteFailed, "The asset could not be put into " + album.localizedTitle);
    return {};
}
