/*
 * Converts between platform images and raw byte matrices, turns camera pictures upright, and
 * extracts region outlines from a bitmap. Outline finding runs as a chain: image to bytes, grey,
 * black-and-white mask, contour tree, then three parallel lists in the result type. The two camera
 * entry points share one routine and differ only by a flag. The channel order varies from one
 * conversion to the next, so a matrix must go to a reader that expects its order. No state is kept
 * between calls.
 */
#include "features/sweeper/util/JVSweeperMiniOpenCV.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/uikit/geometry/CGAffineTransform.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIImage.h"

namespace {

// Adding 127 before the division rounds to nearest instead of down: 201 at alpha 100 is 78.8 and
// gives 79, not 78.
std::uint8_t premultiplied(std::uint32_t c, std::uint32_t a) { return std::uint8_t((c * a + 127) / 255); }

bool consistent(const VisionImage& image)
{
    // The sign checks come first because a negative side would wrap to a huge value in the casts;
    // multiplying as size_t keeps large pictures from overflowing int.
    return image.width > 0 && image.height > 0 && image.channels > 0
        && image.data.size() == std::size_t(image.width) * std::size_t(image.height) * std::size_t(image.channels);
}

} // namespace

std::string JVMapPoint::description() const
{
    char text[96];
    std::snprintf(text, sizeof text, "<JVMapPoint: %p> (%d, %d)", static_cast<const void*>(this), x, y);
    return text;
}

Bytes JVSweeperMiniOpenCV::cvMatFromUIImage(const UIImage& image)
{
    int w = image.pixelWidth(), h = image.pixelHeight();
    Bytes out;
    out.reserve(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t argb = image.pixelAt(x, y);
            std::uint32_t a = argb >> 24;
            out.push_back(std::uint8_t(a));
            // Shifts bind tighter than &, so this isolates red before scaling it. Pixel 0x80FF0000
            // yields the bytes 128, 128, 0, 0.
            out.push_back(premultiplied(argb >> 16 & 0xFF, a));
            out.push_back(premultiplied(argb >> 8 & 0xFF, a));
            out.push_back(premultiplied(argb & 0xFF, a));
        }
    return out;
}

VisionImage JVSweeperMiniOpenCV::cvMatImageFromUIImage(const UIImage& image)
{
    return { image.pixelWidth(), image.pixelHeight(), 4, cvMatFromUIImage(image) };
}

std::shared_ptr<UIImage> JVSweeperMiniOpenCV::UIImageFromCVMat(const VisionImage& mat) const
{
    if (!consistent(mat) || (mat.channels != 1 && mat.channels != 3 && mat.channels != 4))
        return nullptr;
    std::vector<std::uint32_t> argb(std::size_t(mat.width) * std::size_t(mat.height));
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint8_t* p = &mat.data[i * std::size_t(mat.channels)];
        std::uint32_t r = p[0], g = mat.channels == 1 ? p[0] : p[1], b = mat.channels == 1 ? p[0] : p[2];
        argb[i] = 0xFF000000u | r << 16 | g << 8 | b;
    }
    return UIImage::imageWithPixels(mat.width, mat.height, argb);
}

VisionImage JVSweeperMiniOpenCV::CreateIplImageFromUIImage(const UIImage& image) const
{
    VisionImage ipl { image.pixelWidth(), image.pixelHeight(), 3, {} };
    // A negative side cast to size_t would ask for an enormous reservation, so it counts as 0; the
    // loops below then do not run either.
    ipl.data.reserve(std::size_t(std::max(ipl.width, 0)) * std::size_t(std::max(ipl.height, 0)) * 3);
    for (int y = 0; y < ipl.height; ++y)
        for (int x = 0; x < ipl.width; ++x) {
            std::uint32_t argb = image.pixelAt(x, y), a = argb >> 24;
            ipl.data.push_back(premultiplied(argb & 0xFF, a));
            ipl.data.push_back(premultiplied(argb >> 8 & 0xFF, a));
            ipl.data.push_back(premultiplied(argb >> 16 & 0xFF, a));
        }
    return ipl;
}

