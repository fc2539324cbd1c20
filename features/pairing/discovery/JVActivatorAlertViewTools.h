#pragma once
// JVActivatorAlertViewTools: a radar page's alerts: the search time-out
// sheet (JVSearchOvertimeAlertView in an alert sheet that a tap outside
// does not close) and the Bluetooth card (JVBleAlertTool) that fits the
// radio's state: 3, the app may not use Bluetooth; 4, Bluetooth is off;
// any other state shows nothing. One Bluetooth card and one time-out
// content are made and reused.
//
//   tools->showBleAertView(bleManager->state());
//   tools->showOvertimeView(self);           // closes a Bluetooth card first
//   tools->dismissAnimated(true, [] { ... }); // the block only if it showed
//
// Thread rule: main thread only.

#include <functional>
#include <memory>

#include "features/pairing/discovery/JVSearchOvertimeAlertView.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/permission/JVBleAlertTool.h"

class JVActivatorAlertViewTools {
public:
    bool overtimeViewIsShow() const { return m_overtimeShowing; }
    bool bleAlertIsShow() const;
    void showOvertimeView(std::weak_ptr<JVSearchOvertimeAlertViewDelegate> delegate);
    void showBleAertView(std::int64_t bluetoothState);
    void dismissAnimated(bool animated, std::function<void()> completion);
    void dismissBleAlertView();
    // A Bluetooth card closes alone; else the time-out sheet goes.
    void removeSubviews();
    std::shared_ptr<JVSearchOvertimeAlertView> overtimeView();

private:
    bool m_overtimeShowing { false };
    std::shared_ptr<JVBleAlertTool> m_ble;
    std::shared_ptr<JVSearchOvertimeAlertView> m_overtime;
    JVAlertView::Ptr m_alert;
};
