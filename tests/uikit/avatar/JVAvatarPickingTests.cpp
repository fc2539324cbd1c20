// Avatar picking on real files: PNG and JPEG pictures in the Pictures
// folder are picked through the grid, cropped square (also after moving
// the box) and handed over; a corrupt file and refused permissions end in
// onError once; the camera is not there; a cancelled crop goes back to
// the picker.

#include <fstream>

#include "platform/foundation/AVCaptureDevice.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/media/AVCaptureSession.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/avatar/JVAvatarAlbumViewController.h"
#include "uikit/avatar/JVAvatarCameraViewController.h"

using namespace alert_test;

namespace {

// Two colours side by side (or stacked), as a real encoded file.
void writePicture(const std::string& name, CGSize size, bool sideBySide, UIColorPtr first, UIColorPtr second, bool jpeg)
{
    // The picture's points and pixels coincide, so the sizes passed in are the pixel sizes that
    // later checks count on: a 200 by 100 picture is cropped to an image 100 pixels wide.
    auto ctx = CGContext::bitmap(size, 1, true);
    ctx->setFillColor(first);
    // The first colour covers the whole picture and the second is painted over its right or lower
    // half, so no gap can show between them. At 200 by 100 side by side, the second colour starts
    // at x = 100.
    ctx->fillRect(CGRect::make(0, 0, size.width, size.height));
    ctx->setFillColor(second);
    ctx->fillRect(sideBySide ? CGRect::make(size.width / 2, 0, size.width / 2, size.height)
                             : CGRect::make(0, size.height / 2, size.width, size.height / 2));
    auto image = ctx->makeImage();
    auto bytes = jpeg ? image->jpegData(0.95) : image->pngData();
    // An ASSERT in a helper returns from the helper alone. The calling SetUp goes on, and the file
    // is simply not written.
    ASSERT_TRUE(bytes.has_value());
    std::ofstream out(PHPhotoLibrary::picturesDirectory() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
}

// Compares the three low bytes one by one and ignores the top byte, alpha. JPEG is lossy, so each
// channel may be off by up to 24: 0xFFE70000 matches 0xFF0000 (255 - 231 = 24), while 0xFFE60000
// is off by 25 and does not.
bool near(std::uint32_t pixel, std::uint32_t rgb)
{
    for (int shift : { 0, 8, 16 })
        if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 24)
            return false;
    return true;
}

// Gives each test a fresh Pictures folder, both permissions granted and an empty root screen to
// present from. The callbacks set in the tests add to captured and errors, so a test reads the
// outcome there once settle() has run.
struct AvatarTest : AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        // The folder is emptied first because the grid's file count is checked exactly. An
        // ofstream creates no folders, so the writes below need picturesDirectory() to name one
        // that exists again.
        std::filesystem::remove_all(PHPhotoLibrary::picturesDirectory());
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        AVCaptureDevice::setAuthorizationStatus(AVAuthorizationStatus::Authorized);
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        writePicture("a_halves.png", { 200, 100 }, true, UIColor::redColor(), UIColor::blueColor(), false);
        writePicture("b_stack.jpg", { 100, 300 }, false, UIColor::greenColor(), UIColor::yellowColor(), true);
        // The extension gets this file into the grid, where it counts as the third picture; its
        // content fails only after it is picked. The text file below must be left out of that
        // count.
        std::ofstream(PHPhotoLibrary::picturesDirectory() / "c_broken.jpg") << "this is not a picture";
        std::ofstream(PHPhotoLibrary::picturesDirectory() / "notes.txt") << "not shown";
    }
    // A test can end with a screen still presented, after a failed ASSERT or when its onError
    // closes nothing. That screen is dismissed and the queued work run while root is still in the
    // window. The permission statuses are static and would carry over to the next test, so they
    // are put back before the base fixture ends.
    void TearDown() override
    {
        if (root->presentedViewController())
            root->dismissViewControllerAnimated(false);
        settle();
        window->setRootViewController(nullptr);
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        AVCaptureDevice::setAuthorizationStatus(AVAuthorizationStatus::NotDetermined);
        AlertTest::TearDown();
    }
    // Presents the album without animation and returns once things have settled. With access
    // refused, onError has by then already run and dismissed the album, so callers that expect an
    // error need no further wait.
    std::shared_ptr<JVAvatarAlbumViewController> presentAlbum()
    {
        auto album = std::make_shared<JVAvatarAlbumViewController>();
        album->finishCapture = [this](const UIImagePtr& image) { captured.push_back(image); };
        // Closing after an error is left to the owner, and here the handler plays that part.
        // Without this dismissal the checks that root presents nothing after an error would not
        // hold.
        album->onError = [this](const std::shared_ptr<JVAvatarPickingController>& c, const NSError& e) {
            errors.push_back(e);
            if (c)
                c->dismissViewControllerAnimated(false);
        };
        root->presentViewController(album, false);
        settle();
        return album;
    }
    std::shared_ptr<UIViewController> root;
    std::vector<UIImagePtr> captured;
    std::vector<NSError> errors;
};

} // namespace

