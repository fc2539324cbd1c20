#include "features/pairing/result/JVAAddDeviceResultVC.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/flow/JVPairingStepViews.h"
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
        std::string message = json["errorMsg"].stringValue();
        error = jvsdk_errorWithCodeString(json["errorCode"].stringValue(),
            message.empty() ? jv_localized("jv_activator_failed_generic") : message);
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
    m_resultView->setOnChooseRoom([weak](const std::string& devId) {
        if (auto self = weak.lock())
            self->chooseRoom(devId);
    });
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

void JVAAddDeviceResultVC::chooseRoom(const std::string& devId)
{
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    auto rooms = JVHomeCacheService::sharedInstance()->getRoomListWithHomeId(homeId);
    if (rooms.empty())
        return JXProgressUtils::showError(jv_localized("jv_activator_result_no_rooms"));
    auto sheet = JVAlertView::initSimpleAlertWithTitle("", "", JVAlertViewStyle::ActionSheet);
    sheet->setCancelOnTouch(true);
    std::vector<std::shared_ptr<JVAlertAction>> actions;
    std::weak_ptr<JVAAddDeviceResultVC> weak = weakFromThis<JVAAddDeviceResultVC>();
    for (const auto& room : rooms) {
        auto action = JVAlertAction::actionWithTitle_alertAciton(room->name(),
            [weak, devId, id = room->roomId(), name = room->name()] {
                if (auto self = weak.lock(); self && self->m_resultView)
                    self->m_resultView->setRoom(devId, id, name);
            });
        action->setAccessibilityIdentifier("activator_room_" + std::to_string(room->roomId()));
        actions.push_back(action);
    }
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("action_cancel"), nullptr,
        UIFont::systemFontOfSize(16), nullptr);
    cancel->setIsCancel(true);
    actions.push_back(cancel);
    sheet->addAlertActions(actions);
    sheet->show();
}

void JVAAddDeviceResultVC::done()
{
    if (m_finishing)
        return;
    m_finishing = true;
    m_failureDeviceCount = 0;
    std::weak_ptr<UINavigationController> nav = navigationController();
    std::weak_ptr<JVAAddDeviceResultVC> weak = weakFromThis<JVAAddDeviceResultVC>();
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    struct Change {
        std::string devId;
        std::string name;
        std::int64_t roomId { 0 };
    };
    std::vector<Change> renames;
    std::vector<Change> rooms;
    for (const auto& r : m_results) {
        if (r.error || r.devId.empty())
            continue;
        if (std::string name = m_resultView->nameFor(r.devId); !name.empty() && name != r.name)
            renames.push_back({ r.devId, name, 0 });
        if (std::int64_t roomId = m_resultView->roomFor(r.devId); roomId > 0)
            rooms.push_back({ r.devId, "", roomId });
    }
    auto results = m_results;
    // One end for all the changes, however they come back.
    struct Pending {
        std::size_t left;
        bool failed { false };
    };
    auto pending = std::make_shared<Pending>(Pending { renames.size() + rooms.size() });
    auto end = [nav, results](bool failed) {
        if (results.size() == 1 && !results.front().error && !failed)
            return JVActivatorRouter::openPanelAtRoot(nav.lock(), results.front().devId);
        if (auto stack = nav.lock())
            stack->popToRootViewControllerAnimated(true);
    };
    auto oneDone = [pending, end, weak](const std::optional<NSError>& error, bool room) {
        if (error) {
            if (room)
                if (auto self = weak.lock())
                    ++self->m_failureDeviceCount;
            if (!pending->failed)
                JXProgressUtils::showError(*error);
            pending->failed = true;
        }
        if (--pending->left == 0)
            end(pending->failed);
    };
    if (pending->left == 0)
        return end(false);
    auto missing = NSError(JVActivatorRouter::kErrorDomain, 5, jv_localized("jv_activator_failed_generic"));
    for (const auto& change : renames) {
        auto device = JarvoSmartDevice::deviceWithDeviceId(change.devId);
        if (!device) {
            oneDone(missing, false);
            continue;
        }
        device->updateName(change.name, [oneDone] { oneDone(std::nullopt, false); },
            [oneDone](const NSError& e) { oneDone(e, false); });
    }
    for (const auto& change : rooms) {
        auto room = JarvoSmartRoom::roomWithRoomId(change.roomId, homeId);
        if (!room) {
            oneDone(missing, true);
            continue;
        }
        room->addDeviceWithDeviceId(change.devId, [oneDone] { oneDone(std::nullopt, true); },
            [oneDone](const NSError& e) { oneDone(e, true); });
    }
}
