#pragma once
// JVSweeperMiniOpenCV: the outlines of the filled regions of a bitmap, for
// the point map's gap filling. The image is read as premultiplied A, R, G,
// B bytes whose first three are taken as blue, green and red (the point
// map's convention), turned grey, cut at 127 and outlined with the full
// nesting tree; the outermost pixels never belong to a region.
//
//   auto result = JVSweeperMiniOpenCV::findContoursFromImage(image);
//   result.getAreasList[0];   // square pixels through the outer pixel centres
//
// A missing image gives a result whose lists are absent; an empty image
// three empty lists.
//
// Thread-safety: pure; any thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"

class UIImage;

struct JVMapPoint {
    std::int32_t x { 0 };
    std::int32_t y { 0 };
    bool operator==(const JVMapPoint&) const = default;
    static JVMapPoint pointWithX(std::int32_t x, std::int32_t y) { return { x, y }; }
    std::string description() const;
};

struct JVFindContourResult {
    std::optional<std::vector<std::vector<JVMapPoint>>> getContoursList;
    std::optional<std::vector<std::array<int, 4>>> getHierarchyList;
    std::optional<std::vector<float>> getAreasList;
};

class JVSweeperMiniOpenCV {
public:
    static JVFindContourResult findContoursFromImage(const std::shared_ptr<UIImage>& image);
    // Rows top first, 4 bytes a pixel: A, R·A, G·A, B·A (premultiplied).
    static Bytes cvMatFromUIImage(const UIImage& image);
};