TEST_F(AvatarTest, PermissionAnswersComeLaterOnTheMainQueue)
{
    struct Case {
        PHAuthorizationStatus status;
        PHAuthorizationStatus prompt;
        bool granted;
    };
    // The prompt's answer counts only while the status is NotDetermined. The last three rows set a
    // prompt that would grant, so a false there shows that the stored status decided alone.
    // Limited access counts as refused.
    const Case cases[] = {
        { PHAuthorizationStatus::Authorized, PHAuthorizationStatus::Authorized, true },
        { PHAuthorizationStatus::NotDetermined, PHAuthorizationStatus::Authorized, true },
        { PHAuthorizationStatus::NotDetermined, PHAuthorizationStatus::Denied, false },
        { PHAuthorizationStatus::Denied, PHAuthorizationStatus::Authorized, false },
        { PHAuthorizationStatus::Restricted, PHAuthorizationStatus::Authorized, false },
        { PHAuthorizationStatus::Limited, PHAuthorizationStatus::Authorized, false },
    };
    for (const auto& c : cases) {
        PHPhotoLibrary::setAuthorizationStatus(c.status);
        PHPhotoLibrary::setPromptAnswer(c.prompt);
        std::vector<bool> answers;
        // The block holds answers by reference, so the run loop must be drained before this round
        // of the loop ends and the vector goes away. Comparing the whole vector also catches a
        // second call of the block.
        JVAvatarAlbumViewController::requestPhotoLibraryPermission([&](bool granted) { answers.push_back(granted); });
        EXPECT_TRUE(answers.empty()) << "never before the call returns";
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers, (std::vector<bool> { c.granted })) << "status " << int(c.status);
    }
    // The prompt answer is static too, and the fixture's TearDown resets the two statuses but not
    // this.
    PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Authorized);
}

TEST_F(AvatarTest, APngIsPickedCroppedSquareAndHandedOver)
{
    auto album = presentAlbum();
    ASSERT_NE(album->imagePicker(), nullptr);
    EXPECT_EQ(album->imagePicker()->files().size(), 3u) << "pictures only";
    // The grid's cells carry the file name as their accessibility identifier.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("a_halves.png"));
    settle();
    auto cropper = album->cropper();
    ASSERT_NE(cropper, nullptr);
    EXPECT_EQ(album->presentedViewController(), cropper);
    // The side is the shorter edge, 100, and the rest is split evenly: (200 - 100) / 2 = 50 on the
    // left.
    EXPECT_EQ(cropper->cropRect(), CGRect::make(50, 0, 100, 100)) << "the largest centred square";
    EXPECT_TRUE(cropper->aspectRatioLockEnabled());
    EXPECT_TRUE(cropper->aspectRatioPickerButtonHidden());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("crop_done"));
    settle();
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0]->pixelWidth(), 100);
    EXPECT_EQ(captured[0]->pixelHeight(), 100);
    // The crop covers x from 50 to 150 and the colours meet at 100. Crop pixel 10 is therefore
    // picture pixel 60, red, and crop pixel 90 is picture pixel 140, blue. A crop from the
    // picture's left edge would be red in both places.
    EXPECT_TRUE(near(captured[0]->pixelAt(10, 50), 0xFF0000)) << "left: red";
    EXPECT_TRUE(near(captured[0]->pixelAt(90, 50), 0x0000FF)) << "right: blue";
    EXPECT_EQ(root->presentedViewController(), nullptr) << "cropper and picker both closed";
    EXPECT_TRUE(errors.empty());
}

