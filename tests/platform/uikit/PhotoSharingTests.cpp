// The desktop's photo library, multi-photo picker and share sheet on real
// files in a temporary folder: asset kinds come from the bytes, asset
// identifiers stay put, the picker keeps the pick order and its limit, the
// share sheet copies texts and saves files without replacing any.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PHAsset.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "platform/uikit/photos/PHImageManager.h"
#include "platform/uikit/photos/UIImageOrientation.h"
#include "platform/uikit/pickers/PHAssetPickerController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/share/UIActivityViewController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/platform/uikit/ExifJpeg.h"
#include "tests/platform/uikit/TestWindow.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"

namespace photo_sharing_test {

// Makes a picture of one plain colour in the asked format. If encoding fails the result is empty,
// not an error.
Bytes encoded(UIColorPtr colour, bool jpeg, CGSize size = { 40, 30 })
{
    auto ctx = CGContext::bitmap(size, 1, true);
    ctx->setFillColor(colour);
    ctx->fillRect(CGRect::make(0, 0, size.width, size.height));
    auto bytes = jpeg ? ctx->makeImage()->jpegData(0.9) : ctx->makeImage()->pngData();
    return bytes ? *bytes : Bytes {};
}

// A 2 × 2 24-bit bitmap, rows stored bottom-up: red green / blue white.
Bytes bitmap2x2()
{
    Bytes b = { 'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0 };
    // Fills the header with zeros up to 54 bytes, so the pixel rows start there. The 16 bytes of
    // rows bring the whole to 70.
    b.resize(54, 0);
    // Bottom row first: blue, white (B, G, R), padded to 8 bytes.
    Bytes rows = { 255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0 };
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// Binary mode keeps the bytes as they are on platforms that translate line ends. A file already at
// the path is overwritten.
void writeBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened reads as empty, so comparing it with expected content fails and
// does not throw.
Bytes readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct PhotoSharingTest : ::testing::Test {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    testsupport::TempDir pictures;
    testsupport::TempDir downloads;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;

    void SetUp() override
    {
        // Points the library at the temporary folder, so the tests do not depend on the pictures
        // of the machine they run on.
        PHPhotoLibrary::setPicturesDirectory(pictures.path());
        window = uikit_test::makeKeyWindow();
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        // The pasteboard is shared by the whole process, so text from another test is cleared
        // before the share sheet is tried.
        UIPasteboard::generalPasteboard().setString(std::nullopt);
    }
    void TearDown() override
    {
        // A test that stopped early may leave a sheet or picker up. It is dismissed and given time
        // to finish before the window loses its root controller.
        if (root->presentedViewController())
            root->dismissViewControllerAnimated(false);
        settle();
        window->setRootViewController(nullptr);
        window.reset();
        // Takes the folder setting back while the temporary folder still exists; the fixture's
        // members are destroyed after this method.
        PHPhotoLibrary::setPicturesDirectory({});
    }
    // First moves the clock so that timed work such as animations can finish, then runs what is
    // waiting on the run loop. Tests call it after a presentation or tap, before looking at the
    // result.
    void settle()
    {
        clock->advance(0.6);
        NSRunLoop::runUntilIdle();
    }
    // The leading letters give the files a known order, on which the tests below rely. The GIF is
    // no more than its first ten bytes, enough to be recognised by kind, and the text file must be
    // left out.
    void fillLibrary()
    {
        writeBytes(pictures / "a_red.png", encoded(UIColor::redColor(), false));
        writeBytes(pictures / "b_green.jpg", encoded(UIColor::greenColor(), true));
        writeBytes(pictures / "c_tiles.bmp", bitmap2x2());
        writeBytes(pictures / "d_moving.gif", { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0 });
        testsupport::writeFile(pictures / "e_notes.txt", "not a picture");
    }
    std::string order(const std::string& file)
    {
        auto label = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithAccessibilityIdentifier(file + "#order"));
        return label ? label->text() : "<none>";
    }
};

} // namespace photo_sharing_test

using namespace photo_sharing_test;

TEST_F(PhotoSharingTest, AssetKindsComeFromTheBytesAndIdentifiersStayPut)
{
    fillLibrary();
    // A PNG under a JPEG name is a PNG.
    writeBytes(pictures / "f_named.jpg", encoded(UIColor::blueColor(), false));
    struct Case {
        const char* file;
        const char* type;
    };
    // Listed in file name order, since the loop compares assets and cases by index.
    const Case cases[] = {
        { "a_red.png", kUTTypePNG },
        { "b_green.jpg", kUTTypeJPEG },
        { "c_tiles.bmp", kUTTypeBMP },
        { "d_moving.gif", kUTTypeGIF },
        { "f_named.jpg", kUTTypePNG },
    };
    auto assets = PHAsset::fetchImageAssets();
    // Must stop the test on a mismatch, because the loop indexes the cases with the assets'
    // positions.
    ASSERT_EQ(assets.size(), std::size(cases)) << "the text file is no picture";
    // Five groups of upper-case hex digits, 8-4-4-4-12, with a fixed ending.
    std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}/L0/001");
    std::set<std::string> identifiers;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        SCOPED_TRACE(cases[i].file);
        EXPECT_EQ(assets[i].file.filename(), cases[i].file);
        EXPECT_EQ(assets[i].uniformTypeIdentifier, cases[i].type);
        EXPECT_EQ(assets[i].mediaType, PHAssetMediaType::Image);
        EXPECT_TRUE(std::regex_match(assets[i].localIdentifier, form)) << assets[i].localIdentifier;
        identifiers.insert(assets[i].localIdentifier);
        auto found = PHAsset::fetchAssetWithLocalIdentifier(assets[i].localIdentifier);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->file, assets[i].file) << "the same name finds the same file again";
        auto resources = PHAssetResource::assetResourcesForAsset(assets[i]);
        ASSERT_EQ(resources.size(), 1u);
        EXPECT_EQ(resources[0].type, PHAssetResourceType::Photo);
        // A failed read becomes empty bytes, which differ from the file's content, so it fails
        // here without a separate check.
        EXPECT_EQ(PHAssetResourceManager::dataForAssetResource(resources[0]).value_or(Bytes {}), readBytes(assets[i].file));
    }
    // A set drops duplicates, so equal sizes mean that no two assets share an identifier.
    EXPECT_EQ(identifiers.size(), assets.size());
    EXPECT_FALSE(PHAsset::fetchAssetWithLocalIdentifier("00000000-0000-0000-0000-000000000000/L0/001"));
}

