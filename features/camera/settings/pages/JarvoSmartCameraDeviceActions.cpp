#include "features/camera/settings/pages/JarvoSmartCameraDeviceActions.h"

#include <algorithm>

#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingRows.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraThirdPartyCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHomeDeviceShare.h"
#include "features/camera/settings/JarvoSmartCameraBadgeTableViewCell.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

void JarvoSmartCameraDeviceActions::showAlertWithTitle_message_complete(const std::string& title,
    const std::string& message, std::function<void(bool confirmed)> complete)
{
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(title, message,
        nullptr, JVAlertViewStyle::Alert, { jv_localized("Confirm") }, jv_localized("cancel"),
        [complete](const JVAlertView::Ptr&, long index) {
            if (complete)
                complete(index == 1);
        });
}

void JarvoSmartCameraDeviceActions::leaveToRoot(UIViewController& page)
{
    JXProgressUtils::hideHUDForView(page.view(), false);
    if (auto nav = page.navigationController())
        nav->popToRootViewControllerAnimated(true);
}

void JarvoSmartCameraDeviceActions::confirmRestart(std::function<void()> restart)
{
    showAlertWithTitle_message_complete(jv_localized("ipc_restart_device_comfirm"), "", [restart](bool confirmed) {
        if (confirmed && restart)
            restart();
    });
}

void JarvoSmartCameraDeviceActions::restart(Page& page, const RestartWrite& write)
{
    std::weak_ptr<Page> weak = page.weakFromThis<Page>();
    JXProgressUtils::showMessag("", page.view());
    write(
        [weak](const Value&) {
            if (auto self = weak.lock())
                leaveToRoot(*self);
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            JXProgressUtils::hideHUDForView(self->view(), false);
            JXProgressUtils::showError(error);
        });
}

JarvoSmartCameraDeviceActions::Failure JarvoSmartCameraDeviceActions::warnOnPage(Page& page) const
{
    // The cover goes first: a warning under a spinner nothing ends would
    // leave the page unusable.
    return [weak = page.weakFromThis<Page>()](const NSError& error) {
        auto self = weak.lock();
        if (!self)
            return;
        JXProgressUtils::hideHUDForView(self->view(), false);
        JXProgressUtils::showWarning(error.localizedDescription(), self->view(), nullptr);
    };
}

void JarvoSmartCameraDeviceActions::removeShare(Page& page)
{
    std::weak_ptr<Page> weak = page.weakFromThis<Page>();
    showAlertWithTitle_message_complete(jv_localized("device_confirm_removeshare"), "", [this, weak](bool confirmed) {
        // `this` lives in the page: only touched while the page does.
        auto self = weak.lock();
        if (!confirmed || !self)
            return;
        if (!m_deviceShare)
            m_deviceShare = std::make_shared<JarvoSmartHomeDeviceShare>();
        JXProgressUtils::showMessag("", self->view());
        m_deviceShare->removeReceiveDeviceShareWithDevId(self->devId(),
            [weak] {
                if (auto p = weak.lock())
                    leaveToRoot(*p);
            },
            warnOnPage(*self));
    });
}

void JarvoSmartCameraDeviceActions::removeDevice(Page& page)
{
    std::weak_ptr<Page> weak = page.weakFromThis<Page>();
    showAlertWithTitle_message_complete(jv_localized("cancel_connect"), jv_localized("device_confirm_remove"),
        [this, weak](bool confirmed) {
            auto self = weak.lock();
            auto object = self ? self->device() : nullptr;
            if (!confirmed || !object)
                return;
            JXProgressUtils::showMessag("", self->view());
            object->remove(
                [weak] {
                    if (auto p = weak.lock())
                        leaveToRoot(*p);
                },
                warnOnPage(*self));
        });
}

std::shared_ptr<JarvoSmartCameraSettingDelegate> JarvoSmartCameraDeviceActions::delegate()
{
    return JarvoSmartCameraSettingManager::sharedManager()->delegate();
}

bool JarvoSmartCameraDeviceActions::delegateAnswers(JarvoSmartCameraSettingOperation op)
{
    auto d = delegate();
    return d && d->respondsTo(op);
}

