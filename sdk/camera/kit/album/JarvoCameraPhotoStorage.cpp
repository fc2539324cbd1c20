/*
 * Keeps the album's files and one catalogue file per day, with the day lists that were read or
 * changed cached in m_photoCatalog. A new item is named by makePhotoItemForCamera(), its file is
 * written by the caller, and saveItem() then appends it to its day and writes the catalogue at
 * once. removeItem() deletes files but only marks the day in m_changedDates, and synchronize()
 * writes the marked days. itemsAtDate() answers from the cache, while fetchAllResources() reads
 * the catalogues from disk.
 */
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"

#include <algorithm>
#include <filesystem>

#include "foundation/helpers/JVFileUtils.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/media/AVAssetImageGenerator.h"
#include "sdk/camera/kit/album/JVMP4Duration.h"

namespace fs = std::filesystem;

namespace {

std::string formatted(const NSDate& date, const char* pattern)
{
    NSDateFormatter formatter;
    formatter.setDateFormat(pattern);
    return formatter.stringFromDate(date);
}

// A plain file standing in the folder's place is deleted first. create_directory makes one level
// only, so the parent must exist already.
bool ensureFolder(const std::string& path)
{
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_directory(path, ec))
        fs::remove(path, ec);
    fs::create_directory(path, ec);
    return fs::is_directory(path, ec);
}

} // namespace

JarvoCameraPhotoStorage& JarvoCameraPhotoStorage::sharedStorage()
{
    // Allocated and never freed, so the reference stays valid even while other static objects are
    // destroyed at exit.
    static JarvoCameraPhotoStorage& storage = *new JarvoCameraPhotoStorage();
    return storage;
}

// The cached lists, marks and names belong to the old folder, so they are dropped with it. Call
// synchronize() first if removals are still unwritten.
void JarvoCameraPhotoStorage::setDocumentsDirectory(std::string directory)
{
    m_documents = std::move(directory);
    m_photoCatalog.clear();
    m_changedDates.clear();
    m_namesGiven.clear();
    m_latestResourceImage = nullptr;
}

// The folder is made on each call, so it comes back by itself after removeAllItems() has deleted
// it.
std::string JarvoCameraPhotoStorage::photoDirectoryPath()
{
    std::string path = (m_documents.empty() ? JV_DocDirectory() : m_documents) + "/" + kAlbumFolder;
    ensureFolder(path);
    return path;
}

std::string JarvoCameraPhotoStorage::catalogDirectoryPath()
{
    std::string path = photoDirectoryPath() + "/" + kCatalogFolder;
    ensureFolder(path);
    return path;
}

// An empty result means the name was refused; callers test for it before touching a file.
std::string JarvoCameraPhotoStorage::absolutePath(const std::string& name)
{
    return JarvoCameraPhotoItem::isSafeName(name) ? photoDirectoryPath() + "/" + name : std::string();
}

JarvoCameraPhotoItem JarvoCameraPhotoStorage::makePhotoItemForCamera(const std::string& devId, bool isVideo)
{
    NSDate now = NSDate::now();
    std::string stamp = formatted(now, "yyyy_MM_dd_HH_mm_ss_S");
    std::string folder = photoDirectoryPath();
    const char* extension = isVideo ? ".mp4" : ".png";
    // Two items in one tenth of a second would share a name: count on.
    std::string base = stamp;
    // m_namesGiven covers items that were named but whose files are not written yet, which the
    // disk checks cannot see. If base "X" is taken the next tries are "X_2", then "X_3". The
    // thumbnail's name is tested as well, because both files share the base.
    for (int n = 2; m_namesGiven.count(base) || fs::exists(folder + "/" + base + extension)
         || fs::exists(folder + "/" + base + "_thumb.png");
         ++n)
        base = stamp + "_" + std::to_string(n);
    m_namesGiven.insert(base);
    JarvoCameraPhotoItem item;
    item.devId = devId;
    item.isVideo = isVideo;
    item.filePath = base + extension;
    item.thumbnail = base + "_thumb.png";
    item.date = formatted(now, "yyyy-MM-dd");
    item.time = formatted(now, "hh:mm");
    item.timeStamp = std::uint64_t(now.timeIntervalSince1970());
    return item;
}

