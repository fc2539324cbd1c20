// The multi-photo module on a temporary photo library: photos picked in the
// picker land in the caches folder "photosFile" under names made from their
// asset identifiers, JPEG and PNG bytes unchanged and other pictures as
// JPEG; cancel answers "cancel"; the public module's shareMsg opens the
// desktop share sheet with the picked photo.
#include <fstream>

#include "features/panel/bridges/JVRCTMultiImagePickerManager.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/foundation/SandboxPaths.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "platform/uikit/pickers/PHAssetPickerController.h"
#include "platform/uikit/share/UIActivityViewController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/panel/bridges/BridgeModuleFixture.h"
#include "tests/platform/uikit/TestWindow.h"

namespace multi_image_test {

// Runs the photo module from script against a temporary picture folder and compares the files it
// writes with the pictures that went in. The fixture makes the pictures, shows a root screen in a
// key window and opens a panel; pick() then launches the picker, taps files and confirms. Files
// are written later than the taps, so awaitLog() must return before a test reads or shares one.
// pathOf() finds the expected path by applying the module's own naming function to the asset's
// identifier.
Bytes picture(UIColorPtr colour, bool jpeg)
{
    auto ctx = CGContext::bitmap({ 30, 20 }, 1, true);
    ctx->setFillColor(colour);
    ctx->fillRect(CGRect::make(0, 0, 30, 20));
    auto bytes = jpeg ? ctx->makeImage()->jpegData(0.9) : ctx->makeImage()->pngData();
    return bytes ? *bytes : Bytes {};
}

// A 1 × 1 24-bit Windows bitmap: a picture type the panels never get as is.
Bytes bitmap1x1()
{
    Bytes b = { 'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0 };
    // Fills the 30 listed bytes with zeros up to 54. Only then are the four pixel bytes added, so
    // they start at offset 54 and the total is 58.
    b.resize(54, 0);
    Bytes px = { 0, 0, 255, 0 };
    b.insert(b.end(), px.begin(), px.end());
    return b;
}

// Replaces an existing file but creates no folders, so the parent folder must exist.
void put(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes take(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class MultiImagePicker : public BridgeModuleFixture {
protected:
    void SetUp() override
    {
        BridgeModuleFixture::SetUp();
        PHPhotoLibrary::setPicturesDirectory(pictures.path());
        // Names depend only on the identifier, so a file left by an earlier run could otherwise
        // pass for a new one.
        std::filesystem::remove_all(JVRCTMultiImagePickerManager::photosFolder());
        window = uikit_test::makeKeyWindow();
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        put(pictures / "a.jpg", picture(UIColor::redColor(), true));
        put(pictures / "b.jpg", picture(UIColor::greenColor(), true));
        put(pictures / "c.bmp", bitmap1x1());
        put(pictures / "d.png", picture(UIColor::blueColor(), false));
        open("lamp1");
    }
    void TearDown() override
    {
        // A test that stops early can leave a picker or sheet up. The clock has to move after each
        // dismissal before the loop looks again.
        while (root->presentedViewController()) {
            root->dismissViewControllerAnimated(false);
            ui();
        }
        window->setRootViewController(nullptr);
        window.reset();
        PHPhotoLibrary::setPicturesDirectory({});
        BridgeModuleFixture::TearDown();
    }
    void ui()
    {
        clock->advance(0.6);
        settle();
    }
    // Runs until the script's log holds an entry (the files are written on a global queue).
    Value awaitLog()
    {
        // Stepping the clock alone does not wait for a global queue. On a timeout the expectation
        // fails but the log is still taken, so the caller's comparison shows what had arrived.
        EXPECT_TRUE(NSRunLoop::runUntil([&] {
            settle();
            return probe("log.length").intValue() > 0;
        }, 20.0));
        return takeLog();
    }
    // For a missing asset the expectation records the failure and an empty identifier is used, so
    // the test goes on without dereferencing null.
    std::string pathOf(const std::string& file)
    {
        auto asset = PHAsset::assetForFile(pictures / file);
        EXPECT_TRUE(asset);
        return (JVRCTMultiImagePickerManager::photosFolder()
            / JVRCTMultiImagePickerManager::fileNameForLocalIdentifier(asset ? asset->localIdentifier : ""))
            .string();
    }
    // Files are tapped in the order given, which is also the order expected in the result. The
    // ASSERT macros leave only this helper, so the calling test runs on after a failure here.
    void pick(int count, std::initializer_list<const char*> files)
    {
        run("NativeModules.JVRCTMultiImagePickerManager.launchImageLibrary({imageCount: " + std::to_string(count)
            + "}, rec('picked'));");
        ui();
        auto picker = std::dynamic_pointer_cast<PHAssetPickerController>(root->presentedViewController());
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->maxImagesCount(), count);
        for (const char* file : files)
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(file)) << file;
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("asset_picker_done"));
        ui();
    }

    testsupport::TempDir pictures;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
};

} // namespace multi_image_test

