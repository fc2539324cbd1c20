// Saving a sealed picture of the cloud to the photo library as a panel
// script asks: opened under the panel's key into a PNG of the library;
// file addresses, refused permission, a wrong key, a missing picture and
// a download that never ends each answer the failure callback once, and
// leave the library as it was; a closed library asks to open the app's
// settings.

#include "features/camera/script/album/JVRCTEncryptImageDownloadManager.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/graphics/UIImage.h"
#include "tests/features/camera/script/CameraPanelBridgeFixture.h"
#include "tools/cloud/CloudSealedPictures.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/RecordedURLOpens.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// Each test drives the native module through script: save() runs saveToAlbum in the panel, its
// callbacks push into a script array, and the test reads that array back with probe(). SetUp puts
// one sealed picture in the cloud and points the library at a folder under the test's own
// directory, so a result can be checked both by what the callbacks got and by which files
// appeared. Time is the fixture's clock, so timeouts and alert fades happen when a test advances
// it.
class ImageDownloadModuleTest : public CameraPanelBridgeFixture {
protected:
    void SetUp() override
    {
        // The panel is opened first because every save runs as script inside it.
        openPanel("JVRCTEncryptImageDownloadManager", "");
        PHPhotoLibrary::setPicturesDirectory(dir.path() / "Pictures");
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        // A 12 by 12 picture needs 144 pixels; all have one colour, so a single pixel read back
        // later is enough to recognise it.
        auto png = UIImage::imageWithPixels(12, 12, std::vector<std::uint32_t>(144, 0xFF3366CCu))->pngData();
        std::string text = cloud->sealedPictures().addWithKey(*png, "PanelKeyPanelKeyPanelKey12345678");
        // The text from addWithKey goes on after its last '@'; the saves are given only the part
        // before it, and the key travels as its own argument.
        address = text.substr(0, text.rfind('@'));
    }
    void TearDown() override
    {
        // A closed library's alerts go, their fading out on the clock.
        settle();
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        clock->advance(1);
        settle();
        // A test that stops early at an ASSERT may leave a download held, so it is let go before
        // the fixture is torn down.
        cloud->releaseHeld();
        // The library's folder, status and prompt answer are static and outlive the fixture;
        // without this reset the next test would start from whatever this one set.
        PHPhotoLibrary::setPicturesDirectory({});
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Authorized);
        CameraPanelBridgeFixture::TearDown();
    }
    // Calls saveToAlbum; the answers it got: [["ok", r] | ["fail", e], ...].
    Value save(const std::string& url, const std::string& key)
    {
        // The array is emptied on each call, so answers from an earlier save don't count. The
        // address and key are pasted between single quotes, so neither may contain a quote or a
        // backslash. A failure keeps only its code.
        run("answers = []; NativeModules.JVRCTEncryptImageDownloadManager.saveToAlbum('" + url + "', '" + key
            + "', function (r) { answers.push(['ok', r]); }, function (e) { answers.push(['fail', e.code]); });");
        // This returns on the first answer. A test that must show no later answer follows settles
        // the work and probes again.
        until("answers.length > 0");
        return probe("answers");
    }

    std::string address;
};

} // namespace