TEST_F(PhotoSharingTest, BitmapsDecodeAndBrokenOnesFail)
{
    auto image = PHImageManager::decodeBitmap(bitmap2x2());
    ASSERT_TRUE(image) << image.error().message();
    EXPECT_EQ((*image)->pixelWidth(), 2);
    EXPECT_EQ((*image)->pixelHeight(), 2);
    // The mask drops the alpha byte, so the comparison covers the colour alone.
    EXPECT_EQ((*image)->pixelAt(0, 0) & 0xFFFFFF, 0xFF0000u) << "top left red: the rows were stored bottom-up";
    EXPECT_EQ((*image)->pixelAt(1, 0) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ((*image)->pixelAt(0, 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ((*image)->pixelAt(1, 1) & 0xFFFFFF, 0xFFFFFFu);

    Bytes truncated = bitmap2x2();
    // Keeps the 54 header bytes and 6 bytes of pixels, less than a single padded row of 8.
    truncated.resize(60);
    Bytes huge = bitmap2x2();
    // The width's low byte stays 2, so the width becomes 0x7F02, or 32514 pixels, with 16 bytes of
    // rows behind it. The decoder has to compare size and data before it reads.
    huge[19] = 0x7F; // width far beyond the data
    for (const Bytes& bad : { truncated, huge, Bytes { 'B', 'M' } })
        EXPECT_FALSE(PHImageManager::decodeBitmap(bad));
}

TEST_F(PhotoSharingTest, ThePickerKeepsPickOrderAndItsLimit)
{
    fillLibrary();
    auto picker = std::make_shared<PHAssetPickerController>(2);
    std::vector<std::string> picked;
    Value::Array infos;
    int finished = 0, cancelled = 0;
    // Collects file names in the order they were handed over, and counts the calls so that a
    // second answer would be noticed.
    picker->didFinishPicking = [&](const std::vector<PHAsset>& assets, const Value::Array& i) {
        ++finished;
        for (auto& a : assets)
            picked.push_back(a.file.filename().string());
        infos = i;
    };
    picker->didCancel = [&] { ++cancelled; };
    root->presentViewController(picker, false);
    settle();
    // The library holds four pictures, and the GIF is left out of the picker's list although the
    // photo library itself reports it.
    EXPECT_EQ(picker->assets().size(), 3u) << "no GIFs";
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("d_moving.gif"));
    EXPECT_FALSE(picker->doneEnabled());
    // The tap itself is expected to land; what must not follow is a call of the finish handler.
    EXPECT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("asset_picker_done"));
    settle();
    EXPECT_EQ(finished, 0) << "done does nothing without a selection";

    // One tap, then the numbers expected on the cells of a_red, b_green and c_tiles. An empty text
    // means not selected.
    struct Step {
        const char* tap;
        const char* a;
        const char* b;
        const char* c;
    };
    // With a limit of 2, c then a gives c = 1 and a = 2. The tap on b changes nothing. Taking c
    // out moves a up to 1, which leaves room for b as 2.
    const Step steps[] = {
        { "c_tiles.bmp", "", "", "1" },
        { "a_red.png", "2", "", "1" },
        { "b_green.jpg", "2", "", "1" }, // the limit: greyed out, takes no tap
        { "c_tiles.bmp", "1", "", "" },  // deselected: the numbers close up
        { "b_green.jpg", "1", "2", "" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tap);
        // The answer is not checked, because one of the steps taps a greyed-out cell.
        UITestDriver::tapViewWithAccessibilityIdentifier(step.tap);
        settle();
        EXPECT_EQ(order("a_red.png"), step.a);
        EXPECT_EQ(order("b_green.jpg"), step.b);
        EXPECT_EQ(order("c_tiles.bmp"), step.c);
    }
    // After the last step a and b fill the limit, so c, no longer selected, must be disabled.
    auto bmpCell = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("c_tiles.bmp"));
    ASSERT_TRUE(bmpCell);
    EXPECT_FALSE(bmpCell->isEnabled()) << "full: the others are greyed out";
    EXPECT_TRUE(picker->doneEnabled());
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/platform/uikit/reference",
        "asset_picker"));

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("asset_picker_done"));
    settle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(picked, (std::vector<std::string> { "a_red.png", "b_green.jpg" }));
    // The infos are indexed next, so the count has to be right first. They run parallel to the
    // picked assets: PNG first, then JPEG.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0][PHImageFileUTIKey].stringValue(), kUTTypePNG);
    EXPECT_EQ(infos[1][PHImageFileUTIKey].stringValue(), kUTTypeJPEG);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(PhotoSharingTest, WithALimitOfOneATapMovesTheSelectionAndCancelAnswers)
{
    fillLibrary();
    auto picker = std::make_shared<PHAssetPickerController>(1);
    int finished = 0, cancelled = 0;
    picker->didFinishPicking = [&](const std::vector<PHAsset>&, const Value::Array&) { ++finished; };
    picker->didCancel = [&] { ++cancelled; };
    root->presentViewController(picker, false);
    settle();
    EXPECT_FALSE(picker->showSelectBtn());
    UITestDriver::tapViewWithAccessibilityIdentifier("a_red.png");
    // With a limit of one the second tap replaces the first choice. With a limit of two, above, a
    // tap beyond the limit was ignored.
    UITestDriver::tapViewWithAccessibilityIdentifier("b_green.jpg");
    settle();
    ASSERT_EQ(picker->selection().size(), 1u);
    // The selection holds positions in the picker's asset list, not the assets themselves.
    EXPECT_EQ(picker->assets()[picker->selection()[0]].file.filename(), "b_green.jpg");
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("b_green.jpg#order")) << "no order marks for one photo";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("asset_picker_cancel"));
    settle();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(PhotoSharingTest, TheShareSheetCopiesTextsAndSavesFilesWithoutReplacingAny)
{
    Bytes png = encoded(UIColor::redColor(), false);
    Bytes other = { 1, 2, 3 };
    testsupport::writeFile(pictures / "report.txt", "a report");
    // Takes the first name the sheet would give to unnamed data, so that saving has to find
    // another.
    writeBytes(downloads / "Shared 1.png", { 9 });
    // Two texts, two blocks of data and a file on disk. Copying concerns the texts, saving the
    // other three.
    Value::Array items = { Value("Kitchen lamp"), Value(png), Value("https://example.com/lamp"), Value(other),
        Value::dict({ { "file", (pictures / "report.txt").string() } }) };

    struct Outcome {
        int calls { 0 };
        std::string type;
        bool completed { false };
    };
    // The handler keeps a reference to the outcome, so that object must outlive the sheet. The
    // items come by value, which lets the test present the same list twice.
    auto present = [&](Outcome& outcome, Value::Array what) {
        auto sheet = std::make_shared<UIActivityViewController>(std::move(what));
        sheet->setSaveFolder(downloads.path());
        sheet->completionWithItemsHandler = [&outcome](const std::string& type, bool completed) {
            outcome.calls++, outcome.type = type, outcome.completed = completed;
        };
        root->presentViewController(sheet, false);
        settle();
        return sheet;
    };

    Outcome copied;
    present(copied, items);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/platform/uikit/reference",
        "share_sheet"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("share_copy"));
    settle();
    // The texts are joined by a line break in their given order; the data and the file are passed
    // over.
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "Kitchen lamp\nhttps://example.com/lamp");
    EXPECT_EQ(copied.calls, 1);
    EXPECT_EQ(copied.type, UIActivityTypeCopyToPasteboard);
    EXPECT_EQ(root->presentedViewController(), nullptr);

    Outcome saved;
    // Keeps hold of the sheet, so its list of saved files can be read after it was dismissed.
    auto sheet = present(saved, items);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("share_save"));
    settle();
    EXPECT_EQ(saved.calls, 1);
    EXPECT_EQ(saved.type, UIActivityTypeSaveToFolder);
    EXPECT_TRUE(saved.completed);
    EXPECT_EQ(readBytes(downloads / "Shared 1.png"), (Bytes { 9 })) << "an existing file is never replaced";
    // The PNG is the first unnamed item. "Shared 1.png" is taken, so it becomes "Shared 1 2.png".
    // The second block is not recognised as a picture and becomes "Shared 2.bin", while the report
    // keeps its own name.
    EXPECT_EQ(readBytes(downloads / "Shared 1 2.png"), png);
    EXPECT_EQ(readBytes(downloads / "Shared 2.bin"), other);
    EXPECT_EQ(testsupport::readFile(downloads / "report.txt"), "a report");
    EXPECT_EQ(sheet->savedFiles().size(), 3u);

    Outcome textsOnly;
    present(textsOnly, { Value("only words") });
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("share_save")) << "nothing to save";
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("share_copy"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("share_cancel"));
    settle();
    // Cancelling still answers, once, and reports that nothing was completed, so a caller waiting
    // for the handler is not left hanging.
    EXPECT_EQ(textsOnly.calls, 1);
    EXPECT_EQ(textsOnly.type, "");
    EXPECT_FALSE(textsOnly.completed);
    // The text from the first sheet is still there, so a cancelled sheet does not touch the
    // pasteboard.
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "Kitchen lamp\nhttps://example.com/lamp");
}