TEST_F(AvatarTest, AJpegCropFollowsTheDraggedBox)
{
    auto album = presentAlbum();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("b_stack.jpg"));
    settle();
    auto cropper = album->cropper();
    ASSERT_NE(cropper, nullptr);
    // Centred in a height of 300: (300 - 100) / 2 = 100.
    EXPECT_EQ(cropper->cropRect(), CGRect::make(0, 100, 100, 100));
    auto box = UITestDriver::findViewWithAccessibilityIdentifier("crop_box");
    ASSERT_NE(box, nullptr);
    // With a null target the rectangle comes out in window coordinates, which the driver's drag
    // uses. Starting from the middle of the box moves it without changing its size.
    CGRect f = box->convertRect_toView(box->bounds(), nullptr);
    ASSERT_TRUE(UITestDriver::drag({ f.midX(), f.midY() }, { f.midX(), f.midY() + 400 }));
    settle();
    // The drag asks for far more than there is room for; the lowest place for a box of 100 in a
    // height of 300 is y = 200.
    EXPECT_EQ(cropper->cropRect(), CGRect::make(0, 200, 100, 100)) << "held inside the picture";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("crop_done"));
    settle();
    ASSERT_EQ(captured.size(), 1u);
    // Yellow starts at y = 150, so a crop from 200 to 300 is yellow to its top edge. The undragged
    // crop, 100 to 200, would still be green at row 5, so this tells whether the drag reached the
    // output.
    EXPECT_TRUE(near(captured[0]->pixelAt(50, 5), 0xFFFF00)) << "all yellow: the lower part";
    EXPECT_TRUE(near(captured[0]->pixelAt(50, 95), 0xFFFF00));
}

TEST_F(AvatarTest, ACorruptFileEndsInOnErrorOnce)
{
    presentAlbum();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("c_broken.jpg"));
    settle();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].domain(), JVAvatarAlbumErrorDomain);
    EXPECT_EQ(errors[0].code(), 22);
    EXPECT_TRUE(captured.empty());
    EXPECT_EQ(root->presentedViewController(), nullptr) << "the owner closed it";
}

TEST_F(AvatarTest, RefusedAccessAndTheMissingCameraAreReported)
{
    // Set before presenting, since SetUp has granted access and the album asks while it comes up.
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Denied);
    presentAlbum();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code(), 20);

    errors.clear();
    EXPECT_FALSE(JVAvatarCameraViewController::isAvailableCamera());
    // Both conditions hold at once here, a missing camera and refused access, so that the order of
    // the two reports can be checked. This onError only records and leaves the screen up for
    // TearDown to dismiss.
    AVCaptureDevice::setAuthorizationStatus(AVAuthorizationStatus::Denied);
    auto camera = std::make_shared<JVAvatarCameraViewController>();
    std::vector<long> codes;
    camera->onError = [&](const std::shared_ptr<JVAvatarPickingController>&, const NSError& e) { codes.push_back(e.code()); };
    root->presentViewController(camera, false);
    settle();
    EXPECT_EQ(codes, (std::vector<long> { 11, 10 })) << "no camera when it loads, then access refused";
    EXPECT_EQ(camera->imagePicker(), nullptr);
}

