// What a factory-fresh camera makes of a picture held in front of it: the
// text of a QR code drawn at phone-screen sizes, nothing from a picture
// without one or a file that is no picture, and which texts are a Wi-Fi
// configuration.
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "tests/support/TestSupport.h"
#include "tools/camsim/CamSimQRReader.h"

namespace {

// A code of `text`, `dot` pixels a module, on a white screen of w x h.
void drawCode(const std::filesystem::path& file, const std::string& text, int dot, int w, int h)
{
    cv::Mat modules;
    cv::QRCodeEncoder::create()->encode(text, modules);
    // The fatal checks leave only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_FALSE(modules.empty());
    cv::Mat code;
    // Nearest-neighbour scaling repeats whole pixels, so modules stay pure black or white with
    // sharp edges; a smoothing filter would add greys.
    cv::resize(modules, code, cv::Size(modules.cols * dot, modules.rows * dot), 0, 0, cv::INTER_NEAREST);
    cv::Mat screen(h, w, CV_8UC1, cv::Scalar(255));
    // A region outside the Mat makes OpenCV throw, so the width is checked first. At 8 pixels a
    // module, a screen 375 wide takes up to 46 modules (368 pixels).
    ASSERT_LE(code.cols, w);
    // The region has exactly the code's size and type. With a mismatch copyTo would allocate a new
    // Mat for its target and the screen would stay white.
    code.copyTo(screen(cv::Rect((w - code.cols) / 2, h / 3, code.cols, code.rows)));
    ASSERT_TRUE(cv::imwrite(file.string(), screen));
}

} // namespace

TEST(CamSimQRReaderTest, ReadsTheCodeOnAScreenAndNothingElse)
{
    testsupport::TempDir dir;
    const std::string text = R"({"p":"kalvor-wifi","s":"Home","t":"AYabcd1234wxyz"})";
    struct Case {
        const char* name;
        int dot;
    } cases[] = { { "small modules", 3 }, { "large modules", 8 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = dir.path() / (std::string(c.name) + ".png");
        ASSERT_NO_FATAL_FAILURE(drawCode(file, text, c.dot, 375, 667));
        auto read = CamSimQRReader::readFile(file.string());
        // The check must be fatal, since the text is dereferenced on the next line.
        ASSERT_TRUE(read) << read.error().message();
        EXPECT_EQ(*read, text);
    }

    auto blank = dir.path() / "blank.png";
    ASSERT_TRUE(cv::imwrite(blank.string(), cv::Mat(667, 375, CV_8UC1, cv::Scalar(255))));
    auto none = CamSimQRReader::readFile(blank.string());
    ASSERT_FALSE(none);
    // Code 2 means the picture was read but held no code; code 1, below, means there was no
    // picture to read.
    EXPECT_EQ(none.error().code(), 2) << "a screen without a code";

    auto notPicture = dir.path() / "note.png";
    // The name ends in .png but the content is plain text, so the refusal has to come from the
    // bytes.
    testsupport::writeFile(notPicture, "not a picture");
    auto broken = CamSimQRReader::readFile(notPicture.string());
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().code(), 1);
    auto missing = CamSimQRReader::readFile((dir.path() / "missing.png").string());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code(), 1);
}

TEST(CamSimQRReaderTest, OnlyAWellFormedTextIsAConfiguration)
{
    // Each refused row but "not JSON" departs from the well-formed text in one respect, so it
    // tests one rule. The token has 14 letters and digits: the short one has 13, the one with a
    // sign keeps 14, and the number has 14 digits but is no string. The name of 33 bytes is one
    // past the 32 a Wi-Fi network name can have.
    struct Case {
        const char* name;
        std::string text;
        bool taken;
    } cases[] = {
        { "well formed", R"({"p":"pw","s":"Home","t":"AYabcd1234wxyz"})", true },
        { "no password", R"({"p":"","s":"Home","t":"AYabcd1234wxyz"})", true },
        { "text before the object", R"(KVQR1:{"p":"pw","s":"Home","t":"AYabcd1234wxyz"})", false },
        { "text after the object", R"({"p":"pw","s":"Home","t":"AYabcd1234wxyz"} )" "x", false },
        { "not JSON", "Home pw", false },
        { "short token", R"({"p":"pw","s":"Home","t":"AYabcd1234wxy"})", false },
        { "token with a sign", R"({"p":"pw","s":"Home","t":"AYabcd1234wx-z"})", false },
        { "token a number", R"({"p":"pw","s":"Home","t":12345678901234})", false },
        { "empty network name", R"({"p":"pw","s":"","t":"AYabcd1234wxyz"})", false },
        { "network name of 33 bytes", R"({"p":"pw","s":")" + std::string(33, 'n') + R"(","t":"AYabcd1234wxyz"})", false },
        { "password of 65 bytes", R"({"p":")" + std::string(65, 'p') + R"(","s":"Home","t":"AYabcd1234wxyz"})", false },
        { "a fourth key", R"({"p":"pw","s":"Home","t":"AYabcd1234wxyz","x":"1"})", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = CamSimQRReader::configuration(c.text);
        // Fatal, because the fields are read through config next; a row wrongly refused would
        // otherwise dereference an empty result.
        ASSERT_EQ(config.has_value(), c.taken);
        if (c.taken) {
            EXPECT_EQ(config->ssid, "Home");
            EXPECT_EQ(config->registerString, "AYabcd1234wxyz");
        }
    }
    // The two accepted rows share name and token but not the password, so the password is checked
    // here on its own.
    auto config = CamSimQRReader::configuration(R"({"p":"pw","s":"Home","t":"AYabcd1234wxyz"})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->password, "pw");
}