TEST_F(PhotoSharingTest, ExifOrientationIsReadFromJpegs)
{
    Bytes jpeg = encoded(UIColor::redColor(), true);
    struct Case {
        int exif;
        bool bigEndian;
        UIImageOrientation orientation;
    };
    // Values 1 to 8 are the defined orientations; 0 and 9 lie just outside and must count as
    // upright. Value 6 is tried in both byte orders, since reading it in the wrong order would
    // give another number.
    const Case cases[] = {
        { 0, true, UIImageOrientation::Up },
        { 1, true, UIImageOrientation::Up },
        { 2, true, UIImageOrientation::UpMirrored },
        { 3, false, UIImageOrientation::Down },
        { 4, true, UIImageOrientation::DownMirrored },
        { 5, true, UIImageOrientation::LeftMirrored },
        { 6, true, UIImageOrientation::Right },
        { 6, false, UIImageOrientation::Right },
        { 7, true, UIImageOrientation::RightMirrored },
        { 8, false, UIImageOrientation::Left },
        { 9, true, UIImageOrientation::Up },
    };
    for (const auto& c : cases) {
        Bytes bytes = uikit_test::withExifOrientation(jpeg, c.exif, c.bigEndian);
        EXPECT_EQ(UIImageOrientationOfJPEG(bytes), c.orientation) << c.exif << (c.bigEndian ? " MM" : " II");
        EXPECT_TRUE(UIImage::decode(bytes)) << "still a JPEG";
    }
    Bytes cut = uikit_test::withExifOrientation(jpeg, 6);
    cut.resize(24); // the Exif block ends early
    // A block cut short, a bare JPEG start, a PNG and no bytes at all: without a readable
    // orientation the answer is Up, not an error.
    for (const Bytes& junk : { cut, Bytes { 0xFF, 0xD8 }, encoded(UIColor::redColor(), false), Bytes {} })
        EXPECT_EQ(UIImageOrientationOfJPEG(junk), UIImageOrientation::Up);
}

