/*
 * Brings security notifications to a single alarm card and follows the card's link when the user
 * asks for it. The launch task makes the shared instance listen; mqttMessage then shows the card,
 * raises its count or queues the alarm, depending on the card's state. When the card has closed,
 * its callback runs closed, which empties the queue onto the next showing. handleDevJump looks up
 * the device's home asynchronously and may switch homes before the link opens, so its steps hold
 * the instance weakly and check again.
 */
#include "features/messages/alarm/JVSmartAlarmToastModuleImpl.h"

#include "features/messages/routing/JVMCClickCellTools.h"

#include "features/messages/dnd/JVDNDService.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVModule.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVSmartAlarmToast);
JV_REGISTER_CLASS(JVSmartAlarmToastLaunchTask);
JV_REGISTER_CLASS(JVSmartAlarmToastModuleImpl);
JV_REGISTER_CLASS_METHOD(JVSmartAlarmToastLaunchTask, JVLaunchTaskProtocol::kRunModeSelector,
    &JVSmartAlarmToastLaunchTask::runMode);

std::shared_ptr<JVSmartAlarmToast> JVSmartAlarmToast::sharedInstance()
{
    // The shared_ptr is allocated with new and never deleted, so the instance isn't torn down with
    // other statics at exit.
    static auto& instance = *new auto(std::make_shared<JVSmartAlarmToast>());
    return instance;
}

void JVSmartAlarmToast::startListening()
{
    // Makes repeated calls harmless: a second observer would count each alarm twice.
    if (m_listening)
        return;
    m_listening = true;
    std::weak_ptr<JVSmartAlarmToast> weak = weakFromThis<JVSmartAlarmToast>();
    NSNotificationCenter::defaultCenter().addObserver(m_observer, kNotificationSecurityMessageCenter,
        [weak](const NSNotification& n) {
            if (auto self = weak.lock())
                self->mqttMessage(JVNotificationPayload::valueOf(n));
        });
}

std::shared_ptr<JVSmokeAlarmView> JVSmartAlarmToast::alarmView()
{
    // The one card is made on first use and shown again for later alarms, so its close callback is
    // set only once.
    if (!m_view) {
        m_view = std::make_shared<JVSmokeAlarmView>();
        m_view->setAccessibilityIdentifier("alarm_card");
        std::weak_ptr<JVSmartAlarmToast> weak = weakFromThis<JVSmartAlarmToast>();
        m_view->setOnClosed([weak] {
            if (auto self = weak.lock())
                self->closed();
        });
    }
    return m_view;
}

void JVSmartAlarmToast::mqttMessage(const Value& payload)
{
    auto model = JVSmokeAlarmModel::fromValue(payload);
    if (model.bizType != "securityMsg")
        return;
    auto card = alarmView();
    // Has to come before the isShow test: an alarm counted on a card that is already leaving would
    // vanish with it.
    if (card->isClosing()) {
        m_queue.push_back(model);
        return;
    }
    if (card->isShow()) {
        // Only the number changes. The card keeps the model it was shown with, so its link still
        // leads to the first alarm's device.
        card->setNums(card->nums() + 1);
        return;
    }
    show(model);
}

void JVSmartAlarmToast::show(const JVSmokeAlarmModel& model)
{
    auto host = m_host.lock();
    if (!host)
        host = JV_MainWindow();
    auto card = alarmView();
    card->setModel(model);
    std::weak_ptr<JVSmartAlarmToast> weak = weakFromThis<JVSmartAlarmToast>();
    card->showInView(host, [weak] {
        // Device and link are read from the card at the time of the tap, so they match the alarm
        // it holds then.
        if (auto self = weak.lock())
            self->handleDevJump(self->alarmView()->model().devId, self->alarmView()->model().link);
    });
}

void JVSmartAlarmToast::closed()
{
    if (m_queue.empty())
        return;
    // Copied, not referenced, because pop_front destroys the element.
    auto next = m_queue.front();
    m_queue.pop_front();
    show(next);
    // The rest that came while it closed count on the new card.
    alarmView()->setNums(int(m_queue.size()));
    // With alarms A, B and C queued, A is shown, the count is set to 2, and the models of B and C
    // are discarded here.
    m_queue.clear();
}

bool JVSmartAlarmToast::linkNamesDevice(const std::string& link, const std::string& devId)
{
    // An empty devId is refused first, or it could equal the empty value of a link that names no
    // device.
    return !devId.empty() && jv_queryDictionary(link)["devId"].stringValue() == devId;
}

void JVSmartAlarmToast::handleDevJump(const std::string& devId, const std::string& link)
{
    std::weak_ptr<JVSmartAlarmToast> weak = weakFromThis<JVSmartAlarmToast>();
    JVDNDService::getHomeIdWithDev(true, Value::dict({ { "devId", devId } }),
        [weak, devId, link](const Value& answer) {
            auto self = weak.lock();
            if (!self)
                return;
            if (!answer["ownerId"].isInteger() || !linkNamesDevice(link, devId)) {
                JXProgressUtils::showError(jv_localized("jv_messageCenter_deviceRemove_tips"));
                return;
            }
            // May run at once or after a home switch, so it locks the instance again and tests the
            // home that is current by then.
            auto open = [weak, devId, link] {
                auto self = weak.lock();
                if (!self)
                    return;
                // In the home it is now in, or the device has gone since.
                if (!JVMCClickCellTools::homeHoldsDevice(JVMCClickCellTools::currentHome(), devId)) {
                    JXProgressUtils::showError(jv_localized("jv_messageCenter_deviceRemove_tips"));
                    return;
                }
                JVMCClickCellTools::openOutside(link);
                self->alarmView()->dismissFromSuperview();
            };
            std::int64_t owner = answer["ownerId"].intValue();
            // If the current home is 5, an unshared device owned by home 7 switches to 7 first. A
            // shared device, or one owned by 5, is opened directly.
            if (!answer["isSharing"].boolValue() && owner != JVMCClickCellTools::currentHomeId())
                JVMCClickCellTools::switchHome(owner, open);
            else
                open();
        },
        [weak](const NSError& error) {
            if (weak.lock())
                JXProgressUtils::showError(error);
        });
}

void JVSmartAlarmToastLaunchTask::start()
{
    JVSmartAlarmToast::sharedInstance()->startListening();
}

std::optional<std::vector<std::string>> JVSmartAlarmToastModuleImpl::registLaunchTasks()
{
    // Tasks are handed over by class name, so the task class must stay registered at the top.
    return std::vector<std::string> { JVSmartAlarmToastLaunchTask::kClassName };
}