// A file that cannot be read as an MP4 counts as 0 seconds and gets the text "00:00". The
// recording must be closed before this is called.
void JarvoCameraPhotoStorage::calcVideoDurationTimeForItem(JarvoCameraPhotoItem& item)
{
    std::string path = absolutePath(item.filePath);
    std::int64_t seconds = path.empty() ? 0 : JVMP4Duration::secondsOfFile(path).value_or(0);
    item.durationTime = JVMP4Duration::text(seconds);
    JVLOG(1, "OtherModule", "video save --- album video duration seconds:%lld, formate: %s, videoItem:%s",
        (long long)seconds, item.durationTime.c_str(), item.filePath.c_str());
}

UIImagePtr JarvoCameraPhotoStorage::thumbnailImageForVideo(const std::string& path, double seconds)
{
    auto image = AVAssetImageGenerator::copyImageAtTime(path, seconds);
    return image ? *image : nullptr;
}

Result<Bytes> JarvoCameraPhotoStorage::encodeCatalogue(const std::vector<JarvoCameraPhotoItem>& items)
{
    Value root = Value::array({});
    for (const auto& item : items)
        root.append(item.archived());
    return Value::dict({ { "$archiver", "JVKeyedArchiver" }, { "$class", kArchivedClass }, { "root", root } })
        .toPlist(Value::PlistFormat::Binary);
}

// A foreign or damaged archive gives an empty list. Inside a good one, a refused entry is skipped
// and the others are kept.
std::vector<JarvoCameraPhotoItem> JarvoCameraPhotoStorage::decodeCatalogue(const Bytes& bytes)
{
    std::vector<JarvoCameraPhotoItem> items;
    auto archive = Value::fromPlist(bytes);
    if (!archive || !archive->isDictionary() || (*archive)["$class"].stringValue() != kArchivedClass)
        return items;
    const Value& root = (*archive)["root"];
    if (!root.isArray())
        return items;
    for (const auto& entry : root.arrayValue())
        if (auto item = JarvoCameraPhotoItem::fromArchived(entry))
            items.push_back(std::move(*item));
    return items;
}

// Reads from disk and leaves the cache alone; dayList() is the cached way in.
std::vector<JarvoCameraPhotoItem> JarvoCameraPhotoStorage::readDay(const std::string& date)
{
    if (!JarvoCameraPhotoItem::isSafeName(date))
        return {};
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(catalogDirectoryPath() + "/" + date);
    return bytes ? decodeCatalogue(*bytes) : std::vector<JarvoCameraPhotoItem> {};
}

// The reference stays good while other days are added, as map elements do not move, but not after
// that day is erased or the map is cleared. A day without a catalogue is cached as an empty list.
std::vector<JarvoCameraPhotoItem>& JarvoCameraPhotoStorage::dayList(const std::string& date)
{
    auto found = m_photoCatalog.find(date);
    if (found != m_photoCatalog.end())
        return found->second;
    return m_photoCatalog[date] = readDay(date);
}

Status JarvoCameraPhotoStorage::writeDay(const std::string& date)
{
    if (!JarvoCameraPhotoItem::isSafeName(date))
        return makeError("JarvoCameraPhotoStorage", 1, "not a day name");
    std::string path = catalogDirectoryPath() + "/" + date;
    auto& list = dayList(date);
    // A day with no items loses its file, so fetchAllResources() no longer meets it.
    if (list.empty()) {
        std::error_code ec;
        fs::remove(path, ec);
        return {};
    }
    JV_TRY(Bytes bytes, encodeCatalogue(list));
    return NSFileManager::writeAtomically(path, bytes);
}

// Write the item's files before this call: the latest thumbnail is loaded from them here.
Status JarvoCameraPhotoStorage::saveItem(JarvoCameraPhotoItem& item)
{
    if (absolutePath(item.filePath).empty() || !JarvoCameraPhotoItem::isSafeName(item.date))
        return makeError("JarvoCameraPhotoStorage", 2, "the item names no file of the album");
    if (item.isVideo)
        item.thumbnail.clear();
    if (auto image = item.fetchThumbnailImage())
        m_latestResourceImage = image;
    auto& list = dayList(item.date);
    list.push_back(item);
    if (auto written = writeDay(item.date); !written) {
        // The list must match the file on disk, so an item whose catalogue could not be written is
        // taken out again.
        list.pop_back();
        return written;
    }
    return {};
}

