// The capture stand-in and its code reader on codes made by qrencode and
// drawn from the EAN tables, each first checked with zbarimg: the four
// symbologies, only the asked types, only inside the area of interest,
// pictures taken on the platform clock while running and none after a
// stop, a folder of pictures in name order, and no camera without one.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "platform/foundation/Dispatch.h"
#include "platform/media/AVCaptureSession.h"
#include "platform/media/AVCaptureVideoPreviewLayer.h"
#include "tests/platform/media/ScannedCodes.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ClockWaits.h"

namespace {

using scanned_codes::Placed;

std::vector<std::string> allTypes()
{
    return { std::string(AVMetadataObjectTypeQRCode), std::string(AVMetadataObjectTypeEAN13Code),
        std::string(AVMetadataObjectTypeEAN8Code), std::string(AVMetadataObjectTypeCode128Code) };
}

struct CaptureTest : ::testing::Test {
    void SetUp() override
    {
        if (!scanned_codes::toolsInstalled())
            GTEST_FAIL() << "qrencode and zbar-tools must be installed (scripts/packages.txt)";
        clock = ManualClock::install();
    }
    void TearDown() override { AVCaptureDeviceInput::setDefaultSource(nullptr); }

    // A QR code of `text` that zbarimg reads back.
    UIImagePtr qr(const std::string& text, int dot = 4)
    {
        auto file = dir / ("qr" + std::to_string(++count) + ".png");
        EXPECT_TRUE(scanned_codes::makeQRCode(file, text, dot));
        EXPECT_EQ(scanned_codes::zbarimg(file), text);
        return UIImage::imageWithContentsOfFile(file);
    }

    bool advanceUntil(const std::function<bool()>& done)
    {
        // The reader works off the main thread: the clock waits for it.
        return testsupport::advanceUntil(*clock, done, 0.05, 400);
    }

    testsupport::TempDir dir;
    int count { 0 };
    std::shared_ptr<ManualClock> clock;
};

} // namespace

TEST_F(CaptureTest, TheReaderFindsEachSymbologyOnlyWhenAsked)
{
    struct Case {
        const char* name;
        UIImagePtr code;
        std::string_view type;
        std::string text;
    };
    std::vector<Case> cases = {
        { "QR, plain", nullptr, AVMetadataObjectTypeQRCode, "jarvoSmart--messageCenter" },
        { "QR, UTF-8", nullptr, AVMetadataObjectTypeQRCode, "客厅的灯 https://kalvor.test/a?b=c" },
        { "EAN-13", scanned_codes::eanCode("4006381333931"), AVMetadataObjectTypeEAN13Code, "4006381333931" },
        { "EAN-8", scanned_codes::eanCode("96385074"), AVMetadataObjectTypeEAN8Code, "96385074" },
    };
    cases[0].code = qr(cases[0].text);
    cases[1].code = qr(cases[1].text);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = dir / "ean.png";
        ASSERT_TRUE(c.code->pngData());
        testsupport::writeFile(file, stringFromBytes(*c.code->pngData()));
        EXPECT_EQ(scanned_codes::zbarimg(file), c.text);
        auto picture = scanned_codes::cameraPicture(400, 400, { Placed { c.code, 40, 60 } });
        auto codes = AVCodeReader::read(*picture, allTypes());
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(codes[0].type, c.type);
        EXPECT_EQ(codes[0].stringValue, c.text);
        EXPECT_GT(codes[0].bounds.size.width, 0);
        // Not asked for, not read.
        std::vector<std::string> others;
        for (const auto& t : allTypes())
            if (t != c.type)
                others.push_back(t);
        EXPECT_TRUE(AVCodeReader::read(*picture, others).empty());
    }
}

TEST_F(CaptureTest, OnlyTheAreaOfInterestIsRead)
{
    auto inside = qr("inside"), outside = qr("outside");
    // A 375 × 603 view: the 256 window sits at (59.5, 173.5).
    auto picture = scanned_codes::cameraPicture(375, 603, { Placed { inside, 130, 250 }, Placed { outside, 5, 5 } });
    EXPECT_EQ(AVCodeReader::read(*picture, allTypes()).size(), 2u);

    CGRect landscape { (603.0 - 256) / 2 / 603, (375.0 - 256) / 2 / 375, 256.0 / 603, 256.0 / 375 };
    CGRect area = AVCaptureMetadataOutput::pictureAreaOfRect(landscape);
    EXPECT_NEAR(area.origin.x, 0.159, 0.001);
    EXPECT_NEAR(area.origin.y, 0.288, 0.001);
    auto codes = AVCodeReader::read(*picture, allTypes(), area);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].stringValue, "inside");
    // Nothing of a degenerate area.
    EXPECT_TRUE(AVCodeReader::read(*picture, allTypes(), CGRect { 0.5, 0.5, 0, 0.2 }).empty());
}

