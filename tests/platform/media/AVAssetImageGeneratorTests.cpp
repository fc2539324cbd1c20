// Pictures taken out of small videos ffmpeg makes here: a second of red
// beside blue, then a second of green; H.264 in MP4 and Motion JPEG in
// AVI; a phone's quarter turn in the track header; and files that hold no
// picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/media/AVAssetImageGenerator.h"
#include "tests/support/TestSupport.h"

namespace {

// True only when the command exits with status 0, so a missing ffmpeg or encoder reads as false.
// Its output is discarded, and the text goes through the shell, which is why callers put file
// paths in single quotes.
bool ffmpeg(const std::string& arguments)
{
    return std::system(("ffmpeg -v error -y " + arguments + " > /dev/null 2>&1").c_str()) == 0;
}

// Red | blue for a second, then green for a second, 32x24 a colour.
bool makeVideo(const std::filesystem::path& file, const std::string& codec)
{
    // Two 32x48 halves stacked side by side give 64x48, the size of the green clip; concat needs
    // its inputs to match in size.
    return ffmpeg("-f lavfi -i color=c=red:s=32x48:d=1:r=10 -f lavfi -i color=c=blue:s=32x48:d=1:r=10 "
                  "-f lavfi -i color=c=green:s=64x48:d=1:r=10 "
                  "-filter_complex \"[0][1]hstack[a];[a][2]concat=n=2:v=1\" " + codec + " '" + file.string() + "'");
}

// Writes a 90-degree clockwise display matrix into the first track header.
bool turnQuarter(const std::filesystem::path& file)
{
    std::string bytes = testsupport::readFile(file);
    // The match is on the box's type field, so the version byte is 4 further on. Only version 0,
    // with its 32-bit times and duration, puts the matrix 44 bytes after the type.
    auto at = bytes.find("tkhd");
    if (at == std::string::npos || bytes[at + 4] != 0)
        return false;
    // Fixed point, 16.16 except for the last column's 2.30. A point (x, y) goes to (48 - y, x):
    // the bottom left corner (0, 48) lands on (0, 0), and the shift by 48 keeps the turned picture
    // in positive coordinates.
    const std::uint32_t matrix[9] = { 0, 0x10000, 0, 0xffff0000u, 0, 0, 48u << 16, 0, 0x40000000 };
    std::size_t offset = at + 44;
    // Big-endian, as MP4 stores numbers: 48 << 16 becomes 00 30 00 00. The bytes are overwritten
    // in place, so no box size or offset changes.
    for (std::uint32_t v : matrix)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes[offset++] = char((v >> shift) & 0xff);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return true;
}

// The dominant channel of a pixel: 'r', 'g' or 'b'.
char colourAt(const UIImagePtr& image, int x, int y)
{
    std::uint32_t p = image->pixelAt(x, y);
    int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    // Red must beat both others, and a tie of green and blue gives 'b', so a grey pixel reads as
    // 'b' too.
    return r > g && r > b ? 'r' : g > b ? 'g' : 'b';
}

} // namespace

TEST(AVAssetImageGenerator, TakesTheFrameShownAtTheTimeInEitherContainer)
{
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        const char* codec;
    } cases[] = {
        { "clip.mp4", "-c:v libx264 -pix_fmt yuv420p" },
        { "clip.avi", "-c:v mjpeg -q:v 3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = dir / c.name;
        ASSERT_TRUE(makeVideo(file, c.codec));
        auto first = AVAssetImageGenerator::copyImageAtTime(file, 0);
        ASSERT_TRUE(first) << first.error().description();
        ASSERT_EQ((*first)->pixelWidth(), 64);
        ASSERT_EQ((*first)->pixelHeight(), 48);
        // Both points lie well away from the seam at x = 32, where lossy coding can blend the
        // colours.
        EXPECT_EQ(colourAt(*first, 4, 24), 'r');
        EXPECT_EQ(colourAt(*first, 60, 24), 'b');
        // Halfway through the green second, clear of the change at 1.0.
        auto later = AVAssetImageGenerator::copyImageAtTime(file, 1.5);
        ASSERT_TRUE(later) << later.error().description();
        EXPECT_EQ(colourAt(*later, 4, 24), 'g') << "the second second is green";
    }
}

TEST(AVAssetImageGenerator, AQuarterTurnInTheTrackStandsThePictureUpright)
{
    testsupport::TempDir dir;
    auto file = dir / "portrait.mp4";
    ASSERT_TRUE(makeVideo(file, "-c:v libx264 -pix_fmt yuv420p"));
    ASSERT_TRUE(turnQuarter(file));
    auto image = AVAssetImageGenerator::copyImageAtTime(file, 0);
    ASSERT_TRUE(image) << image.error().description();
    ASSERT_EQ((*image)->pixelWidth(), 48);
    ASSERT_EQ((*image)->pixelHeight(), 64);
    // Under the matrix, (24, 4) here is (4, 24) of the stored frame and (24, 60) is (60, 24): the
    // same points the unturned test reads.
    EXPECT_EQ(colourAt(*image, 24, 4), 'r') << "the left half turns to the top";
    EXPECT_EQ(colourAt(*image, 24, 60), 'b');
}

TEST(AVAssetImageGenerator, FilesWithoutAPictureAreErrors)
{
    testsupport::TempDir dir;
    auto sound = dir / "tone.m4a";
    // A valid container with sound alone opens, so the failure comes from the lack of a video
    // stream.
    ASSERT_TRUE(ffmpeg("-f lavfi -i sine=d=0.5 '" + sound.string() + "'"));
    auto junk = dir / "junk.mp4";
    testsupport::writeFile(junk, std::string(4096, 'x'));
    auto cut = dir / "cut.mp4";
    ASSERT_TRUE(makeVideo(dir / "whole.mp4", "-c:v libx264 -pix_fmt yuv420p"));
    testsupport::writeFile(cut, testsupport::readFile(dir / "whole.mp4").substr(0, 600));
    struct Case {
        std::filesystem::path file;
        long code;
    } cases[] = {
        { dir / "missing.mp4", AVAssetImageGenerator::ErrorCannotOpen },
        { junk, AVAssetImageGenerator::ErrorCannotOpen },
        { sound, AVAssetImageGenerator::ErrorNoVideo },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        auto image = AVAssetImageGenerator::copyImageAtTime(c.file, 0);
        ASSERT_FALSE(image);
        EXPECT_EQ(image.error().code(), c.code);
        EXPECT_EQ(image.error().domain(), AVAssetImageGeneratorErrorDomain);
    }
    // Only the failure is checked here, not its code.
    EXPECT_FALSE(AVAssetImageGenerator::copyImageAtTime(cut, 0)) << "a file cut short before its first frame";
}
