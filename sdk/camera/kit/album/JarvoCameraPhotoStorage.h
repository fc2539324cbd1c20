#pragma once
// JarvoCameraPhotoStorage: the local camera album, Documents/ipc_photo_library.
// It names the files of a new snapshot or recording (from the current
// instant, made unique so nothing is overwritten), keeps one catalogue per
// day (ipc_photo_date_catalog/<yyyy-MM-dd>, a binary plist written
// atomically), reads recordings' lengths from their MP4 and lists the
// album by day, for all cameras or for one.
//
//   auto& album = JarvoCameraPhotoStorage::sharedStorage();
//   auto item = album.makePhotoItemForCamera(devId, false);
//   write(album.photoDirectoryPath() + "/" + item.filePath);
//   album.saveItem(item);
//
// Catalogue: {"$archiver": "JVKeyedArchiver", "$class": "Kalvor_JarvoCameraPhotoItem",
// "root": [item, ...]} with each item's archived keys, oldest first. A file
// that is not such a catalogue, or an entry naming anything but a bare file
// name, reads as nothing.
//
// Thread-safety: main thread only.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoItem.h"

class JarvoCameraPhotoStorage {
public:
    static constexpr const char* kAlbumFolder = "ipc_photo_library";
    static constexpr const char* kCatalogFolder = "ipc_photo_date_catalog";
    static constexpr const char* kArchivedClass = "Kalvor_JarvoCameraPhotoItem";

    static JarvoCameraPhotoStorage& sharedStorage();
    // Tests keep the album under their own folder; empty puts back Documents.
    void setDocumentsDirectory(std::string directory);

    JarvoCameraPhotoItem makePhotoItemForCamera(const std::string& devId, bool isVideo);
    std::string photoDirectoryPath();
    std::string absolutePath(const std::string& name);
    void calcVideoDurationTimeForItem(JarvoCameraPhotoItem& item);
    // Clears a recording's thumbnail in `item` (recordings keep none).
    Status saveItem(JarvoCameraPhotoItem& item);
    UIImagePtr fetchLatestResourceThumbnail() const { return m_latestResourceImage; }
    // The frame shown at `seconds` into the video; null when it has none.
    static UIImagePtr thumbnailImageForVideo(const std::string& path, double seconds);
    void removeItem(const JarvoCameraPhotoItem& item);
    void removeItemsInArray(const std::vector<JarvoCameraPhotoItem>& items);
    void removeItemsAtDate(const std::string& date);
    // removeItemsAtDate for each "yyyy-MM-dd".
    void removeItemsInDateArray(const std::vector<std::string>& dates);
    void removeAllItems();
    void synchronize();
    void clearCache();
    std::vector<JarvoCameraPhotoDateItem> fetchAllResources(const std::optional<std::string>& devId = std::nullopt);
    // One camera's days, without days it has nothing in.
    std::vector<JarvoCameraPhotoDateItem> fetchAllResourcesWithDevId(const std::string& devId)
    {
        return fetchAllResources(devId);
    }
    std::vector<JarvoCameraPhotoItem> itemsAtDate(const std::string& date);

    static Result<Bytes> encodeCatalogue(const std::vector<JarvoCameraPhotoItem>& items);
    static std::vector<JarvoCameraPhotoItem> decodeCatalogue(const Bytes& bytes);

private:
    JarvoCameraPhotoStorage() = default;
    std::string catalogDirectoryPath();
    std::vector<JarvoCameraPhotoItem>& dayList(const std::string& date);
    std::vector<JarvoCameraPhotoItem> readDay(const std::string& date);
    Status writeDay(const std::string& date);

    std::string m_documents;
    std::map<std::string, std::vector<JarvoCameraPhotoItem>> m_photoCatalog;
    std::set<std::string> m_changedDates;
    std::set<std::string> m_namesGiven;
    UIImagePtr m_latestResourceImage;
};
