// camsim's picture codec gives the pixels OpenCV's own codecs give, and
// nothing for bytes that are no whole picture.
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "tools/camsim/CamSimPictureCodec.h"

namespace {

// A picture with edges and gradients in every channel, so a wrong channel
// order, weight or row stride shows.
cv::Mat scene(int channels, int depth = CV_8U)
{
    // The 53-pixel width makes a colour row 159 bytes, which is no multiple of 4, so code that
    // pads its rows goes wrong visibly. Every value fits in a byte without wrapping: the largest
    // are 52 * 4 = 208 and 36 * 6 = 216.
    cv::Mat bgr(37, 53, CV_8UC3);
    for (int y = 0; y < bgr.rows; ++y)
        for (int x = 0; x < bgr.cols; ++x)
            bgr.at<cv::Vec3b>(y, x) = cv::Vec3b(std::uint8_t(x * 4), std::uint8_t(y * 6), std::uint8_t((x * y) % 251));
    cv::circle(bgr, { 26, 18 }, 11, cv::Scalar(20, 200, 90), -1);
    cv::Mat out;
    if (channels == 1)
        cv::cvtColor(bgr, out, cv::COLOR_BGR2GRAY);
    else if (channels == 4)
        cv::cvtColor(bgr, out, cv::COLOR_BGR2BGRA);
    else
        out = bgr;
    // 257 spreads the 8-bit range over all 16 bits: 255 becomes 65535 and 200 becomes 51400, which
    // is 0xC8C8. The high byte is thus the original value.
    if (depth == CV_16U)
        out.convertTo(out, CV_MAKETYPE(CV_16U, out.channels()), 257.0);
    return out;
}

// A failed encode is only recorded here, since the fatal ASSERT macros cannot be used in a
// function that returns a value; the caller then gets whatever bytes there are.
Bytes encoded(const cv::Mat& picture, const std::string& extension)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(cv::imencode(extension, picture, bytes));
    return Bytes(bytes.begin(), bytes.end());
}

cv::Mat openCvReads(const Bytes& bytes, int channels)
{
    // The Mat is only a one-row header over the caller's bytes, with no copy. Its constructor
    // takes a non-const pointer, hence the cast; imdecode only reads through it. Both flags also
    // reduce 16-bit samples to 8 and drop alpha.
    return cv::imdecode(cv::Mat(1, int(bytes.size()), CV_8UC1, const_cast<std::uint8_t*>(bytes.data())),
        channels == 1 ? cv::IMREAD_GRAYSCALE : cv::IMREAD_COLOR);
}

} // namespace

TEST(CamSimPictureCodecTest, DecodesAsOpenCvDoes)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        { "grey PNG", encoded(scene(1), ".png") },
        { "colour PNG", encoded(scene(3), ".png") },
        { "PNG with alpha", encoded(scene(4), ".png") },
        { "16-bit colour PNG", encoded(scene(3, CV_16U), ".png") },
        { "16-bit grey PNG", encoded(scene(1, CV_16U), ".png") },
        { "colour JPEG", encoded(scene(3), ".jpg") },
        { "grey JPEG", encoded(scene(1), ".jpg") },
    };
    for (const auto& c : cases) {
        // Each file is read both ways, so colour to grey and grey to three equal channels are
        // compared too, not just the file's own layout.
        for (int channels : { 1, 3 }) {
            SCOPED_TRACE(std::string(c.name) + (channels == 1 ? " as grey" : " as colour"));
            auto ours = CamSimPictureCodec::decode(c.bytes, channels);
            ASSERT_TRUE(ours);
            cv::Mat theirs = openCvReads(c.bytes, channels);
            // These checks are fatal because the Mat below trusts the sizes, and cv::norm throws
            // when shapes differ.
            ASSERT_EQ(theirs.channels(), channels);
            ASSERT_EQ(ours->width, theirs.cols);
            ASSERT_EQ(ours->height, theirs.rows);
            ASSERT_EQ(ours->channels, channels);
            // No step is passed, so the decoded rows must lie packed, width * channels bytes each:
            // 159 for a colour row here.
            cv::Mat mine(ours->height, ours->width, CV_MAKETYPE(CV_8U, channels), ours->data.data());
            // NORM_INF is the largest difference of any sample, so a single value off by one level
            // fails.
            EXPECT_EQ(cv::norm(mine, theirs, cv::NORM_INF), 0.0);
        }
    }
}

TEST(CamSimPictureCodecTest, EncodesTheJpegOpenCvWrites)
{
    cv::Mat picture = scene(3);
    // The crop shares the full picture's buffer: a row holds 31 * 3 = 93 bytes, but the next one
    // starts 159 bytes on. An encoder that took the rows as packed would give another picture.
    cv::Mat crop = picture(cv::Rect(5, 3, 31, 22));
    Bytes ours = CamSimPictureCodec::encodeJpeg(crop.data, crop.cols, crop.rows, crop.step, 85);
    std::vector<std::uint8_t> theirs;
    ASSERT_TRUE(cv::imencode(".jpg", crop, theirs, { cv::IMWRITE_JPEG_QUALITY, 85 }));
    EXPECT_EQ(ours, Bytes(theirs.begin(), theirs.end()));
    auto back = CamSimPictureCodec::decode(ours, 3);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 31);
    EXPECT_EQ(back->height, 22);

    // Size and step fit each other here (4 * 3 = 12), so the null pointer alone is the reason for
    // the empty result.
    EXPECT_TRUE(CamSimPictureCodec::encodeJpeg(nullptr, 4, 4, 12, 85).empty());
    EXPECT_TRUE(CamSimPictureCodec::encodeJpeg(crop.data, 31, 22, 31 * 3 - 1, 85).empty()) << "rows overlap";
}

TEST(CamSimPictureCodecTest, NothingForBytesThatAreNoWholePicture)
{
    Bytes png = encoded(scene(3), ".png");
    Bytes jpeg = encoded(scene(3), ".jpg");
    struct Case {
        const char* name;
        Bytes bytes;
        int channels;
    };
    // The last row passes a whole PNG, so only the channel count of 2 can be what is refused.
    const Case cases[] = {
        { "empty", {}, 3 },
        { "text", Bytes { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c' }, 3 },
        { "a PNG cut short", Bytes(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2)), 3 },
        { "a JPEG header alone", Bytes(jpeg.begin(), jpeg.begin() + 20), 1 },
        { "two channels asked", png, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CamSimPictureCodec::decode(c.bytes, c.channels));
    }
    EXPECT_FALSE(CamSimPictureCodec::decodeFile("/nonexistent/picture.png", 1));
}
