/*
 * Shows the time-out sheet and the Bluetooth card and tracks which of them is up. The card answers
 * for itself through the tool's two card views, while m_overtimeShowing and m_alert stand for the
 * sheet. Each showing of the sheet wraps the one reused content view in a new JVAlertView.
 */
#include "features/pairing/discovery/JVActivatorAlertViewTools.h"

#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/permission/JVBleAlertLimitView.h"
#include "uikit/permission/JVBleAlertNormalView.h"

std::shared_ptr<JVSearchOvertimeAlertView> JVActivatorAlertViewTools::overtimeView()
{
    if (!m_overtime) {
        m_overtime = std::make_shared<JVSearchOvertimeAlertView>();
        m_overtime->build();
    }
    return m_overtime;
}

bool JVActivatorAlertViewTools::bleAlertIsShow() const
{
    if (!m_ble)
        return false;
    auto showing = [](const auto& card) { return card && card->isShow(); };
    return showing(m_ble->twoBleAlertView()) || showing(m_ble->oneBleAlertView());
}

void JVActivatorAlertViewTools::showOvertimeView(std::weak_ptr<JVSearchOvertimeAlertViewDelegate> delegate)
{
    if (bleAlertIsShow())
        dismissBleAlertView();
    auto alert = JVAlertView::initWithViewAndTitle("", "", overtimeView(), JVAlertViewStyle::ActionSheet, {}, "", nullptr);
    alert->setCancelOnTouch(false);
    m_overtimeShowing = true;
    alert->show();
    m_alert = alert;
    overtimeView()->setDelegate(std::move(delegate));
}

void JVActivatorAlertViewTools::showBleAertView(std::int64_t bluetoothState)
{
    // The card's own types: 1 the app may not use Bluetooth, 2 it is off.
    long type = bluetoothState == 3 ? 1 : bluetoothState == 4 ? 2 : 0;
    // State 4 gives type 2 and goes on; state 5 gives 0 and ends here, before the tool is even
    // made.
    if (!type)
        return;
    if (!m_ble)
        m_ble = std::make_shared<JVBleAlertTool>();
    m_ble->showBleAertView_inSuperView(type, std::static_pointer_cast<UIView>(JV_MainWindow()));
}

void JVActivatorAlertViewTools::dismissAnimated(bool animated, std::function<void()> completion)
{
    m_overtimeShowing = false;
    // m_alert is emptied before the dismissal, so a completion that shows a new sheet keeps it,
    // and a second call finds nothing to dismiss.
    auto alert = std::exchange(m_alert, nullptr);
    if (alert)
        alert->dismissAnimated(animated, std::move(completion));
}

void JVActivatorAlertViewTools::dismissBleAlertView()
{
    if (m_ble)
        m_ble->dismissBleAlertView();
}

void JVActivatorAlertViewTools::removeSubviews()
{
    if (bleAlertIsShow())
        return dismissBleAlertView();
    dismissAnimated(false, nullptr);
}