std::shared_ptr<UIImage> JVSweeperMiniOpenCV::UIImageFromIplImage(const VisionImage& ipl) const
{
    // The general converter would also accept 1 or 4 channels, so other counts are turned away
    // here.
    if (ipl.channels != 3)
        return nullptr;
    return UIImageFromCVMat(ipl);
}

Result<std::shared_ptr<UIImage>> JVSweeperMiniOpenCV::scaleAndRotateImageBackCamera(
    const std::shared_ptr<UIImage>& image, UIImageOrientation orientation)
{
    return scaleAndRotate(image, orientation, false);
}

Result<std::shared_ptr<UIImage>> JVSweeperMiniOpenCV::scaleAndRotateImageFrontCamera(
    const std::shared_ptr<UIImage>& image, UIImageOrientation orientation)
{
    return scaleAndRotate(image, orientation, true);
}

Result<std::shared_ptr<UIImage>> JVSweeperMiniOpenCV::scaleAndRotate(const std::shared_ptr<UIImage>& image,
    UIImageOrientation orientation, bool frontCamera)
{
    // Besides a null image this rejects zero sides, which the ratio and the scale below divide by.
    if (!image || image->pixelWidth() <= 0 || image->pixelHeight() <= 0)
        return makeError(kErrorDomain, 1, "No image");
    double w = image->pixelWidth(), h = image->pixelHeight();
    double bw = w, bh = h;
    if (w > kMaxSide || h > kMaxSide) {
        double ratio = w / h;
        if (ratio > 1)
            bw = kMaxSide, bh = kMaxSide / ratio;
        else
            bh = kMaxSide, bw = kMaxSide * ratio;
    }
    // Must be taken before the sides are swapped. A 1280 × 960 picture fits as 640 × 480, scale
    // 0.5; turned a quarter, its canvas is 480 × 640, and dividing after the swap would give
    // 0.375.
    double s = bw / w;
    constexpr double pi = std::numbers::pi;
    // Built as the camera code always did: for a context whose y axis runs
    // up, the transform that puts the stored bitmap upright.
    CGAffineTransform t;
    bool swap = false;
    switch (orientation) {
    case UIImageOrientation::Up: break;
    case UIImageOrientation::Down: t = CGAffineTransform::makeTranslation(w, h).rotated(pi); break;
    case UIImageOrientation::Left: t = CGAffineTransform::makeTranslation(0, w).rotated(3 * pi / 2), swap = true; break;
    case UIImageOrientation::Right:
        // The back camera sends (x, y) to (h - y, x), the front camera to (y, x). The second only
        // exchanges the axes, and that is what mirrors the picture.
        t = frontCamera ? CGAffineTransform::makeScale(-1, 1).rotated(pi / 2)
                        : CGAffineTransform::makeTranslation(h, 0).rotated(pi / 2);
        swap = true;
        break;
    case UIImageOrientation::UpMirrored: t = CGAffineTransform::makeTranslation(w, 0).scaled(-1, 1); break;
    case UIImageOrientation::DownMirrored: t = CGAffineTransform::makeTranslation(0, h).scaled(1, -1); break;
    case UIImageOrientation::LeftMirrored:
        t = CGAffineTransform::makeTranslation(h, w).scaled(-1, 1).rotated(3 * pi / 2), swap = true;
        break;
    case UIImageOrientation::RightMirrored:
        t = CGAffineTransform::makeScale(-1, 1).rotated(pi / 2), swap = true;
        break;
    default: return makeError(kErrorDomain, 2, "Invalid image orientation");
    }
    if (swap)
        std::swap(bw, bh);
    auto context = CGContext::bitmap({ bw, bh }, 1, false);
    if (!context)
        return makeError(kErrorDomain, 3, "No room for the picture");
    bool sideways = orientation == UIImageOrientation::Left || orientation == UIImageOrientation::Right;
    if (sideways) {
        // Later context calls act on a point before earlier ones: a pixel passes the row flip,
        // then t, then this move, then the scale, so the calls cannot be reordered. For a
        // back-camera Right picture of 1280 × 960, the stored top-left pixel is (0, 960) with y
        // up; t takes it to (0, 0), and the move and scale put it at (480, 0), the canvas's
        // top-right corner.
        context->scaleCTM(-s, s);
        context->translateCTM(-h, 0);
    } else {
        // The old camera code moved a mirrored quarter turn by -h too, which
        // left the picture w - h short at one end and blank at the other:
        // the move is the picture's height as it comes out.
        context->scaleCTM(s, -s);
        context->translateCTM(0, swap ? -w : -h);
    }
    context->concatCTM(t);
    // The bitmap is laid into (0, 0, w, h) with its first row at y = h, as
    // a context whose y axis runs up lays it; this one's runs down.
    context->translateCTM(0, h);
    context->scaleCTM(1, -1);
    context->drawImage(CGRect::make(0, 0, w, h), *image);
    auto upright = CGContext::imageByFinishing(std::move(context));
    if (!upright)
        return makeError(kErrorDomain, 3, "No room for the picture");
    return upright;
}

