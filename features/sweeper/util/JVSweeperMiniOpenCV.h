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
// three empty lists. The class also turns pictures between the platform's
// image and the vision layer's matrices, and scales and turns a camera's
// picture upright for such work.
//
// Thread-safety: pure; any thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/photos/UIImageOrientation.h"
#include "platform/vision/VisionImage.h"

class UIImage;

// A pixel as the contour finder gives it: column, row.
struct JVPoint {
    std::int32_t x { 0 };
    std::int32_t y { 0 };
};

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

    // The finder's lists, element by element in their order: each
    // hierarchy entry is next, previous, first child, parent (-1 for
    // none, and for any of the four an entry lacks).
    static JVFindContourResult resultWithContoursList_hierarchyList_areasList(
        const std::vector<std::vector<JVPoint>>& contours, const std::vector<std::vector<std::int32_t>>& hierarchy,
        const std::vector<float>& areas);
};

class JVSweeperMiniOpenCV {
public:
    static constexpr const char* kErrorDomain = "JVSweeperMiniOpenCV";
    // The longer side of a scaled-and-turned picture, at most.
    static constexpr double kMaxSide = 640;

    static JVFindContourResult findContoursFromImage(const std::shared_ptr<UIImage>& image);
    // Rows top first, 4 bytes a pixel: A, R·A, G·A, B·A (premultiplied).
    static Bytes cvMatFromUIImage(const UIImage& image);
    // The same bytes as a 4-channel matrix.
    static VisionImage cvMatImageFromUIImage(const UIImage& image);

    // A picture upright as `orientation` says and at most kMaxSide pixels
    // on its longer side (smaller pictures keep their size). The front
    // camera's differs in one case: a Right picture comes out mirrored, as
    // that camera's shots are. An orientation outside the eight is an error.
    static Result<std::shared_ptr<UIImage>> scaleAndRotateImageBackCamera(const std::shared_ptr<UIImage>& image,
        UIImageOrientation orientation);
    static Result<std::shared_ptr<UIImage>> scaleAndRotateImageFrontCamera(const std::shared_ptr<UIImage>& image,
        UIImageOrientation orientation);

    // A matrix back to a picture: one channel as grey, three as R, G, B,
    // four as R, G, B with the fourth ignored; always opaque. Null for an
    // empty or inconsistent matrix.
    std::shared_ptr<UIImage> UIImageFromCVMat(const VisionImage& mat) const;
    // Three channels, B, G, R, of the picture's premultiplied colours.
    VisionImage CreateIplImageFromUIImage(const UIImage& image) const;
    // A 3-channel legacy image to a picture, its bytes read in memory order
    // as R, G, B (no swap: the B, G, R of CreateIplImageFromUIImage comes
    // back with red and blue exchanged, as it always has).
    std::shared_ptr<UIImage> UIImageFromIplImage(const VisionImage& ipl) const;

private:
    static Result<std::shared_ptr<UIImage>> scaleAndRotate(const std::shared_ptr<UIImage>& image,
        UIImageOrientation orientation, bool frontCamera);
};