TEST_F(ImageDownloadModuleTest, APictureOpensIntoTheLibraryAndEveryFailureAnswersOnce)
{
    Value saved = save(address, "PanelKeyPanelKeyPanelKey12345678");
    // Comparing the whole array checks the outcome and the count together: a second callback or a
    // failure beside the success would make it differ.
    ASSERT_EQ(saved, Value::array({ Value::array({ "ok", Value::dict({ { "success", true } }) }) }));
    auto files = PHPhotoLibrary::pictureFiles();
    ASSERT_EQ(files.size(), 1u);
    auto image = UIImage::imageWithContentsOfFile(files[0]);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelAt(5, 5), 0xFF3366CCu) << "the picture in the clear";

    // The file really exists, so the refusal of its address can't be put down to a missing file.
    testsupport::writeFile(dir.path() / "private.png", "the phone's own file");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string url;
        std::string key;
        // 0 means the code is not compared, only that the save failed, as for the wrong key.
        long code;
    } cases[] = {
        { "a file address", [] {}, "file://" + (dir.path() / "private.png").string(), "PanelKeyPanelKeyPanelKey12345678",
            JVRCTEncryptImageDownloadManager::kNotAnAddress },
        { "a wrong key", [] {}, address, "NotTheKeyNotTheKeyNotTheKey12345", 0 },
        { "no such picture", [] {}, cloud->url("/pictures/sealed/nosuchpicturenosuchpicture"), "PanelKeyPanelKeyPanelKey12345678",
            JVRCTEncryptImageDownloadManager::kNoPicture },
        { "permission denied", [] { PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Denied); }, address,
            "PanelKeyPanelKeyPanelKey12345678", JVRCTEncryptImageDownloadManager::kNoPermission },
        { "the prompt refused",
            [] {
                PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
                PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Denied);
            },
            address, "PanelKeyPanelKeyPanelKey12345678", JVRCTEncryptImageDownloadManager::kNoPermission },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an open library; otherwise the status set by the "permission
        // denied" row would carry over into the row after it.
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        c.arrange();
        Value answers = save(c.url, c.key);
        ASSERT_EQ(answers.count(), 1u) << answers.toJSON();
        EXPECT_EQ(answers[0][0].stringValue(), "fail");
        if (c.code != 0) {
            EXPECT_EQ(answers[0][1].intValue(), c.code);
        }
        // The one file is the picture saved at the start of the test, which stays there through
        // all the rows.
        EXPECT_EQ(PHPhotoLibrary::pictureFiles().size(), 1u) << "nothing more in the library";
    }
}

TEST_F(ImageDownloadModuleTest, ADownloadThatNeverEndsAnswersAtItsTimeLimit)
{
    cloud->injectFault(CloudFault::make(address.substr(address.find('/', 8)), CloudFault::Kind::Hold));
    run("answers = []; NativeModules.JVRCTEncryptImageDownloadManager.saveToAlbum('" + address
        + "', 'PanelKeyPanelKeyPanelKey12345678', function (r) { answers.push(['ok', r]); }, function (e) { answers.push(['fail', e.code]); });");
    // The clock may move only once the request has reached the cloud; advanced earlier, it could
    // run before the save's time had begun.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30)) << "the cloud holds the download";
    clock->advance(JVRCTEncryptImageDownloadManager::kTimeoutSeconds - 1);
    settle();
    EXPECT_EQ(probe("answers.length").intValue(), 0) << "still within its time: " << probe("answers").toJSON();
    // One second short of the limit plus two puts the clock one second past it, so the answer is
    // pinned to between those two moments.
    clock->advance(2);
    until("answers.length > 0");
    Value answers = probe("answers");
    ASSERT_EQ(answers.count(), 1u);
    EXPECT_EQ(answers[0].toJSON(), Value::array({ "fail", JVRCTEncryptImageDownloadManager::kTimedOut }).toJSON());
    // The download is now allowed to finish after its failure was answered, to show that it
    // neither calls back again nor adds a picture.
    cloud->releaseHeld();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 0; }, 30));
    testsupport::settleWork();
    EXPECT_EQ(probe("answers.length").intValue(), 1) << "the late download answers nothing more";
    EXPECT_TRUE(PHPhotoLibrary::pictureFiles().empty());
}

// Two saves at once: each answers its own callbacks, once, whichever
// ends first (the first download is held until the second has failed).
TEST_F(ImageDownloadModuleTest, OverlappingSavesEachAnswerTheirOwnCallbacksOnce)
{
    // Both saves ask for the same path, so the test relies on this fault holding one request: the
    // second must get through while the first waits.
    cloud->injectFault(CloudFault::make(address.substr(address.find('/', 8)), CloudFault::Kind::Hold));
    // The name becomes the script array both callbacks push into, so an answer delivered to the
    // wrong save would show up in the other array.
    auto call = [&](const char* name, const std::string& key) {
        return "NativeModules.JVRCTEncryptImageDownloadManager.saveToAlbum('" + address + "', '" + key
            + "', function (r) { " + name + ".push(['ok', r]); }, function (e) { " + name + ".push(['fail', e.code]); });";
    };
    run("first = []; second = [];" + call("first", "PanelKeyPanelKeyPanelKey12345678"));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30)) << "the cloud holds the first download";
    // The wrong key gives the second save a different outcome from the first, so swapped answers
    // can't pass unnoticed.
    run(call("second", "NotTheKeyNotTheKeyNotTheKey12345"));
    until("second.length > 0");
    EXPECT_EQ(probe("first"), Value::array()) << "the first is still on its way";
    ASSERT_EQ(probe("second").count(), 1u);
    EXPECT_EQ(probe("second")[0][0].stringValue(), "fail") << "a wrong key";
    cloud->releaseHeld();
    until("first.length > 0");
    // Work still under way is finished before counting, so an extra answer to either save would be
    // seen.
    testsupport::settleWork();
    EXPECT_EQ(probe("first"), Value::array({ Value::array({ "ok", Value::dict({ { "success", true } }) }) }));
    EXPECT_EQ(probe("second").count(), 1u) << "the second heard nothing more";
    EXPECT_EQ(PHPhotoLibrary::pictureFiles().size(), 1u) << "the one picture opened";
}

