// JVRCTCameraManager: PTZ, orientation, the toast and the camera's other
// pages. None of these calls back.
#include "features/camera/script/bridge/JVRCTCameraManager.h"

#include "features/camera/script/panel/JVRCTCameraPanelContext.h"
#include "features/camera/script/panel/JVRCTCameraPtz.h"
#include "features/camera/script/panel/JVRCTCameraToastView.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/panel/JVPanelMediator.h"
#include "features/panel/web/JVHybridContainerProtocol.h"
#include "modulekit/services/JVCameraProtocol.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPVocabulary.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// Does nothing when the page is null or when the top controller is not inside a navigation
// controller, so callers need not test either.
void pushOnTop(const std::shared_ptr<UIViewController>& page)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (page && nav)
        nav->pushViewController(page, true);
}

// The pad's codes: 1 left, 2 right, 3 up, 4 down.
const char* padDirection(unsigned code)
{
    // Code 4 has no case of its own and takes the default, as does a code outside the range, such
    // as 0 or 9.
    switch (code) {
    case 1: return JarvoSmartCameraPTZDirectionLeft;
    case 2: return JarvoSmartCameraPTZDirectionRight;
    case 3: return JarvoSmartCameraPTZDirectionUp;
    default: return JarvoSmartCameraPTZDirectionDown;
    }
}

