#include "platform/foundation/PHAsset.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/foundation/PHPhotoLibrary.h"

namespace {

constexpr const char* kDomain = "PHPhotosErrorDomain";

Bytes readHead(const std::filesystem::path& file, std::size_t count)
{
    std::ifstream in(file, std::ios::binary);
    Bytes head(count);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(count));
    head.resize(std::size_t(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}

__extension__ typedef unsigned __int128 Hash128;

// 128-bit FNV-1a: the same name always gives the same identifier.
std::string identifierOf(const std::string& name)
{
    Hash128 hash = (static_cast<Hash128>(0x6c62272e07bb0142ULL) << 64) | 0x62b821756295c58dULL;
    const Hash128 prime = (static_cast<Hash128>(0x0000000001000000ULL) << 64) | 0x000000000000013BULL;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= prime;
    }
    unsigned char b[16];
    for (int i = 0; i < 16; ++i)
        b[i] = static_cast<unsigned char>(hash >> (8 * (15 - i)));
    char text[64];
    std::snprintf(text, sizeof text,
        "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X/L0/001", b[0], b[1], b[2], b[3], b[4],
        b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

} // namespace

std::string PHAsset::uniformTypeOfData(const Bytes& h)
{
    if (h.size() >= 8 && h[0] == 0x89 && h[1] == 'P' && h[2] == 'N' && h[3] == 'G')
        return kUTTypePNG;
    if (h.size() >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF)
        return kUTTypeJPEG;
    if (h.size() >= 6 && h[0] == 'G' && h[1] == 'I' && h[2] == 'F' && h[3] == '8')
        return kUTTypeGIF;
    if (h.size() >= 2 && h[0] == 'B' && h[1] == 'M')
        return kUTTypeBMP;
    return {};
}

std::string PHAsset::localIdentifierForFileName(const std::string& name) { return identifierOf(name); }

std::optional<PHAsset> PHAsset::assetForFile(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    std::string type = uniformTypeOfData(readHead(file, 16));
    if (type.empty())
        return std::nullopt;
    return PHAsset { identifierOf(file.filename().string()), PHAssetMediaType::Image, type, file };
}

std::vector<PHAsset> PHAsset::fetchImageAssets()
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(PHPhotoLibrary::picturesDirectory(), ec))
        if (entry.is_regular_file(ec) && !entry.path().filename().string().starts_with("."))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<PHAsset> assets;
    for (const auto& file : files)
        if (auto asset = assetForFile(file))
            assets.push_back(std::move(*asset));
    return assets;
}

std::optional<PHAsset> PHAsset::fetchAssetWithLocalIdentifier(const std::string& localIdentifier)
{
    for (auto& asset : fetchImageAssets())
        if (asset.localIdentifier == localIdentifier)
            return asset;
    return std::nullopt;
}

std::vector<PHAssetResource> PHAssetResource::assetResourcesForAsset(const PHAsset& asset)
{
    if (asset.mediaType != PHAssetMediaType::Image || asset.file.empty())
        return {};
    return { PHAssetResource { PHAssetResourceType::Photo, asset.localIdentifier, asset.uniformTypeIdentifier,
        asset.file.filename().string(), asset.file } };
}

Result<Bytes> PHAssetResourceManager::dataForAssetResource(const PHAssetResource& resource)
{
    std::ifstream in(resource.file, std::ios::binary);
    if (!in)
        return std::unexpected(NSError(kDomain, 3303, "The photo is no longer in the library"));
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
