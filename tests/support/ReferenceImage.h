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
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/graphics/UIImagePixels.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

namespace detail {

    // Test programs build without optimisation; these loops walk every
    // pixel of every compared screen, so they are optimised on their own.
#define JV_REFERENCE_LOOP [[gnu::optimize("O2")]]

    JV_REFERENCE_LOOP inline int channelDistance(std::uint32_t a, std::uint32_t b)
    {
        int d = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            int c = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
            c = c < 0 ? -c : c;
            d = c > d ? c : d;
        }
        return d;
    }

    // The reference's most common pixel: what the picture is drawn on.
    // Sorted by a radix sort of plain loops: the library's sort would run
    // unoptimised here.
    JV_REFERENCE_LOOP inline std::uint32_t backgroundOf(const std::vector<std::uint32_t>& pixels)
    {
        const std::size_t n = pixels.size();
        if (n == 0)
            return 0;
        std::vector<std::uint32_t> a(pixels), b(n);
        std::uint32_t* from = a.data();
        std::uint32_t* to = b.data();
        for (int shift = 0; shift < 32; shift += 8) {
            std::size_t start[257] = {};
            for (std::size_t i = 0; i < n; ++i)
                ++start[((from[i] >> shift) & 0xFF) + 1];
            for (int k = 0; k < 256; ++k)
                start[k + 1] += start[k];
            for (std::size_t i = 0; i < n; ++i)
                to[start[(from[i] >> shift) & 0xFF]++] = from[i];
            std::uint32_t* t = from;
            from = to;
            to = t;
        }
        std::uint32_t most = from[0];
        std::size_t mostCount = 0;
        for (std::size_t i = 0; i < n;) {
            std::size_t j = i;
            while (j < n && from[j] == from[i])
                ++j;
            if (j - i > mostCount) {
                mostCount = j - i;
                most = from[i];
            }
            i = j;
        }
        return most;
    }

    struct PixelDifference {
        long differing = 0, drawn = 0;
        int worst = 0;
    };

    JV_REFERENCE_LOOP inline PixelDifference differenceOf(const std::vector<std::uint32_t>& image,
        const std::vector<std::uint32_t>& reference, std::uint32_t background, int levels)
    {
        PixelDifference out;
        const std::size_t n = image.size() < reference.size() ? image.size() : reference.size();
        const std::uint32_t* drawn = image.data();
        const std::uint32_t* kept = reference.data();
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t a = drawn[i], b = kept[i];
            int d = channelDistance(a, b);
            out.worst = d > out.worst ? d : out.worst;
            out.differing += d > levels;
            out.drawn += channelDistance(a, background) > 3 || channelDistance(b, background) > 3;
        }
        return out;
    }

#undef JV_REFERENCE_LOOP

    // A reference's pixels and background, decoded once: screens that wait
    // to settle compare against the same file many times.
    struct ReferencePicture {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        std::uint32_t background = 0;
    };

    inline std::shared_ptr<const ReferencePicture> referencePicture(const std::filesystem::path& path)
    {
        static std::mutex lock;
        static std::vector<std::pair<std::string, std::shared_ptr<const ReferencePicture>>> recent;
        std::lock_guard held(lock);
        for (std::size_t i = 0; i < recent.size(); ++i)
            if (recent[i].first == path.string()) {
                auto found = recent[i].second;
                recent.erase(recent.begin() + long(i));
                recent.emplace_back(path.string(), found);
                return found;
            }
        auto image = UIImage::imageWithContentsOfFile(path);
        if (!image)
            return nullptr;
        auto picture = std::make_shared<ReferencePicture>();
        picture->width = image->pixelWidth();
        picture->height = image->pixelHeight();
        picture->pixels = UIImageStraightPixels(*image);
        picture->background = backgroundOf(picture->pixels);
        // A few: each is some megabytes.
        if (recent.size() >= 4)
            recent.erase(recent.begin());
        recent.emplace_back(path.string(), picture);
        return picture;
    }

    inline ::testing::AssertionResult comparedWithPicture(const UIImage& image, const ReferencePicture& reference,
        const std::string& name, int levels)
    {
        PixelDifference d = differenceOf(UIImageStraightPixels(image), reference.pixels, reference.background, levels);
        long total = long(image.pixelWidth()) * image.pixelHeight();
        if (d.differing * 1000 > total || d.differing * 50 > d.drawn)
            return ::testing::AssertionFailure() << name << ": " << d.differing << " of " << total << " pixels ("
                                                 << d.drawn << " drawn) differ from the reference (worst by " << d.worst << ")";
        return ::testing::AssertionSuccess();
    }

    // A couple of levels of rasteriser rounding pass (`levels`); shapes,
    // colours and text do not. At most 1 per mille of the picture may
    // differ, and at most 1 in 50 of its drawn pixels (those off the
    // background in either picture): a spinner of a hundred pixels on a white
    // screen counts against its hundred pixels, so a blank screen cannot pass
    // for it.
    inline ::testing::AssertionResult comparedWithReference(const UIImage& image, const UIImage& reference, const std::string& name, int levels = 3)
    {
        ReferencePicture picture;
        picture.width = reference.pixelWidth();
        picture.height = reference.pixelHeight();
        picture.pixels = UIImageStraightPixels(reference);
        picture.background = backgroundOf(picture.pixels);
        return comparedWithPicture(image, picture, name, levels);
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
    auto reference = detail::referencePicture(path);
    if (!reference)
        return ::testing::AssertionFailure() << "missing reference " << path << " (run with JV_UPDATE_REFERENCES=1)";
    if (reference->width != image->pixelWidth() || reference->height != image->pixelHeight())
        return ::testing::AssertionFailure() << name << ": size " << image->pixelWidth() << "x" << image->pixelHeight()
                                             << " but the reference is " << reference->width << "x" << reference->height;
    auto compared = detail::comparedWithPicture(*image, *reference, name, levels);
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
    auto reference = detail::referencePicture(sourceDir() / folder / (name + ".png"));
    return reference && reference->width == image->pixelWidth() && reference->height == image->pixelHeight()
        && bool(detail::comparedWithPicture(*image, *reference, name, levels));
}

} // namespace testsupport
