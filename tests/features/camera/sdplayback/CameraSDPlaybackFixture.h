/*
 * Drives the playback page against a simulated camera and lets a test check which recorded moment
 * is on screen. Frames go from the page's presenter to a reader, which decodes the time code drawn
 * in the picture and keeps the latest one under a lock. A test opens the page with one of the two
 * open helpers, then polls for a state, a band or a text. Teardown takes the page, window and
 * resources apart before the base camera world goes.
 */
#pragma once

// The SD-card playback page in a navigation stack over the camera world:
// opened on camsim's card, with the band of each frame the presenter
// passes on.

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

#include "features/camera/sdplayback/JVCameraNewPlaybackViewController.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/camera/live/CameraLiveWorldFixture.h"
#include "tests/sdk/camera/TimeCodeBand.h"
#include "tests/support/AppResources.h"
#include "tests/support/TestSupport.h"
#include "tests/support/PhoneScreen.h"
#include "uikit/core/alert/JVAlertView.h"

// The band of each raw frame the presenter passes on.
class BandReader : public JVCameraPresenterDelegate {
public:
    std::mutex lock;
    std::optional<TimeCode> last;
    void camera_didReceiveVideoFrame(JarvoSmartCamera&, const SampleBufferRef& sample, const JarvoSmartVideoFrameInfo&) override
    {
        // A frame without an image or a readable band leaves the earlier code in place, so band()
        // may be older than the latest frame.
        if (sample && sample->imageBuffer())
            if (auto code = readTimeCode(*sample->imageBuffer())) {
                std::lock_guard guard(lock);
                last = code;
            }
    }
    std::optional<TimeCode> band()
    {
        std::lock_guard guard(lock);
        return last;
    }
    // Call this before an action such as a seek: band() then stays empty until another readable
    // frame arrives.
    void clear()
    {
        std::lock_guard guard(lock);
        last.reset();
    }
};

class CameraSDPlaybackFixture : public CameraLiveWorldFixture {
protected:
    void SetUp() override
    {
        CameraLiveWorldFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // checked here. On this path window stays null, hence the checks in TearDown.
        if (HasFatalFailure())
            return;
        resources.emplace();
        window = testsupport::phoneWindow();
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        if (page) {
            // The reader is detached first, so it is not the presenter's delegate while playback
            // and the connection are shut down.
            page->presenter()->setCameraPresenterDelegate(nullptr);
            page->presenter()->resetPlayback();
            page->presenter()->disConnect();
            page->presenter()->destoryCamera();
        }
        page.reset();
        // An alert a test answered may still be on its way out: no later test finds it over its screen.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        NSRunLoop::runUntilIdle();
        if (window)
            window->setRootViewController(nullptr);
        window.reset();
        nav.reset();
        // A second drain runs work queued by dropping the window and stack, while the resources
        // still exist.
        NSRunLoop::runUntilIdle();
        // Authorization is shared by the whole process, so it is put back for the next test.
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Authorized);
        resources.reset();
        CameraLiveWorldFixture::TearDown();
    }
    void settle()
    {
        // Layout follows the pending work, and the last drain picks up what layout itself queued.
        testsupport::settleWork();
        if (window)
            window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }
    // The card's state as the device record holds it (data point 110).
    void cardState(int state)
    {
        auto device = JarvoSmartDevice::deviceWithDeviceId(kCamera);
        ASSERT_TRUE(device);
        // The whole set is read, one entry changed and the set written back, so the other data
        // points keep their values.
        Value dps = device->deviceModel()->dps();
        dps.set("110", state);
        device->deviceModel()->setDps(dps);
    }
    void open()
    {
        page = ClassRegistry::shared().createAs<JVCameraNewPlaybackViewController>("JVCameraNewPlaybackViewController");
        ASSERT_TRUE(page);
        page->setDevId(kCamera);
        // Set before the push, so frames from the page's first playback reach the reader.
        page->presenter()->setCameraPresenterDelegate(reader);
        nav->pushViewController(page, false);
        settle();
    }
    // Opened and playing a recorded day (the day before early in the day).
    void openPlaying()
    {
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(until([&] {
            auto state = page->presenter()->playbackState();
            // NoData also ends the wait: just after midnight, today may hold no recording, and the
            // code below then steps back one day.
            return state == JVCameraPlaybackStatePlaying || state == JVCameraPlaybackStateNoData;
        }));
        if (page->presenter()->playbackState() == JVCameraPlaybackStateNoData) {
            page->presenter()->getPreviousDayTimeSlices();
            ASSERT_TRUE(until([&] { return page->presenter()->playbackState() == JVCameraPlaybackStatePlaying; }));
        }
        // The playing state alone doesn't prove a picture arrived, so this waits for a decoded
        // band.
        ASSERT_TRUE(until([&] { return reader->band().has_value(); }));
        settle();
    }
    bool shows(const std::string& text)
    {
        return until([&] {
            window->layoutIfNeeded();
            return UITestDriver::findViewWithText(text) != nullptr;
        }, 30);
    }

    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<JVCameraNewPlaybackViewController> page;
    std::shared_ptr<BandReader> reader = std::make_shared<BandReader>();
};

