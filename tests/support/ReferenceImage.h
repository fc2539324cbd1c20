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

#include "platform/uikit/graphics/UIImage.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// `folder` is relative to the source tree.
inline ::testing::AssertionResult matchesReference(const UIImagePtr& image, const std::string& folder, const std::string& name)
{
    if (!image)
        return ::testing::AssertionFailure() << "no image rendered for " << name;
    auto path = sourceDir() / folder / (name + ".png");
    if (const char* update = std::getenv("JV_UPDATE_REFERENCES"); update && std::string(update) == "1") {
        auto png = image->pngData();
        if (!png)
            return ::testing::AssertionFailure() << "cannot encode " << name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        return ::testing::AssertionSuccess() << "updated " << path;
    }
    auto reference = UIImage::imageWithContentsOfFile(path);
    if (!reference)
        return ::testing::AssertionFailure() << "missing reference " << path << " (run with JV_UPDATE_REFERENCES=1)";
    if (reference->pixelWidth() != image->pixelWidth() || reference->pixelHeight() != image->pixelHeight())
        return ::testing::AssertionFailure() << name << ": size " << image->pixelWidth() << "x" << image->pixelHeight()
                                             << " but the reference is " << reference->pixelWidth() << "x" << reference->pixelHeight();
    // A couple of levels of rasteriser rounding pass; shapes, colours and text do not.
    long differing = 0;
    int worst = 0;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x) {
            std::uint32_t a = image->pixelAt(x, y), b = reference->pixelAt(x, y);
            int d = 0;
            for (int shift = 0; shift < 32; shift += 8)
                d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
            worst = std::max(worst, d);
            if (d > 3)
                ++differing;
        }
    long total = long(image->pixelWidth()) * image->pixelHeight();
    if (differing * 1000 > total)
        return ::testing::AssertionFailure() << name << ": " << differing << " of " << total
                                             << " pixels differ from the reference (worst by " << worst << ")";
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