// Finds the item by filePath alone, the one field operator== compares. The catalogue still lists
// it until synchronize() runs.
void JarvoCameraPhotoStorage::removeItem(const JarvoCameraPhotoItem& item)
{
    if (!JarvoCameraPhotoItem::isSafeName(item.date))
        return;
    auto& list = dayList(item.date);
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return;
    std::error_code ec;
    if (auto path = absolutePath(it->filePath); !path.empty())
        fs::remove(path, ec);
    if (!it->thumbnail.empty() && it->thumbnail != it->filePath)
        if (auto path = absolutePath(it->thumbnail); !path.empty())
            fs::remove(path, ec);
    list.erase(it);
    m_changedDates.insert(item.date);
}

void JarvoCameraPhotoStorage::removeItemsInArray(const std::vector<JarvoCameraPhotoItem>& items)
{
    if (items.empty())
        return;
    for (const auto& item : items)
        removeItem(item);
    // Writing once at the end costs one catalogue write per day touched: ten photos of one day
    // make one write, not ten.
    synchronize();
}

void JarvoCameraPhotoStorage::removeItemsInDateArray(const std::vector<std::string>& dates)
{
    for (const auto& date : dates)
        removeItemsAtDate(date);
}

// Here the catalogue goes at once, without synchronize(). The cached list is erased after the loop
// because the loop walks that very list.
void JarvoCameraPhotoStorage::removeItemsAtDate(const std::string& date)
{
    if (!JarvoCameraPhotoItem::isSafeName(date))
        return;
    std::error_code ec;
    for (const auto& item : dayList(date)) {
        if (auto path = absolutePath(item.filePath); !path.empty())
            fs::remove(path, ec);
        if (auto path = absolutePath(item.thumbnail); !path.empty())
            fs::remove(path, ec);
    }
    m_photoCatalog.erase(date);
    m_changedDates.erase(date);
    fs::remove(catalogDirectoryPath() + "/" + date, ec);
}

void JarvoCameraPhotoStorage::removeAllItems()
{
    std::error_code ec;
    fs::remove_all(photoDirectoryPath(), ec);
    m_photoCatalog.clear();
    m_changedDates.clear();
}

void JarvoCameraPhotoStorage::synchronize()
{
    // The set is emptied before the writes, so a second call with no new removals writes nothing.
    for (const auto& date : std::exchange(m_changedDates, {}))
        (void)writeDay(date);
}

// Keeps today's list; other days are read from disk again when asked for. Run synchronize() before
// it, since a dropped list takes its unwritten removals with it.
void JarvoCameraPhotoStorage::clearCache()
{
    std::string today = formatted(NSDate::now(), "yyyy-MM-dd");
    for (auto it = m_photoCatalog.begin(); it != m_photoCatalog.end();)
        it = it->first == today ? std::next(it) : m_photoCatalog.erase(it);
}

std::vector<JarvoCameraPhotoItem> JarvoCameraPhotoStorage::itemsAtDate(const std::string& date)
{
    return dayList(date);
}

// Built from the files on disk, so a removal shows here once synchronize() has written its day. A
// folder that cannot be listed gives no days.
std::vector<JarvoCameraPhotoDateItem> JarvoCameraPhotoStorage::fetchAllResources(const std::optional<std::string>& devId)
{
    std::vector<JarvoCameraPhotoDateItem> days;
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(catalogDirectoryPath(), ec))
        if (entry.is_regular_file(ec) && entry.path().filename() != ".DS_Store")
            names.push_back(entry.path().filename().string());
    for (const auto& name : names) {
        auto items = readDay(name);
        // saveItem() appends, so a catalogue runs oldest first; turning it round puts the newest
        // item on top.
        std::reverse(items.begin(), items.end());
        if (devId)
            std::erase_if(items, [&](const JarvoCameraPhotoItem& i) { return i.devId != *devId; });
        if (!items.empty())
            days.push_back({ name, std::move(items) });
    }
    // Day names sort correctly as text because year, month and day have fixed widths: "2024-10-01"
    // comes before "2024-09-30" in this newest-first order.
    std::sort(days.begin(), days.end(), [](const auto& a, const auto& b) { return a.dateString > b.dateString; });
    return days;
}