// With a camera the picker shows a shutter: it crops the picture in front
// of the camera, and the camera's cancel closes it with nothing taken.
TEST_F(AvatarTest, TheShutterTakesThePictureInFrontOfTheCameraAndCancelTakesNothing)
{
    auto ctx = CGContext::bitmap({ 200, 100 }, 1, true);
    ctx->setFillColor(UIColor::redColor());
    ctx->fillRect(CGRect::make(0, 0, 200, 100));
    AVCaptureDeviceInput::setDefaultSource(AVCapturePictureSource::sourceWithPicture(ctx->makeImage()));
    // The default source is static. Resetting it in a destructor also covers the early return of a
    // failed ASSERT, after which later tests would otherwise find a camera.
    struct SourceReset {
        ~SourceReset() { AVCaptureDeviceInput::setDefaultSource(nullptr); }
    } reset;
    EXPECT_TRUE(JVAvatarCameraViewController::isAvailableCamera());
    // Each round makes a new controller and clears captured, so the empty check in the cancel
    // round is not upset by the shutter's picture.
    for (bool shoot : { true, false }) {
        SCOPED_TRACE(shoot ? "shutter" : "cancel");
        captured.clear();
        auto camera = std::make_shared<JVAvatarCameraViewController>();
        camera->finishCapture = [this](const UIImagePtr& image) { captured.push_back(image); };
        camera->onError = [this](const std::shared_ptr<JVAvatarPickingController>&, const NSError& e) { errors.push_back(e); };
        root->presentViewController(camera, false);
        settle();
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(shoot ? "camera_shutter" : "camera_cancel"));
        settle();
        if (shoot) {
            ASSERT_TRUE(camera->cropper());
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("crop_done"));
            settle();
            ASSERT_EQ(captured.size(), 1u);
            EXPECT_EQ(captured[0]->size().width, captured[0]->size().height);
            EXPECT_TRUE(near(captured[0]->pixelAt(10, 10), 0xFF0000));
        } else {
            EXPECT_TRUE(captured.empty());
        }
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
}

// Cancelling the cropper goes back a step, not out: the album shows its
// pictures again, the camera comes back live; a second try then crops.
TEST_F(AvatarTest, CancellingTheCropperGoesBackToThePickerAndASecondTryCrops)
{
    // Plain green, so the camera's crop cannot be mistaken for the album's, which is red at the
    // pixel checked below.
    auto ctx = CGContext::bitmap({ 200, 100 }, 1, true);
    ctx->setFillColor(UIColor::greenColor());
    ctx->fillRect(CGRect::make(0, 0, 200, 100));
    AVCaptureDeviceInput::setDefaultSource(AVCapturePictureSource::sourceWithPicture(ctx->makeImage()));
    struct SourceReset {
        ~SourceReset() { AVCaptureDeviceInput::setDefaultSource(nullptr); }
    } reset;
    struct Case {
        const char* name;
        const char* pick;
        std::uint32_t colour;
    };
    const Case cases[] = {
        { "album", "a_halves.png", 0xFF0000 },
        { "camera", "camera_shutter", 0x00FF00 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        captured.clear();
        // Held by the base type, so the steps after this run unchanged for the album and the
        // camera.
        std::shared_ptr<JVAvatarPickingController> picking;
        if (std::string_view(c.name) == "album") {
            picking = presentAlbum();
        } else {
            auto camera = std::make_shared<JVAvatarCameraViewController>();
            camera->finishCapture = [this](const UIImagePtr& image) { captured.push_back(image); };
            camera->onError = [this](const std::shared_ptr<JVAvatarPickingController>&, const NSError& e) { errors.push_back(e); };
            root->presentViewController(camera, false);
            settle();
            picking = camera;
        }
        // The first attempt cancels; the second leaves the cropper open for the crop_done tap
        // after the loop. That the second tap finds its target shows the picker is usable again,
        // not merely present.
        for (int attempt : { 1, 2 }) {
            SCOPED_TRACE(attempt);
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(c.pick)) << "the picker is there to pick from";
            settle();
            ASSERT_TRUE(picking->cropper());
            ASSERT_EQ(picking->presentedViewController(), picking->cropper());
            if (attempt == 1) {
                ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("crop_cancel"));
                settle();
                EXPECT_EQ(picking->presentedViewController(), nullptr) << "the cropper closed";
                EXPECT_EQ(root->presentedViewController(), picking) << "the picking screen stays";
                EXPECT_TRUE(captured.empty());
            }
        }
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("crop_done"));
        settle();
        ASSERT_EQ(captured.size(), 1u);
        EXPECT_TRUE(near(captured[0]->pixelAt(10, 10), c.colour));
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
    // errors is not cleared between the cases, so this covers both, cancels included.
    EXPECT_TRUE(errors.empty());
}
