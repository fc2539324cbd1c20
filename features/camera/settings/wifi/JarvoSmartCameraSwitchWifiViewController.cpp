#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiViewController.h"

#include "features/camera/settings/JarvoSmartCameraTableViewCell.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiFlowPages.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiInput.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JarvoSmartCameraSwitchWifiViewController);

void JarvoSmartCameraSwitchWifiViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    m_helper = JarvoSmartCameraSwitchWifiHelper::make(devId());
    setPageTitle(jv_localized("ipc_settings_device_wf_title"));
    rebuildRows();
}

void JarvoSmartCameraSwitchWifiViewController::viewWillAppear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewWillAppear(animated);
    m_helper->setDelegate(weakFromThis<JarvoSmartCameraSwitchWifiViewController>().lock());
    cancelWait();
    std::weak_ptr<JarvoSmartCameraSwitchWifiViewController> weak = weakFromThis<JarvoSmartCameraSwitchWifiViewController>();
    m_wait = NSTimer::scheduledTimer(kAnswerWait, false, [weak] {
        if (auto self = weak.lock())
            self->showNoWifiInfo();
    });
    JXProgressUtils::showMessag("", view());
    m_helper->fetchCurrentWifiInfoSuccess(nullptr, [weak](const NSError&) {
        if (auto self = weak.lock()) {
            // Nothing went to the camera: no answer can come.
            self->cancelWait();
            self->showNoWifiInfo();
        }
    });
}

void JarvoSmartCameraSwitchWifiViewController::viewWillDisappear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewWillDisappear(animated);
    JXProgressUtils::hideHUDForView(view(), false);
    cancelWait();
}

void JarvoSmartCameraSwitchWifiViewController::configCell(UITableViewCell& cell, const RowPtr& row)
{
    JarvoSmartCameraBaseSettingViewController::configCell(cell, row);
    auto standard = dynamic_cast<JarvoSmartCameraTableViewCell*>(&cell);
    // Only a row with a value has a value label to keep on one line.
    if (standard && row && row->rightText() && !row->rightText()->empty())
        standard->rightTextLabel()->setNumberOfLines(1);
}

void JarvoSmartCameraSwitchWifiViewController::cancelWait()
{
    if (m_wait)
        m_wait->invalidate();
    m_wait.reset();
}

void JarvoSmartCameraSwitchWifiViewController::wifihelper_didReceiveWifiInfo(JarvoSmartCameraSwitchWifiHelper& helper,
    const JarvoSmartCameraWifiListItemModel& info)
{
    m_wifiInfo = info;
    helper.setOriginSsid(info.ssid);
    helper.setCryptoMode(info.version);
    m_isWifiConnected = info.network == 0;
    rebuildRows();
    JXProgressUtils::hideHUDForView(view(), false);
    cancelWait();
    if (m_ifNeedShowSuccess) {
        m_ifNeedShowSuccess = false;
        showSuccess();
    }
}

void JarvoSmartCameraSwitchWifiViewController::showSuccess()
{
    JXProgressUtils::showSuccess_toView(jv_localized("ipc_settings_switch_wf_connecting_success"), view());
}

void JarvoSmartCameraSwitchWifiViewController::rebuildRows()
{
    using Row = JarvoSmartCameraSettingRowModel;
    bool wired = m_isWifiConnected && !*m_isWifiConnected;
    std::string network = wired ? jv_localized("ipc_settings_switch_wf_wired") : (m_wifiInfo ? m_wifiInfo->ssid : "");
    std::string signal = !m_wifiInfo ? "" : wired ? "100%" : JarvoSmartCameraSwitchWifiInput::signalText(m_wifiInfo->signal);
    std::weak_ptr<JarvoSmartCameraSwitchWifiViewController> weak = weakFromThis<JarvoSmartCameraSwitchWifiViewController>();
    std::vector<RowPtr> rows { Row::modelWithLeftText_rightText(jv_localized("ipc_settings_switch_wf_current"), network),
        Row::modelWithLeftText_rightText(jv_localized("wifi_signal_strength"), signal) };
    for (auto& r : rows)
        r->setRowHeight(54);
    if (m_isWifiConnected && *m_isWifiConnected) {
        auto next = Row::arrowModelWithLeftText_rightText(jv_localized("ipc_settings_switch_wf"), std::nullopt);
        next->setRowHeight(54);
        next->setAction(std::function<void()>([weak] {
            auto self = weak.lock();
            if (!self || !self->navigationController())
                return;
            auto list = std::make_shared<JarvoSmartCameraSwitchWifiListViewController>();
            list->setDevId(self->devId());
            list->setWifiHelper(self->m_helper);
            self->navigationController()->pushViewController(list, true);
        }));
        rows.push_back(next);
    }
    auto section = JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, rows);
    section->setHeaderHeight(30);
    setDatas({ section });
    if (tableView())
        tableView()->reloadData();
}

void JarvoSmartCameraSwitchWifiViewController::showNoWifiInfo()
{
    JXProgressUtils::hideHUDForView(view(), false);
    std::weak_ptr<JarvoSmartCameraSwitchWifiViewController> weak = weakFromThis<JarvoSmartCameraSwitchWifiViewController>();
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler("",
        jv_localized("ipc_settings_switch_offline_error"), nullptr, JVAlertViewStyle::Alert, { jv_localized("action_back") }, "",
        [weak](const JVAlertView::Ptr&, long) {
            auto self = weak.lock();
            if (self && self->navigationController())
                self->navigationController()->popViewControllerAnimated(true);
        });
}