// A host without its module list has no services; nothing opens then.
template <class P>
std::shared_ptr<P> serviceOf()
{
    // A thrown exception becomes null, so callers test the pointer and no exception travels into
    // the script call.
    try {
        return JVPanelMediator::serviceOfProtocol<P>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool isWebAddress(const std::string& url)
{
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. It is case-sensitive, and plain http, an empty string or a leading space all
    // fail.
    return url.rfind("https://", 0) == 0;
}

} // namespace

void JVRCTCameraManager::ptzControlView_startPtz(JVCameraPTZControlView&, unsigned direction)
{
    auto camera = m_camera.lock();
    // The bound camera's id comes first; once that camera is released, the id stored at setup is
    // used, so the command still names a device.
    JVRCTCameraPtz::start(camera ? camera->devId() : m_devId, padDirection(direction));
}

// The direction is ignored because stop takes just the device id: releasing an arrow ends whatever
// movement is running.
void JVRCTCameraManager::ptzControlView_endPtz(JVCameraPTZControlView&, unsigned)
{
    auto camera = m_camera.lock();
    JVRCTCameraPtz::stop(camera ? camera->devId() : m_devId);
}

void JVRCTCameraManager::exportNavigation()
{
    // Only the pointer to the direction text is captured, so it has to outlive the module: pass a
    // constant here, not the c_str() of a local string.
    auto ptz = [this](const char* name, const char* direction) {
        exportMethod(name, [this, direction](const ScriptCall&) {
            auto camera = m_camera.lock();
            JVRCTCameraPtz::start(camera ? camera->devId() : m_devId, direction);
        });
    };
    ptz("startPtzUp", JarvoSmartCameraPTZDirectionUp);
    ptz("startPtzDown", JarvoSmartCameraPTZDirectionDown);
    ptz("startPtzLeft", JarvoSmartCameraPTZDirectionLeft);
    ptz("startPtzRight", JarvoSmartCameraPTZDirectionRight);
    exportMethod("stopPtz", [this](const ScriptCall&) {
        auto camera = m_camera.lock();
        JVRCTCameraPtz::stop(camera ? camera->devId() : m_devId);
    });
    exportMethod("showPTZDialog", [this](const ScriptCall& call) {
        m_viewHeight = double(call[0].intValue());
        // Places the pad along the bottom edge at the height the panel asked for: on a screen 800
        // high, a request for 300 gives a top edge at 500.
        m_ptzControlView = std::make_shared<JVCameraPTZControlView>(
            CGRect::make(0, JV_ScreenHeight() - m_viewHeight, JV_ScreenWidth(), m_viewHeight));
        // Set before the pad is shown, so the first press on an arrow already reaches
        // ptzControlView_startPtz.
        m_ptzControlView->setDelegate(std::static_pointer_cast<JVRCTCameraManager>(shared_from_this()));
        if (auto top = JV_TopViewController())
            top->view()->addSubview(m_ptzControlView);
        m_ptzControlView->show();
    });
    exportMethod("setScreenOrientation", [](const ScriptCall& call) {
        // 0 means portrait; another number, such as 1 or 2, means landscape.
        bool landscape = call[0].intValue() != 0;
        // Stored before the device turns, so code that runs during the rotation already reads the
        // new state.
        JVRCTCameraPanelContext::sharedInstance().setIsLandscape(landscape);
        auto device = UIDevice::currentDevice();
        // UIKit treats 0 as the unknown orientation. Going through it makes the next line a real
        // change even when the device already reports the wanted value; setting an equal value
        // might otherwise turn nothing.
        device->setOrientation(0);
        device->setOrientation(int(landscape ? UIInterfaceOrientation::LandscapeRight : UIInterfaceOrientation::Portrait));
    });
    exportMethod("showTip", [](const ScriptCall& call) { JVRCTCameraToastView::showWithText_inView(call[0].stringValue(), nullptr); });
    exportMethod("gotoHybridContainer", [this](const ScriptCall& call) {
        // Only a web address; the container's domain rules decide its trust.
        std::string url = call[0].stringValue();
        // Tested before the service is looked up, so a refused address opens nothing and leaves
        // the panel's state as it was.
        if (!isWebAddress(url))
            return;
        auto web = serviceOf<JVHybridContainerProtocol>();
        if (!web)
            return;
        pushOnTop(web->hybridVCWithUrl(url));
        if (auto context = panelContext())
            context->setIsInHybrid(true);
    });
    exportMethod("gotoCameraPanelMore", [this](const ScriptCall&) {
        auto model = deviceModel();
        // Without a device model the manager is asked with an empty id. The result is tested
        // before it is dereferenced, as there may be no page to push.
        auto page = JarvoSmartCameraSettingManager::sharedManager()->settingViewControllerWithDeviceId(
            model ? model->devId() : std::string());
        if (page)
            pushOnTop(*page);
    });
    using Goto = void (JVCameraProtocol::*)(const JVCameraProtocol::Device&);
    // Binds a script name to one page of the camera service. The device model is read when the
    // script calls, not when the method is registered, because the device is bound only in
    // panelContextDidSetup.
    auto page = [this](const char* name, Goto go) {
        exportMethod(name, [this, go](const ScriptCall&) {
            if (auto cameras = serviceOf<JVCameraProtocol>())
                ((*cameras).*go)(deviceModel());
        });
    };
    page("gotoMultiCameraPanel", &JVCameraProtocol::deviceGotoMultiPlayPanel);
    page("gotoPhotoLibrary", &JVCameraProtocol::deviceGotoPhotoLibrary);
    page("gotoCameraNewPlaybackPanel", &JVCameraProtocol::deviceGotoCameraNewPlayBackPanel);
    page("gotoCloudStoragePanel", &JVCameraProtocol::deviceGotoCameraCloudStoragePanel);
    page("gotoCameraMessageCenterPanel", &JVCameraProtocol::deviceGotoCameraMessageCenterPanel);
    page("alarm", &JVCameraProtocol::deviceGotoAlarmSettingPanel);
    exportMethod("gotoMediaPlayer", [](const ScriptCall& call) {
        try {
            // An argument that is not a dictionary, such as a string, is replaced by an empty one,
            // so the route receives a dictionary in either case. A failing route is swallowed,
            // since this method has no callback to report through.
            JVPanelMediator::openRoute("msg_media_play", call[0].isDictionary() ? call[0] : Value::dict());
        } catch (const std::exception&) {
        }
    });
}
