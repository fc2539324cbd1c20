#pragma once
// JarvoCameraPhotoItem: one snapshot or recording of the local camera
// album, and its form in a day's catalogue (a dictionary of the archived
// keys). JarvoCameraPhotoDateItem groups one day's items, newest first.
//
// Thread-safety: plain values.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIImage.h"

struct JarvoCameraPhotoItem {
    std::string devId;
    std::string thumbnail; // file name in the album; empty for recordings
    std::string filePath;  // file name in the album
    std::string date;      // "yyyy-MM-dd"
    std::uint64_t timeStamp { 0 };
    bool isVideo { false };
    std::string time;         // "hh:mm"
    std::string durationTime; // "mm:ss"; empty for snapshots
    bool isSelected { false };

    // Where its files lie in the album folder; empty for a name that is not
    // a bare file name (and for a recording's thumbnail, which it has not).
    std::string absolute_filePath() const;
    std::string absolute_thumbnail() const;
    // A snapshot's thumbnail file, or a recording's first frame.
    UIImagePtr fetchThumbnailImage() const;

    bool operator==(const JarvoCameraPhotoItem& other) const { return filePath == other.filePath; }
    Value archived() const;
    // nullopt unless the entry is a dictionary whose names are safe file names.
    static std::optional<JarvoCameraPhotoItem> fromArchived(const Value& entry);
    // A bare file name: no folders, not "." or "..", no NUL.
    static bool isSafeName(const std::string& name);
};

struct JarvoCameraPhotoDateItem {
    std::string dateString;
    std::vector<JarvoCameraPhotoItem> dataItems;
};
