// Camera stills made upright against ImageMagick: a picture of six coloured
// blocks stored as a JPEG with each of the eight EXIF orientation tags
// comes out of fixOrientation as ImageMagick's -auto-orient shows it
// (block centres compared, JPEG's few levels of noise allowed), and a cut
// from the upright picture takes the blocks it covers.

#include <gtest/gtest.h>

#include <cstdlib>

#include "features/camera/settings/crop/TKImageOrientation.h"
#include "platform/uikit/graphics/UIImage.h"
#include "tests/support/TestSupport.h"

namespace {

namespace TKO = TKImageOrientation;

// ImageMagick's own program (scripts/packages.txt), not a stand-in earlier on the path.
constexpr const char* kConvert = "/usr/bin/convert";

bool runTool(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()) == 0; }

UIImagePtr loadPicture(const std::filesystem::path& path)
{
    auto bytes = testsupport::readFile(path);
    return UIImage::imageWithData(Bytes(bytes.begin(), bytes.end()));
}

// The JPEG with an EXIF block holding only its orientation tag (1-8), put
// right after the start marker, as a camera writes it.
void tagOrientation(const std::filesystem::path& jpeg, int exif)
{
    auto bytes = testsupport::readFile(jpeg);
    std::string tiff { "MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 19 };
    tiff += char(exif);
    tiff += std::string(6, '\0'); // value padding, then no next directory
    std::string body = std::string("Exif\0\0", 6) + tiff;
    std::size_t length = body.size() + 2;
    std::string app1 = std::string("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + body;
    testsupport::writeFile(jpeg.string(), bytes.substr(0, 2) + app1 + bytes.substr(2));
}

bool nearColour(std::uint32_t a, std::uint32_t b)
{
    for (int shift : { 0, 8, 16 })
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 12)
            return false;
    return true;
}

} // namespace

TEST(CameraImageOrientation, EveryExifOrientationComesOutAsImageMagickShowsIt)
{
    testsupport::TempDir dir;
    auto pattern = (dir.path() / "pattern.png").string();
    // Three blocks across, two down, 16 pixels each: every turn and mirror differs.
    ASSERT_TRUE(runTool(std::string(kConvert) + " -size 16x16 xc:'#ff0000' xc:'#00ff00' xc:'#0000ff' +append \\( -size 16x16 xc:'#ffff00' "
                    "xc:'#00ffff' xc:'#ff00ff' +append \\) -append '"
        + pattern + "'"))
        << "ImageMagick draws the pattern";
    struct Case {
        const char* exif;
        int tag;
        int orientation;
    };
    for (const auto& c : std::vector<Case> { { "TopLeft", 1, TKO::Up }, { "TopRight", 2, TKO::UpMirrored },
             { "BottomRight", 3, TKO::Down }, { "BottomLeft", 4, TKO::DownMirrored }, { "LeftTop", 5, TKO::LeftMirrored },
             { "RightTop", 6, TKO::Right }, { "RightBottom", 7, TKO::RightMirrored }, { "LeftBottom", 8, TKO::Left } }) {
        auto tagged = dir.path() / (std::string(c.exif) + ".jpg");
        auto shown = dir.path() / (std::string(c.exif) + "-shown.png");
        ASSERT_TRUE(runTool(std::string(kConvert) + " '" + pattern + "' -quality 100 '" + tagged.string() + "'"));
        tagOrientation(tagged, c.tag);
        ASSERT_TRUE(runTool(std::string(kConvert) + " '" + tagged.string() + "' -auto-orient '" + shown.string() + "'"));
        auto stored = loadPicture(tagged);
        auto want = loadPicture(shown);
        ASSERT_TRUE(stored && want) << c.exif;
        EXPECT_EQ(stored->pixelWidth(), 48) << "the decoder keeps the stored bitmap";
        auto upright = TKO::fixOrientation(stored, c.orientation);
        ASSERT_EQ(upright->pixelWidth(), want->pixelWidth()) << c.exif;
        ASSERT_EQ(upright->pixelHeight(), want->pixelHeight()) << c.exif;
        for (int y = 8; y < want->pixelHeight(); y += 16)
            for (int x = 8; x < want->pixelWidth(); x += 16)
                EXPECT_TRUE(nearColour(upright->pixelAt(x, y), want->pixelAt(x, y)))
                    << c.exif << " block at " << x << "," << y << std::hex << " " << upright->pixelAt(x, y) << " vs "
                    << want->pixelAt(x, y);
    }
}

TEST(CameraImageOrientation, ACutIsTakenFromTheUprightPicture)
{
    // A 2 x 3 stored bitmap shown turned a quarter clockwise is 3 x 2.
    std::vector<std::uint32_t> px { 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006 };
    auto stored = UIImage::imageWithPixels(2, 3, px);
    auto upright = TKO::fixOrientation(stored, TKO::Right);
    ASSERT_EQ(upright->pixelWidth(), 3);
    ASSERT_EQ(upright->pixelHeight(), 2);
    EXPECT_EQ(upright->pixelAt(0, 0), 0xFF000005u) << "the bottom-left goes to the top-left";
    EXPECT_EQ(upright->pixelAt(2, 0), 0xFF000001u);
    auto cut = TKO::imageAtRect(stored, TKO::Right, 1, 1, 2, 1);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->pixelAt(0, 0), 0xFF000004u);
    EXPECT_EQ(cut->pixelAt(1, 0), 0xFF000002u);
    EXPECT_FALSE(TKO::imageAtRect(stored, TKO::Right, 2, 1, 2, 1)) << "outside the upright picture";
    EXPECT_EQ(TKO::fixOrientation(stored, TKO::Up), stored) << "an upright picture is itself";
}