JVFindContourResult JVFindContourResult::resultWithContoursList_hierarchyList_areasList(
    const std::vector<std::vector<JVPoint>>& contours, const std::vector<std::vector<std::int32_t>>& hierarchy,
    const std::vector<float>& areas)
{
    JVFindContourResult result;
    // Emplacing makes the list present even when there are no contours, which callers can tell
    // apart from an absent one.
    auto& outlines = result.getContoursList.emplace();
    for (const auto& contour : contours) {
        auto& points = outlines.emplace_back();
        for (const JVPoint& p : contour)
            points.push_back(JVMapPoint::pointWithX(p.x, p.y));
    }
    auto& links = result.getHierarchyList.emplace();
    for (const auto& entry : hierarchy) {
        std::array<int, 4> link { -1, -1, -1, -1 };
        // Short entries keep -1 in the remaining places and longer ones are cut: {4, 0} becomes
        // {4, 0, -1, -1}.
        for (std::size_t k = 0; k < link.size() && k < entry.size(); ++k)
            link[k] = entry[k];
        links.push_back(link);
    }
    result.getAreasList = areas;
    return result;
}

JVFindContourResult JVSweeperMiniOpenCV::findContoursFromImage(const std::shared_ptr<UIImage>& image)
{
    JVFindContourResult result;
    if (!image)
        return result;
    // Set before anything can fail, so every later early return hands back three empty lists, not
    // absent ones.
    result.getContoursList.emplace();
    result.getHierarchyList.emplace();
    result.getAreasList.emplace();
    VisionImage argb = cvMatImageFromUIImage(*image);
    if (argb.width <= 0 || argb.height <= 0)
        return result;
    auto grey = visionToGrey(argb);
    // An error is passed along without running the next step, and the single test on found catches
    // a failure from any of the three. The error itself is dropped.
    auto mask = grey ? visionThreshold(*grey, 127, 255) : Result<VisionImage>(std::unexpected(grey.error()));
    auto found = mask ? visionFindContoursTree(*mask, true) : Result<VisionContours>(std::unexpected(mask.error()));
    if (!found)
        return result;
    std::vector<std::vector<JVPoint>> contours;
    std::vector<std::vector<std::int32_t>> hierarchy;
    std::vector<float> areas;
    for (std::size_t i = 0; i < found->contours.size(); ++i) {
        std::vector<JVPoint> points;
        for (const auto& p : found->contours[i])
            points.push_back({ p.x, p.y });
        contours.push_back(std::move(points));
        // The links are indexes into the contour list, so contours must keep the finder's order
        // and none may be skipped, or the links would point at the wrong outlines.
        const auto& h = found->hierarchy[i];
        hierarchy.push_back({ h[0], h[1], h[2], h[3] });
        // The outline runs through pixel centres, so a filled 3 × 3 block measures 4, not 9, and a
        // single pixel 0.
        areas.push_back(static_cast<float>(visionContourArea(found->contours[i])));
    }
    result = JVFindContourResult::resultWithContoursList_hierarchyList_areasList(contours, hierarchy, areas);
    return result;
}