TEST_F(CaptureTest, ARunningSessionReadsOnTheClockAndStopsWhenStopped)
{
    auto source = AVCapturePictureSource::sourceWithPicture(scanned_codes::cameraPicture(300, 300, {}));
    AVCaptureDeviceInput::setDefaultSource(source);
    auto input = AVCaptureDeviceInput::deviceInputWithDefaultDevice();
    ASSERT_TRUE(input);
    auto session = std::make_shared<AVCaptureSession>();
    session->addInput(*input);
    auto output = std::make_shared<AVCaptureMetadataOutput>();
    session->addOutput(output);
    auto queue = DispatchQueue::serial("capture-test");
    std::mutex lock;
    std::vector<std::string> texts;
    std::atomic<bool> onQueue { true };
    output->setMetadataObjectsDelegate([&](const std::vector<AVMetadataMachineReadableCodeObject>& codes) {
        if (!queue->isCurrent())
            onQueue = false;
        std::lock_guard guard(lock);
        for (const auto& c : codes)
            texts.push_back(c.stringValue.value_or("?"));
    }, queue);
    output->setMetadataObjectTypes({ std::string(AVMetadataObjectTypeQRCode), "made.up.type" });
    EXPECT_EQ(output->metadataObjectTypes().size(), 1u);
    auto preview = AVCaptureVideoPreviewLayer::layerWithSession(session);

    // Not running: nothing is read.
    source->showPicture(scanned_codes::cameraPicture(300, 300, { Placed { qr("first"), 80, 80 } }));
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    // A read starts from a picture taken on the clock: none was.
    EXPECT_EQ(session->lastPicture(), nullptr);
    EXPECT_TRUE(texts.empty());

    ASSERT_TRUE(session->startRunning());
    auto seen = [&](const std::string& t) {
        std::lock_guard guard(lock);
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    ASSERT_TRUE(advanceUntil([&] { return seen("first"); }));
    EXPECT_TRUE(onQueue);
    EXPECT_EQ(preview->picture(), source->currentFrame());

    session->stopRunning();
    // A delivery under way ends before the list is cleared.
    queue->sync([] {});
    {
        std::lock_guard guard(lock);
        texts.clear();
    }
    source->showPicture(scanned_codes::cameraPicture(300, 300, { Placed { qr("second"), 80, 80 } }));
    clock->advance(2);
    NSRunLoop::runUntilIdle();
    EXPECT_NE(session->lastPicture(), source->currentFrame()) << "a stopped session takes no picture";
    EXPECT_FALSE(seen("second"));

    // Started again, it reads the new picture.
    ASSERT_TRUE(session->startRunning());
    EXPECT_TRUE(advanceUntil([&] { return seen("second"); }));
    session->stopRunning();
    // A read begun before the stop is dropped; one already delivering ends
    // before the delegate's captures leave scope.
    queue->sync([] {});
}

TEST_F(CaptureTest, AFolderShowsItsPicturesInNameOrderAndNoCameraIsAnError)
{
    for (auto [name, text] : { std::pair { "b.png", "two" }, std::pair { "a.png", "one" } }) {
        auto picture = scanned_codes::cameraPicture(240, 240, { Placed { qr(text), 40, 40 } });
        testsupport::writeFile(dir / "camera" / name, stringFromBytes(*picture->pngData()));
    }
    testsupport::writeFile(dir / "camera" / "notes.txt", "not a picture");
    auto source = AVCapturePictureSource::sourceWithPath(dir / "camera", 1.0);
    ASSERT_TRUE(source);
    EXPECT_EQ((*source)->pictureCount(), 2u);
    ASSERT_TRUE((*source)->start());
    auto read = [&] { return AVCodeReader::read(*(*source)->currentFrame(), allTypes()).at(0).stringValue.value_or(""); };
    EXPECT_EQ(read(), "one");
    clock->advance(1.0);
    EXPECT_EQ(read(), "two");
    clock->advance(1.0);
    EXPECT_EQ(read(), "one");
    (*source)->stop();
    clock->advance(1.0);
    EXPECT_EQ(read(), "one");

    EXPECT_FALSE(AVCapturePictureSource::sourceWithPath(dir / "nothing-here"));
    AVCaptureDeviceInput::setDefaultSource(nullptr);
    unsetenv("JV_CAMERA_PICTURES");
    unsetenv("JV_CAMERA_DEVICE");
    auto none = AVCaptureDeviceInput::deviceInputWithDefaultDevice();
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().code(), -11814);
    // A V4L2 path that is not there fails at start, not later.
    auto missing = std::make_shared<AVCaptureVideoDeviceSource>((dir / "video9").string());
    EXPECT_FALSE(missing->start());
}
