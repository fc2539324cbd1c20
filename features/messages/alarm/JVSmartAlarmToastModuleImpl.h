#pragma once
// JVSmartAlarmToastModuleImpl: turns the device kit's security messages
// (kNotificationSecurityMessageCenter, "bizType" "securityMsg") into the
// alarm card over the main window. While a card shows, further alarms only
// raise its count line; an alarm that arrives while the card is closing is
// kept and shown once the card has gone, never dropped.
//
// The view button opens the alarm's link only for a device of the user's
// homes ("jarvo.m.device.family.get" answers only for those) and only
// when the link names exactly that device (its "devId" parameter); a
// device of another of the user's homes (not one shared to the user)
// switches the current home first, and the link opens once the reloaded
// home holds the device. Else the card stays and says the device is gone.
//
// The module registers its launch task, which starts listening.
//
// Thread-safety: main thread only.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/messages/alarm/JVSmokeAlarmView.h"
#include "modulekit/JVLaunchTaskProtocol.h"
#include "modulekit/JVModuleLaunchTaskRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class UIView;

class JVSmartAlarmToast : public NSObject {
    JV_CLASS(JVSmartAlarmToast, NSObject)
public:
    static std::shared_ptr<JVSmartAlarmToast> sharedInstance();

    void startListening();
    // The host of the card: the main window unless set (tests).
    void setHostView(std::weak_ptr<UIView> host) { m_host = std::move(host); }
    void mqttMessage(const Value& payload);
    std::shared_ptr<JVSmokeAlarmView> alarmView();
    std::size_t queuedCount() const { return m_queue.size(); }
    void handleDevJump(const std::string& devId, const std::string& link);
    // Whether `link` names exactly `devId` as its "devId" parameter.
    static bool linkNamesDevice(const std::string& link, const std::string& devId);

private:
    void show(const JVSmokeAlarmModel& model);
    void closed();

    std::shared_ptr<JVSmokeAlarmView> m_view;
    std::deque<JVSmokeAlarmModel> m_queue;
    std::weak_ptr<UIView> m_host;
    std::shared_ptr<int> m_observer { std::make_shared<int>(0) };
    bool m_listening { false };
};

class JVSmartAlarmToastLaunchTask : public NSObject, public JVLaunchTaskProtocol {
    JV_CLASS(JVSmartAlarmToastLaunchTask, NSObject)
public:
    void start() override;
    static unsigned long runMode() { return kRunModeMainAsync; }
};

class JVSmartAlarmToastModuleImpl : public NSObject, public JVModuleLaunchTaskRegisterProtocol {
    JV_CLASS(JVSmartAlarmToastModuleImpl, NSObject)
public:
    std::optional<std::vector<std::string>> registLaunchTasks() override;
};