bool JarvoSmartCameraDeviceActions::couldChangeAudioMode(const std::string& devId)
{
    auto d = delegate();
    auto object = JarvoSmartDevice::deviceWithDeviceId(devId);
    auto model = object ? object->deviceModel() : nullptr;
    if (!d || !model || !d->respondsTo(JarvoSmartCameraSettingOperation::CouldChangeAudioTalkMode))
        return false;
    return d->couldDeviceChangeAudioTalkMode(model);
}

void JarvoSmartCameraDeviceActions::forward(Page& page, JarvoSmartCameraSettingOperation op)
{
    auto d = delegate();
    auto object = page.device();
    auto model = object ? object->deviceModel() : nullptr;
    if (!d || !model || !d->respondsTo(op))
        return;
    using Op = JarvoSmartCameraSettingOperation;
    switch (op) {
    case Op::SmartScene: d->deviceGotoSmartScenePanel(model); break;
    case Op::ValueAddedService: d->deviceGotoValueAddedServicePanel(model); break;
    case Op::Feedback: d->deviceGotoFeedbackPanel(model); break;
    case Op::ShareDevice: d->deviceGotoShareDevicePanel(model); break;
    case Op::AddToDesktop: d->addDeviceToDesktop(model); break;
    case Op::CheckOTA: d->device_checkOTAManual(model, true); break;
    case Op::CameraInfo: d->deviceGotoCameraInfoPanel(model); break;
    default: break;
    }
}

void JarvoSmartCameraDeviceActions::getFirmwareUpgradeInfo(Page& page)
{
    auto object = page.device();
    if (!object)
        return;
    std::weak_ptr<Page> weak = page.weakFromThis<Page>();
    object->getFirmwareUpgradeInfo(
        [this, weak](const std::vector<JarvoSmartFirmwareUpgradeModel>& modules) {
            auto self = weak.lock();
            if (!self)
                return;
            auto main = std::find_if(modules.begin(), modules.end(), [](const auto& m) { return m.type == 0; });
            m_hasNewFirmware = main != modules.end() && main->upgradeStatus != 0;
            if (self->tableView())
                self->tableView()->reloadData();
        },
        nullptr);
}

bool JarvoSmartCameraDeviceActions::configHeadCell(Page& page, UITableViewCell& cell, const Page::RowPtr& row)
{
    auto head = dynamic_cast<JarvoSmartCameraHeadCell*>(&cell);
    if (!head)
        return false;
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    cell.setBackgroundColor(config->contentColor());
    cell.setSelectionStyle(UITableViewCellSelectionStyle::None);
    head->nameLabel()->setText(row->leftText().value_or(""));
    head->nameLabel()->setTextColor(config->textColor());
    head->positionLabel()->setText(row->rightText().value_or(""));
    head->positionLabel()->setTextColor(config->textColor());
    auto object = page.device();
    auto record = object ? object->deviceModel() : nullptr;
    if (record && !record->iconUrl().empty())
        jv_setImageWithURL(head->iconView(), record->iconUrl());
    return true;
}

void JarvoSmartCameraDeviceActions::configCell(Page& page, UITableViewCell& cell, const Page::RowPtr& row,
    const std::string& badgeCell) const
{
    if (configHeadCell(page, cell, row))
        return;
    if (auto strip = dynamic_cast<JarvoSmartCameraThirdPartyCell*>(&cell)) {
        strip->setDataSource(row->extData()["datas"]);
        return;
    }
    page.Page::configCell(cell, row);
    if (row->reuseIdentifier() == badgeCell && m_hasNewFirmware)
        if (auto badge = dynamic_cast<JarvoSmartCameraBadgeTableViewCell*>(&cell))
            badge->setBadgeNumber(1);
}

void JarvoSmartCameraDeviceActions::refreshHeadRow(Page& page, const std::string& headCell)
{
    auto head = page.rowModelAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0));
    if (!head || head->reuseIdentifier() != headCell)
        return;
    auto object = page.device();
    auto model = object ? object->deviceModel() : nullptr;
    head->setLeftText(model ? model->name() : std::string());
    head->setRightText(
        JarvoSmartCameraSettingRows::headRightText(JarvoSmartCameraSettingViewController::roomNameOf(object)));
    head->setRowHeight(JarvoSmartCameraSettingViewController::headCellHeight(head->leftText().value_or(""),
        head->rightText().value_or("")));
    if (page.tableView())
        page.tableView()->reloadData();
}