using namespace multi_image_test;

// Each byte becomes two upper-case hex digits, grouped 8-4-4-4-12: A is 0x41, so ABCD starts the
// name with 41424344. Bytes after the sixteenth have no effect, which gives the first two rows the
// same name. A shorter identifier is filled up with zero bytes, so ab becomes 6162 and then zeros.
TEST_F(MultiImagePicker, FileNamesComeFromTheFirstSixteenBytesOfTheIdentifier)
{
    struct Case {
        const char* identifier;
        const char* name;
    };
    const Case cases[] = {
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZ/L0/001", "41424344-4546-4748-494A-4B4C4D4E4F50" },
        { "ABCDEFGHIJKLMNOP", "41424344-4546-4748-494A-4B4C4D4E4F50" },
        { "ab", "61620000-0000-0000-0000-000000000000" },
        { "", "00000000-0000-0000-0000-000000000000" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVRCTMultiImagePickerManager::fileNameForLocalIdentifier(c.identifier), c.name) << c.identifier;
}

TEST_F(MultiImagePicker, PickedPhotosBecomeFilesInPickOrder)
{
    // A plain file where the folder belongs is replaced by the folder.
    std::filesystem::create_directories(JVRCTMultiImagePickerManager::photosFolder().parent_path());
    put(JVRCTMultiImagePickerManager::photosFolder(), { 1 });
    // This order is not alphabetical, so results sorted by file name would fail the comparison of
    // paths.
    pick(3, { "c.bmp", "a.jpg", "d.png" });
    std::vector<std::string> paths = { pathOf("c.bmp"), pathOf("a.jpg"), pathOf("d.png") };
    EXPECT_EQ(awaitLog(), row({ row({ "picked", Value::dict({ { "success", true }, { "error", Value::null() },
        { "result", Value::array({ Value::dict({ { "path", paths[0] } }), Value::dict({ { "path", paths[1] } }),
            Value::dict({ { "path", paths[2] } }) }) } }) }) }));
    EXPECT_EQ(take(paths[1]), take(pictures / "a.jpg")) << "JPEG unchanged";
    EXPECT_EQ(take(paths[2]), take(pictures / "d.png")) << "PNG unchanged";
    Bytes converted = take(paths[0]);
    // Must stop the test on short data, because the next lines index into it. A JPEG stream begins
    // with FF D8.
    ASSERT_GE(converted.size(), 3u);
    EXPECT_EQ(converted[0], 0xFF);
    EXPECT_EQ(converted[1], 0xD8) << "the bitmap was written as JPEG";
    auto image = UIImage::decode(converted);
    ASSERT_TRUE(image);
    EXPECT_EQ((*image)->pixelWidth(), 1);
    EXPECT_EQ(std::filesystem::path(paths[0]).extension(), "");
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // The same photo again: the same path, written again.
    std::filesystem::remove(paths[1]);
    pick(1, { "a.jpg" });
    EXPECT_EQ(awaitLog(), row({ row({ "picked", Value::dict({ { "success", true }, { "error", Value::null() },
        { "result", Value::array({ Value::dict({ { "path", paths[1] } }) }) } }) }) }));
    EXPECT_EQ(take(paths[1]), take(pictures / "a.jpg"));
}

TEST_F(MultiImagePicker, CancelAnswersCancelAndBadOptionsOpenNothing)
{
    // A string stands where the options object belongs. The callback is not called either, so the
    // log stays empty.
    run("NativeModules.JVRCTMultiImagePickerManager.launchImageLibrary('nine', rec('picked'));");
    ui();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(takeLog(), row({}));

    run("NativeModules.JVRCTMultiImagePickerManager.launchImageLibrary({imageCount: 2}, rec('picked'));");
    ui();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("asset_picker_cancel"));
    ui();
    EXPECT_EQ(takeLog(), row({ row({ "picked", Value::dict({ { "success", false }, { "error", "cancel" },
        { "result", Value::null() } }) }) }));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(MultiImagePicker, SharingAPickedPhotoOpensTheShareSheet)
{
    pick(1, { "d.png" });
    // The answer itself is not needed, but the wait is: the share call names a file written in the
    // background.
    awaitLog();
    std::string path = pathOf("d.png");
    run("NativeModules.JVRCTPublicManager.shareMsg({text: 'My lamp', imagePath: '" + path
        + "', url: 'https://example.com/lamp'});");
    ui();
    auto sheet = std::dynamic_pointer_cast<UIActivityViewController>(root->presentedViewController());
    ASSERT_TRUE(sheet);
    // The image travels as the file's bytes, not as its path, between the text and the link.
    EXPECT_EQ(Value(sheet->activityItems()), Value::array({ "My lamp", Value(take(path)), "https://example.com/lamp" }));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("share_copy"));
    ui();
    // Copying joins the two strings with a line break and leaves the image out of the string.
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "My lamp\nhttps://example.com/lamp");
    EXPECT_EQ(root->presentedViewController(), nullptr);
}
