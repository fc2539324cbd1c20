#include "features/sweeper/util/JVSweeperMiniOpenCV.h"

#include <cstdio>

#include "platform/uikit/graphics/UIImage.h"
#include "platform/vision/VisionImage.h"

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
            auto pre = [a](std::uint32_t c) { return std::uint8_t((c * a + 127) / 255); };
            out.push_back(std::uint8_t(a));
            out.push_back(pre(argb >> 16 & 0xFF));
            out.push_back(pre(argb >> 8 & 0xFF));
            out.push_back(pre(argb & 0xFF));
        }
    return out;
}

JVFindContourResult JVSweeperMiniOpenCV::findContoursFromImage(const std::shared_ptr<UIImage>& image)
{
    JVFindContourResult result;
    if (!image)
        return result;
    result.getContoursList.emplace();
    result.getHierarchyList.emplace();
    result.getAreasList.emplace();
    VisionImage argb { image->pixelWidth(), image->pixelHeight(), 4, cvMatFromUIImage(*image) };
    if (argb.width <= 0 || argb.height <= 0)
        return result;
    auto grey = visionToGrey(argb);
    auto mask = grey ? visionThreshold(*grey, 127, 255) : Result<VisionImage>(std::unexpected(grey.error()));
    auto found = mask ? visionFindContoursTree(*mask, true) : Result<VisionContours>(std::unexpected(mask.error()));
    if (!found)
        return result;
    for (std::size_t i = 0; i < found->contours.size(); ++i) {
        std::vector<JVMapPoint> points;
        for (const auto& p : found->contours[i])
            points.push_back({ p.x, p.y });
        result.getContoursList->push_back(std::move(points));
        result.getHierarchyList->push_back(found->hierarchy[i]);
        result.getAreasList->push_back(static_cast<float>(visionContourArea(found->contours[i])));
    }
    return result;
}