TEST_F(ImageDownloadModuleTest, AClosedLibraryAsksToOpenTheAppsSettings)
{
    testsupport::RecordedURLOpens opens;
    struct Case {
        const char* button;
        // The addresses expected to be opened after the tap: none for cancel, exactly the app's
        // settings for the other button.
        std::vector<std::string> opened;
    } cases[] = {
        { "action_cancel", {} },
        { "jv_geofence_privacy_set", { jv_appPrefsApplicationSetting() } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        opens.urls.clear();
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Denied);
        Value answers = save(address, "PanelKeyPanelKeyPanelKey12345678");
        ASSERT_EQ(answers.count(), 1u) << answers.toJSON();
        // The failure has already arrived here, before any button is tapped; it doesn't wait for
        // the user's choice.
        EXPECT_EQ(answers[0][1].intValue(), JVRCTEncryptImageDownloadManager::kNoPermission);
        ASSERT_TRUE(NSRunLoop::runUntil([&] {
            settle();
            return UITestDriver::findViewWithText(jv_localized("ipc_errmsg_photos_noauthority")) != nullptr;
        }, 10)) << "the alert says why";
        // The alert comes in on the clock before its buttons take touches.
        Status tapped = UITestDriver::tapViewWithText(jv_localized(c.button));
        // Up to 20 further tries of 0.1 each give the alert 2 seconds of clock time. The loop ends
        // at the first tap that works, so the button is pressed once.
        for (int i = 0; i < 20 && !tapped; ++i) {
            clock->advance(0.1);
            settle();
            tapped = UITestDriver::tapViewWithText(jv_localized(c.button));
        }
        ASSERT_TRUE(tapped) << tapped.error().description();
        settle();
        EXPECT_EQ(opens.urls, c.opened);
        EXPECT_TRUE(PHPhotoLibrary::pictureFiles().empty());
    }
}

// The settings alert is for a library already closed; a "no" at the
// system's own question ends the save with its failure alone.
TEST_F(ImageDownloadModuleTest, OnlyALibraryClosedBeforeTheCallAsksToOpenTheSettings)
{
    struct Case {
        const char* what;
        PHAuthorizationStatus status;
        bool alert;
    } cases[] = {
        { "the prompt refused", PHAuthorizationStatus::NotDetermined, false },
        { "restricted", PHAuthorizationStatus::Restricted, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PHPhotoLibrary::setAuthorizationStatus(c.status);
        // This matters to the NotDetermined row, where the system's question is put and refused
        // during the save.
        PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Denied);
        Value answers = save(address, "PanelKeyPanelKeyPanelKey12345678");
        ASSERT_EQ(answers.count(), 1u) << answers.toJSON();
        EXPECT_EQ(answers[0][1].intValue(), JVRCTEncryptImageDownloadManager::kNoPermission);
        // The alert is posted to the main queue before the failure answers.
        settle();
        // One comparison covers both directions: the alert must be found for the restricted
        // library and must be absent after a refused prompt.
        EXPECT_EQ(UITestDriver::findViewWithText(jv_localized("ipc_errmsg_photos_noauthority")) != nullptr, c.alert);
        // An alert left on screen would be found by the next row's check, so it is removed and its
        // fade run out on the clock.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        clock->advance(1);
        settle();
        EXPECT_TRUE(PHPhotoLibrary::pictureFiles().empty());
    }
}