TEST_F(PhotoSharingTest, PicturesAreTurnedUpright)
{
    // 3 × 2, stored: red top left, green top right, the rest black.
    std::vector<std::uint32_t> px(6, 0xFF000000);
    // Pixels are stored row by row, so index 0 is (0, 0) and index 2 is (2, 0). Where these two
    // end up, together with the size, differs for all eight orientations.
    px[0] = 0xFFFF0000, px[2] = 0xFF00FF00;
    auto stored = UIImage::imageWithPixels(3, 2, px);
    ASSERT_TRUE(stored);
    struct Case {
        UIImageOrientation orientation;
        int width, height;
        int redX, redY, greenX, greenY;
    };
    // Turning right sends (x, y) to (1 - y, x), so red moves from (0, 0) to (1, 0) and green from
    // (2, 0) to (1, 2). Quarter turns also swap width and height.
    const Case cases[] = {
        { UIImageOrientation::Up, 3, 2, 0, 0, 2, 0 },
        { UIImageOrientation::UpMirrored, 3, 2, 2, 0, 0, 0 },
        { UIImageOrientation::Down, 3, 2, 2, 1, 0, 1 },
        { UIImageOrientation::DownMirrored, 3, 2, 0, 1, 2, 1 },
        { UIImageOrientation::Right, 2, 3, 1, 0, 1, 2 },    // a quarter turn clockwise
        { UIImageOrientation::Left, 2, 3, 0, 2, 0, 0 },     // a quarter turn back
        { UIImageOrientation::LeftMirrored, 2, 3, 0, 0, 0, 2 },
        { UIImageOrientation::RightMirrored, 2, 3, 1, 2, 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        auto upright = UIImageByFixingOrientation(stored, c.orientation);
        ASSERT_TRUE(upright);
        EXPECT_EQ(upright->pixelWidth(), c.width);
        EXPECT_EQ(upright->pixelHeight(), c.height);
        EXPECT_EQ(upright->pixelAt(c.redX, c.redY), 0xFFFF0000u);
        EXPECT_EQ(upright->pixelAt(c.greenX, c.greenY), 0xFF00FF00u);
    }
    // Compares pointers, so an upright picture must come back as the same object and not as an
    // equal copy.
    EXPECT_EQ(UIImageByFixingOrientation(stored, UIImageOrientation::Up), stored) << "upright stays as it is";
}
