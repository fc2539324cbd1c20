#pragma once
// JarvoSmartCameraDeviceActions: what a camera's and a base station's
// settings pages do alike: restart, leaving a share and removal (each
// asked first, the page covered while the answer comes, back at the
// navigation root once done), the ways out through the settings
// delegate, the firmware row's badge and the head row.
//
//   JarvoSmartCameraDeviceActions m_actions;   // a member of the page
//   void Page::removeDeviceAction() { m_actions.removeDevice(*this); }
//
// A page holds its own; the answers touch it only while the page lives.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "features/camera/settings/JarvoSmartCameraSettingDelegate.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartHomeDeviceShare;
class UIViewController;

class JarvoSmartCameraDeviceActions {
public:
    using Page = JarvoSmartCameraBaseSettingViewController;
    using Answer = std::function<void(const Value&)>;
    using Failure = std::function<void(const NSError&)>;
    // Writes the device's restart point; the page says which point and how.
    using RestartWrite = std::function<void(Answer, Failure)>;

    // The confirmation alert: `complete` hears true for Confirm, false for cancel.
    static void showAlertWithTitle_message_complete(const std::string& title, const std::string& message,
        std::function<void(bool confirmed)> complete);
    static void leaveToRoot(UIViewController& page);
    static void confirmRestart(std::function<void()> restart);
    // Covers the page and writes; the page leaves on the device's answer.
    static void restart(Page& page, const RestartWrite& write);
    void removeShare(Page& page);
    void removeDevice(Page& page);

    static std::shared_ptr<JarvoSmartCameraSettingDelegate> delegate();
    static bool delegateAnswers(JarvoSmartCameraSettingOperation op);
    // Whether the delegate lets this device's talk switch between one- and two-way.
    static bool couldChangeAudioMode(const std::string& devId);
    // Leaves through the delegate with the page's device, if it answers.
    static void forward(Page& page, JarvoSmartCameraSettingOperation op);

    // The main firmware module has an upgrade waiting.
    bool hasNewFirmware() const { return m_hasNewFirmware; }
    // A failed look-up leaves the badge as it was.
    void getFirmwareUpgradeInfo(Page& page);
    // The head (picture, name, room), the partner strip, then the page's
    // standard cells, with the badge on `badgeCell` while an upgrade waits.
    void configCell(Page& page, UITableViewCell& cell, const Page::RowPtr& row, const std::string& badgeCell) const;
    // The first row, when it is the head, takes the device's name and room now.
    static void refreshHeadRow(Page& page, const std::string& headCell);

private:
    Failure warnOnPage(Page& page) const;
    static bool configHeadCell(Page& page, UITableViewCell& cell, const Page::RowPtr& row);

    bool m_hasNewFirmware { false };
    std::shared_ptr<JarvoSmartHomeDeviceShare> m_deviceShare;
};
