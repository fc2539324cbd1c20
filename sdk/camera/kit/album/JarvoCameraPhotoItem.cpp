/*
 * Turns one album item into its catalogue dictionary and back, and finds the item's files and
 * preview picture. fromArchived() applies isSafeName() to names read from disk, and the absolute
 * paths come from the shared storage, which applies the same test again.
 */
#include "sdk/camera/kit/album/JarvoCameraPhotoItem.h"

#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"

// Both slashes are refused, so a name cannot lead into another folder. ".." is refused only as the
// whole name: "a..b" passes.
bool JarvoCameraPhotoItem::isSafeName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\\') == std::string::npos && name.find('\0') == std::string::npos && name.size() <= 255;
}

// isSelected is left out, so a selection does not outlive the item in memory.
Value JarvoCameraPhotoItem::archived() const
{
    return Value::dict({ { "devId", devId }, { "thumbnail", thumbnail }, { "filePath", filePath }, { "date", date },
        { "timeStamp", Value(std::int64_t(timeStamp)) }, { "isVideo", isVideo }, { "time", time },
        { "durationTime", durationTime } });
}

std::optional<JarvoCameraPhotoItem> JarvoCameraPhotoItem::fromArchived(const Value& entry)
{
    if (!entry.isDictionary())
        return std::nullopt;
    JarvoCameraPhotoItem item;
    // The four names are taken only as texts.
    auto text = [&](const char* key) { return entry[key].isString() ? entry[key].stringValue() : std::string(); };
    item.devId = text("devId");
    item.thumbnail = text("thumbnail");
    item.filePath = text("filePath");
    item.date = text("date");
    item.timeStamp = std::uint64_t(entry["timeStamp"].intValue());
    item.isVideo = entry["isVideo"].boolValue();
    item.time = entry["time"].stringValue();
    item.durationTime = entry["durationTime"].stringValue();
    // A catalogue names files of the album folder only.
    if (!isSafeName(item.filePath) || (!item.thumbnail.empty() && !isSafeName(item.thumbnail)))
        return std::nullopt;
    return item;
}

std::string JarvoCameraPhotoItem::absolute_filePath() const
{
    return JarvoCameraPhotoStorage::sharedStorage().absolutePath(filePath);
}

std::string JarvoCameraPhotoItem::absolute_thumbnail() const
{
    return thumbnail.empty() ? std::string() : JarvoCameraPhotoStorage::sharedStorage().absolutePath(thumbnail);
}

// A recording's picture is taken from the video itself at second 0; a snapshot's comes from its
// thumbnail file.
UIImagePtr JarvoCameraPhotoItem::fetchThumbnailImage() const
{
    if (isVideo) {
        auto path = absolute_filePath();
        return path.empty() ? nullptr : JarvoCameraPhotoStorage::thumbnailImageForVideo(path, 0);
    }
    auto path = absolute_thumbnail();
    return path.empty() ? nullptr : UIImage::imageWithContentsOfFile(path);
}
