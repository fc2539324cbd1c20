#include "features/pairing/result/JVAAddDeviceResultVC.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/flow/JVPairingStepViews.h"
#include "features/pairing/result/JVAResultFeedback.h"
#include "features/pairing/result/JVAResultRename.h"
#include "features/pairing/result/JVAResultRoomFailures.h"
#include "foundation/log/JVLogger.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "uikit/core/JVProgressHUD.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVAAddDeviceResultVC);

JVAddDeviceResultModel JVAAddDeviceResultVC::resultModel(const JarvoSmartDeviceModel& device, std::optional<NSError> error)
{
    JVAddDeviceResultModel result;
    result.devId = device.devId();
    result.name = device.name();
    result.iconUrl = device.iconUrl();
    const Value& json = device.originJson();
    if (!error && json["errorCode"].isString() && !json["errorCode"].stringValue().empty()) {
        std::string code = json["errorCode"].stringValue();
        std::string message = json["errorMsg"].stringValue();
        // The cloud does not always say why; a device held elsewhere is named so.
        if (message.empty())
            message = jv_localized(code == "DEVICE_ALREADY_BIND" ? "jv_activator_bound_elsewhere" : "jv_activator_failed_generic");
        error = jvsdk_errorWithCodeString(code, message);
    }
    result.error = std::move(error);
    return result;
}

void JVAAddDeviceResultVC::addDevice(const JarvoSmartDeviceModel& device, std::optional<NSError> error)
{
    auto result = resultModel(device, std::move(error));
    m_results.push_back(result);
    if (m_resultView)
        m_resultView->addResult(result);
}

void JVAAddDeviceResultVC::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    m_resultView = JVAActivatorAddDeviceResultView::make();
    std::weak_ptr<JVAAddDeviceResultVC> weak = weakFromThis<JVAAddDeviceResultVC>();
    m_resultView->setOnDone([weak] {
        if (auto self = weak.lock())
            self->done();
    });
    m_resultView->setOnRename([weak](const std::string& devId) {
        if (auto self = weak.lock())
            self->modifyDeviceName(devId);
    });
    m_resultView->setOnFeedback([](const JVAddDeviceResultModel& result) { jv_resultFeedback(result); });
    for (const auto& result : m_results)
        m_resultView->addResult(result);
    view()->addSubview(m_resultView);
}

void JVAAddDeviceResultVC::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    double top = JV_NaviBarHeight();
    auto bounds = view()->bounds();
    m_resultView->setFrame(CGRect::make(0, top, bounds.size.width, std::max(0.0, bounds.size.height - top)));
}

void JVAAddDeviceResultVC::modifyDeviceName(const std::string& devId)
{
    std::weak_ptr<JVAAddDeviceResultVC> weak = weakFromThis<JVAAddDeviceResultVC>();
    for (const auto& result : m_resultView->dataArr())
        if (result.devId == devId)
            return jv_resultRename(result, view(), [weak, devId](const std::string& name) {
                auto self = weak.lock();
                if (!self)
                    return;
                for (auto& r : self->m_results)
                    if (r.devId == devId)
                        r.name = name;
                self->m_resultView->updateName(devId, name);
            });
}

void JVAAddDeviceResultVC::done()
{
    if (m_finishing)
        return;
    m_finishing = true;
    JVProgressHUD::showHUDAddedTo(view());
    JarvoSmartActivator::sharedInstance()->stopConfigWiFi();
    m_failureDeviceCount = 0;
    m_resultView->startActivityIndicating();
    std::weak_ptr<JVAAddDeviceResultVC> weak = weakFromThis<JVAAddDeviceResultVC>();
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    std::vector<std::pair<std::string, std::int64_t>> rooms;
    for (const auto& r : m_resultView->dataArr())
        if (!r.error && !r.devId.empty())
            if (std::int64_t roomId = m_resultView->roomFor(r.devId); roomId > 0)
                rooms.emplace_back(r.devId, roomId);
    // One end for all the room moves, however they come back.
    auto left = std::make_shared<std::size_t>(rooms.size());
    auto allDone = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        JVProgressHUD::hideAllHUDFor(self->view());
        self->m_resultView->endActivityIndicating();
        self->finishAndDismiss();
    };
    auto oneDone = [weak, left, allDone](const std::optional<NSError>& error) {
        auto self = weak.lock();
        if (!self)
            return;
        JVProgressHUD::hideAllHUDFor(self->view());
        if (error) {
            ++self->m_failureDeviceCount;
            JVLOG(0, "JVActivatorModule", "handle device to room error: %s", error->message().c_str());
        }
        if (--*left == 0)
            allDone();
    };
    if (rooms.empty())
        return allDone();
    for (const auto& [devId, roomId] : rooms) {
        auto room = JarvoSmartRoom::roomWithRoomId(roomId, homeId);
        if (!room) {
            // A room the home no longer holds counts as a move that failed.
            oneDone(NSError(JVActivatorRouter::kErrorDomain, 5, jv_localized("jv_activator_failed_generic")));
            continue;
        }
        room->addDeviceWithDeviceId(devId, [oneDone] { oneDone(std::nullopt); }, [oneDone](const NSError& e) { oneDone(e); });
    }
}

void JVAAddDeviceResultVC::finishAndDismiss()
{
    std::weak_ptr<JVAAddDeviceResultVC> weak = weakFromThis<JVAAddDeviceResultVC>();
    auto leave = [weak] {
        if (auto self = weak.lock())
            self->refreshDataAndGoPanelIfNeed();
    };
    if (m_failureDeviceCount <= 0)
        return leave();
    jv_showRoomFailures(int(m_failureDeviceCount), leave);
}

void JVAAddDeviceResultVC::refreshDataAndGoPanelIfNeed()
{
    m_finishing = false;
    auto nav = navigationController();
    const auto& results = m_resultView->dataArr();
    if (results.size() == 1 && !results.front().error && m_failureDeviceCount <= 0)
        return JVActivatorRouter::openPanelAtRoot(nav, results.front().devId);
    if (nav)
        nav->popToRootViewControllerAnimated(true);
}
