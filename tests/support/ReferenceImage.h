#pragma once
// Compares a rendered image with a reference PNG kept in the repository
// beside the tests that draw it. Set JV_UPDATE_REFERENCES=1 to write the
// references anew after a deliberate change; look at them before committing.
//
//   EXPECT_TRUE(testsupport::matchesReference(image, "tests/platform/uikit/reference", "card_scene"));

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>

#include "platform/uikit/graphics/UIImage.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

namespace detail {

    inline int channelDistance(std::uint32_t a, std::uint32_t b)
    {
        int d = 0;
        for (int shift = 0; shift < 32; shift += 8)
            d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        return d;
    }

    // The reference's most common pixel: what the picture is drawn on.
    inline std::uint32_t backgroundOf(const UIImage& reference)
    {
        std::unordered_map<std::uint32_t, long> counts;
        for (int y = 0; y < reference.pixelHeight(); ++y)
            for (int x = 0; x < reference.pixelWidth(); ++x)
                ++counts[reference.pixelAt(x, y)];
        auto most = std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; });
        return most == counts.end() ? 0 : most->first;
    }

    // A couple of levels of rasteriser rounding pass (`levels`); shapes,
    // colours and text do not. At most 1 per mille of the picture may
    // differ, and at most 1 in 50 of its drawn pixels (those off the
    // background in either picture): a spinner of a hundred pixels on a white
    // screen counts against its hundred pixels, so a blank screen cannot pass
    // for it.
    inline ::testing::AssertionResult comparedWithReference(const UIImage& image, const UIImage& reference, const std::string& name, int levels = 3)
    {
        const std::uint32_t background = backgroundOf(reference);
        long differing = 0, drawn = 0;
        int worst = 0;
        for (int y = 0; y < image.pixelHeight(); ++y)
            for (int x = 0; x < image.pixelWidth(); ++x) {
                std::uint32_t a = image.pixelAt(x, y), b = reference.pixelAt(x, y);
                int d = channelDistance(a, b);
                worst = std::max(worst, d);
                if (d > levels)
                    ++differing;
                if (channelDistance(a, background) > 3 || channelDistance(b, background) > 3)
                    ++drawn;
            }
        long total = long(image.pixelWidth()) * image.pixelHeight();
        if (differing * 1000 > total || differing * 50 > drawn)
            return ::testing::AssertionFailure() << name << ": " << differing << " of " << total << " pixels ("
                                                 << drawn << " drawn) differ from the reference (worst by " << worst << ")";
        return ::testing::AssertionSuccess();
    }

} // namespace detail

// Levels a decoded video picture may move by: the encoder's rate control
// depends on the frames before the held one, which a loaded machine paces
// differently, so its smooth areas settle a few levels apart from run to run.
inline constexpr int kVideoPictureLevels = 10;

// `folder` is relative to the source tree. `levels`: how far one pixel's
// channel may move and still count as the same (rasteriser rounding by
// default; `kVideoPictureLevels` for screens that show decoded video).
// For loops that wait for a screen to settle: the same comparison, keeping
// no picture of the intermediate ones; the final check keeps it.
inline bool looksLikeReference(const UIImagePtr& image, const std::string& folder, const std::string& name, int levels = 3);

inline ::testing::AssertionResult matchesReference(const UIImagePtr& image, const std::string& folder, const std::string& name, int levels = 3)
{
    if (!image)
        return ::testing::AssertionFailure() << "no image rendered for " << name;
    auto path = sourceDir() / folder / (name + ".png");
    if (const char* update = std::getenv("JV_UPDATE_REFERENCES"); update && std::string(update) == "1") {
        auto png = image->pngData();
        if (!png)
            return ::testing::AssertionFailure() << "cannot encode " << name;
        std::error_code made;
        std::filesystem::create_directories(path.parent_path(), made);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        if (!out.flush())
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess() << "updated " << path;
    }
    auto reference = UIImage::imageWithContentsOfFile(path);
    if (!reference)
        return ::testing::AssertionFailure() << "missing reference " << path << " (run with JV_UPDATE_REFERENCES=1)";
    if (reference->pixelWidth() != image->pixelWidth() || reference->pixelHeight() != image->pixelHeight())
        return ::testing::AssertionFailure() << name << ": size " << image->pixelWidth() << "x" << image->pixelHeight()
                                             << " but the reference is " << reference->pixelWidth() << "x" << reference->pixelHeight();
    auto compared = detail::comparedWithReference(*image, *reference, name, levels);
    if (!compared) {
        // What was drawn, kept beside the failure so it can be looked at.
        std::error_code made;
        auto kept = std::filesystem::temp_directory_path() / "jv-reference-failures";
        std::filesystem::create_directories(kept, made);
        kept /= name + ".png";
        if (auto png = image->pngData()) {
            std::ofstream out(kept, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
            if (out.flush())
                compared << " (drawn: " << kept.string() << ")";
        }
    }
    return compared;
}

inline bool looksLikeReference(const UIImagePtr& image, const std::string& folder, const std::string& name, int levels)
{
    if (!image || (std::getenv("JV_UPDATE_REFERENCES") && std::string(std::getenv("JV_UPDATE_REFERENCES")) == "1"))
        return bool(matchesReference(image, folder, name, levels));
    auto reference = UIImage::imageWithContentsOfFile(sourceDir() / folder / (name + ".png"));
    return reference && reference->pixelWidth() == image->pixelWidth() && reference->pixelHeight() == image->pixelHeight()
        && bool(detail::comparedWithReference(*image, *reference, name, levels));
}

} // namespace testsupport
