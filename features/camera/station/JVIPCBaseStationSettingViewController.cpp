#include "features/camera/station/JVIPCBaseStationSettingViewController.h"

#include <algorithm>

#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingRows.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraThirdPartyCell.h"
#include "features/camera/settings/pages/JarvoSmartCameraThirdPartySection.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "modulekit/JVCustomConfig.h"
#include "features/camera/station/JVIPCBaseStationCloudDiskViewController.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHomeDeviceShare.h"
#include "uikit/camera/cells/JVCameraSettingCell.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVIPCBaseStationSettingViewController);

namespace {

using Op = JarvoSmartCameraSettingOperation;
using Row = JarvoSmartCameraSettingRowModel;

std::shared_ptr<JarvoSmartCameraSettingDelegate> settingsDelegate()
{
    return JarvoSmartCameraSettingManager::sharedManager()->delegate();
}

bool delegateAnswers(Op op)
{
    auto d = settingsDelegate();
    return d && d->respondsTo(op);
}

} // namespace

JVIPCBaseStationSettingViewController::~JVIPCBaseStationSettingViewController()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void JVIPCBaseStationSettingViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_localized("setup"));
    registerCell<JarvoSmartCameraHeadCell>(JVBaseStationSettingRows::kHeadCell);
    registerCell<JarvoSmartCameraThirdPartyCell>(JarvoSmartCameraThirdPartySection::kReuseIdentifier);
    if (auto object = device())
        object->setDelegate(std::dynamic_pointer_cast<JarvoSmartDeviceDelegate>(shared_from_this()));
    initDatas();
    std::weak_ptr<JVIPCBaseStationSettingViewController> weak = weakFromThis<JVIPCBaseStationSettingViewController>();
    NSNotificationCenter::defaultCenter().addObserver(weak.lock(), JarvoSmartCameraSettingViewController::kRoomChangedNotification,
        [weak](const NSNotification& n) {
            if (auto self = weak.lock(); self && n.userInfo["devId"].stringValue() == self->devId())
                self->refreshHeadRow();
        });
    if (auto f = facts(); f.online && !f.shared)
        getThirdPartyInfo();
}

void JVIPCBaseStationSettingViewController::getThirdPartyInfo()
{
    auto config = JVCustomConfig::sharedInstance();
    std::string appKey = config && config->jvAppKey() ? *config->jvAppKey() : "";
    // Without the app's key no service can be listed for it.
    if (appKey.empty())
        return;
    std::weak_ptr<JVIPCBaseStationSettingViewController> weak = weakFromThis<JVIPCBaseStationSettingViewController>();
    JarvoSmartCameraThirdPartySection::fetch(JV_MainBundleVersion(), appKey,
        [weak](const Value& result) {
            auto self = weak.lock();
            if (!self || self->datas().empty())
                return;
            auto object = self->device();
            auto record = object ? object->deviceModel() : nullptr;
            Value kept = JarvoSmartCameraThirdPartySection::retainedServices(result, record ? record->attribute() : 0,
                JarvoSmartCameraSettingPanelConfig::sharedConfig()->theme());
            auto section = JarvoSmartCameraThirdPartySection::section(kept);
            if (!section)
                return;
            // Right after the station's information, before the status light.
            auto sections = self->datas();
            sections.insert(sections.begin() + 1, section);
            self->setDatas(sections);
            self->tableView()->reloadData();
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                JXProgressUtils::showWarning(error.localizedDescription(), self->view(), nullptr);
        });
}

void JVIPCBaseStationSettingViewController::viewWillAppear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewWillAppear(animated);
    auto f = facts();
    if (f.online && !f.shared)
        getFirmwareUpgradeInfo();
}

JVBaseStationSettingFacts JVIPCBaseStationSettingViewController::facts()
{
    JVBaseStationSettingFacts f;
    auto object = device();
    auto record = object ? object->deviceModel() : nullptr;
    if (!record)
        return f;
    f.online = record->isOnline();
    f.shared = record->isShare();
    f.name = record->name();
    f.roomName = JarvoSmartCameraSettingViewController::roomNameOf(object);
    f.category = record->category();
    auto dp = dpManager();
    f.hasIndicator = dp && dp->isSupportDPCode(kIndicatorCode);
    f.indicatorOn = f.hasIndicator && jv_bool(dp->valueForDPCode(kIndicatorCode));
    f.hasRestart = dp && dp->isSupportDPCode(kRestartCode);
    if (dp && dp->isSupportDPCode(JarvoSmartCameraSupportStorageDPCode))
        f.supportedStorage = jv_int(dp->valueForDPCode(JarvoSmartCameraSupportStorageDPCode));
    f.cloudDiskCapable = record->attributeIsSupport(JVBaseStationSettingRows::kCloudDiskBit);
    f.delegateShare = delegateAnswers(Op::ShareDevice);
    f.delegateFeedback = delegateAnswers(Op::Feedback);
    f.delegateDesktop = delegateAnswers(Op::AddToDesktop);
    return f;
}

void JVIPCBaseStationSettingViewController::initDatas()
{
    std::weak_ptr<JVIPCBaseStationSettingViewController> weak = weakFromThis<JVIPCBaseStationSettingViewController>();
    auto sections = JVBaseStationSettingRows::build(facts(), [weak](const std::string& key) {
        auto self = weak.lock();
        return self ? self->actionFor(key) : Row::Action();
    });
    for (auto& s : sections)
        for (auto& r : s->rowModels)
            if (r->reuseIdentifier() == JVBaseStationSettingRows::kHeadCell)
                r->setRowHeight(JarvoSmartCameraSettingViewController::headCellHeight(r->leftText().value_or(""),
                    r->rightText().value_or("")));
    setDatas(sections);
    tableView()->reloadData();
}

Row::Action JVIPCBaseStationSettingViewController::actionFor(const std::string& key)
{
    auto self = sharedFromThis<JVIPCBaseStationSettingViewController>();
    static const std::map<std::string, Op> kOut { { "jv_scene_and_automation", Op::SmartScene }, { "help_and_feedback", Op::Feedback },
        { "menu_title_share", Op::ShareDevice }, { "speech_add_to_desktop", Op::AddToDesktop } };
    if (auto out = kOut.find(key); out != kOut.end())
        return std::function<void()>([weak = std::weak_ptr(self), op = out->second] {
            if (auto page = weak.lock())
                page->forward(op);
        });
    using Page = JVIPCBaseStationSettingViewController;
    static const std::map<std::string, void (Page::*)()> kPlain { { "ipc_clouddisk_entry", &Page::goAddedServicePanel },
        { "firmware_info", &Page::checkOTA }, { "ipc_restart_device", &Page::restartDevice },
        { "jv_share_delete", &Page::removeShareAction }, { "cancel_connect", &Page::removeDeviceAction } };
    if (auto plain = kPlain.find(key); plain != kPlain.end())
        return Row::weakAction(self, plain->second);
    if (key == "ipc_basic_status_indicator")
        return Row::weakAction(self, &Page::switchRowAction);
    return Row::weakAction(self, &Page::pushSettingPanel);
}

void JVIPCBaseStationSettingViewController::forward(Op op)
{
    auto d = settingsDelegate();
    auto object = device();
    auto record = object ? object->deviceModel() : nullptr;
    if (!d || !record || !d->respondsTo(op))
        return;
    switch (op) {
    case Op::SmartScene: d->deviceGotoSmartScenePanel(record); break;
    case Op::Feedback: d->deviceGotoFeedbackPanel(record); break;
    case Op::ShareDevice: d->deviceGotoShareDevicePanel(record); break;
    case Op::AddToDesktop: d->addDeviceToDesktop(record); break;
    default: break;
    }
}

void JVIPCBaseStationSettingViewController::push(const std::shared_ptr<UIViewController>& page)
{
    if (auto nav = navigationController(); nav && page)
        nav->pushViewController(page, true);
}

void JVIPCBaseStationSettingViewController::pushSettingPanel(JarvoSmartCameraSettingRowModel& row)
{
    std::string name = JVBaseStationSettingRows::pageOf(row);
    if (name.empty())
        return;
    auto page = ClassRegistry::shared().createAs<UIViewController>(name);
    if (auto setting = std::dynamic_pointer_cast<JarvoSmartCameraBaseSettingViewController>(page)) {
        setting->setDevId(devId());
        setting->setDpManager(dpManager());
    }
    push(page);
}

void JVIPCBaseStationSettingViewController::goAddedServicePanel()
{
    auto page = std::make_shared<JVIPCBaseStationCloudDiskViewController>();
    page->setDevId(devId());
    push(page);
}

void JVIPCBaseStationSettingViewController::checkOTA()
{
    auto d = settingsDelegate();
    auto object = device();
    if (auto record = object ? object->deviceModel() : nullptr; d && record && d->respondsTo(Op::CheckOTA))
        d->device_checkOTAManual(record, true);
}

void JVIPCBaseStationSettingViewController::getFirmwareUpgradeInfo()
{
    auto object = device();
    if (!object)
        return;
    std::weak_ptr<JVIPCBaseStationSettingViewController> weak = weakFromThis<JVIPCBaseStationSettingViewController>();
    // A failed look-up leaves the badge as it was.
    object->getFirmwareUpgradeInfo(
        [weak](const std::vector<JarvoSmartFirmwareUpgradeModel>& modules) {
            auto self = weak.lock();
            if (!self)
                return;
            auto main = std::find_if(modules.begin(), modules.end(), [](const auto& m) { return m.type == 0; });
            self->m_hasNewFirmware = main != modules.end() && main->upgradeStatus != 0;
            if (self->tableView())
                self->tableView()->reloadData();
        },
        nullptr);
}

void JVIPCBaseStationSettingViewController::switchRowAction(JarvoSmartCameraSettingRowModel& row)
{
    auto* light = dynamic_cast<JarvoSmartCameraSwitchRowModel*>(&row);
    auto dp = dpManager();
    if (!light || !dp)
        return;
    auto kept = std::static_pointer_cast<JarvoSmartCameraSwitchRowModel>(light->shared_from_this());
    std::weak_ptr<JVIPCBaseStationSettingViewController> weak = weakFromThis<JVIPCBaseStationSettingViewController>();
    JVProgressHUD::showHUDAddedTo(view());
    // The switch settles on the station's report, not on the tap.
    dp->setValue_forDPCode(Value(!jv_bool(dp->valueForDPCode(kIndicatorCode))), kIndicatorCode,
        [weak, kept](const Value& reported) {
            if (auto self = weak.lock()) {
                JVProgressHUD::hideAllHUDFor(self->view());
                kept->switchOn = jv_bool(reported);
                self->tableView()->reloadData();
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                JVProgressHUD::hideAllHUDFor(self->view());
                JVProgressHUD::showWarningMessage(error.localizedDescription(), self->view(), nullptr);
                self->tableView()->reloadData();
            }
        });
}

void JVIPCBaseStationSettingViewController::confirm(const std::string& title, const std::string& message,
    std::function<void()> then)
{
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(title, message,
        nullptr, JVAlertViewStyle::Alert, { jv_localized("Confirm") }, jv_localized("cancel"),
        [then](const JVAlertView::Ptr&, long index) {
            if (index == 1 && then)
                then();
        });
}

void JVIPCBaseStationSettingViewController::leaveToRoot()
{
    JXProgressUtils::hideHUDForView(view(), false);
    if (auto nav = navigationController())
        nav->popToRootViewControllerAnimated(true);
}

void JVIPCBaseStationSettingViewController::restartDevice()
{
    std::weak_ptr<JVIPCBaseStationSettingViewController> weak = weakFromThis<JVIPCBaseStationSettingViewController>();
    confirm(jv_localized("ipc_restart_device_comfirm"), "", [weak] {
        if (auto self = weak.lock())
            self->doRestartDevice();
    });
}

void JVIPCBaseStationSettingViewController::doRestartDevice()
{
    auto dp = dpManager();
    if (!dp)
        return;
    std::weak_ptr<JVIPCBaseStationSettingViewController> weak = weakFromThis<JVIPCBaseStationSettingViewController>();
    JXProgressUtils::showMessag("", view());
    dp->setValue_forDPCode(Value(true), kRestartCode,
        [weak](const Value&) {
            if (auto self = weak.lock())
                self->leaveToRoot();
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            JXProgressUtils::hideHUDForView(self->view(), false);
            JXProgressUtils::showError(error);
        });
}

void JVIPCBaseStationSettingViewController::removeShareAction()
{
    std::weak_ptr<JVIPCBaseStationSettingViewController> weak = weakFromThis<JVIPCBaseStationSettingViewController>();
    confirm(jv_localized("device_confirm_removeshare"), "", [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (!self->m_deviceShare)
            self->m_deviceShare = std::make_shared<JarvoSmartHomeDeviceShare>();
        JXProgressUtils::showMessag("", self->view());
        self->m_deviceShare->removeReceiveDeviceShareWithDevId(self->devId(),
            [weak] {
                if (auto page = weak.lock())
                    page->leaveToRoot();
            },
            [weak](const NSError& error) {
                if (auto page = weak.lock()) {
                    JXProgressUtils::hideHUDForView(page->view(), false);
                    JXProgressUtils::showWarning(error.localizedDescription(), page->view(), nullptr);
                }
            });
    });
}

void JVIPCBaseStationSettingViewController::removeDeviceAction()
{
    std::weak_ptr<JVIPCBaseStationSettingViewController> weak = weakFromThis<JVIPCBaseStationSettingViewController>();
    confirm(jv_localized("cancel_connect"), jv_localized("device_confirm_remove"), [weak] {
        auto self = weak.lock();
        auto object = self ? self->device() : nullptr;
        if (!object)
            return;
        JXProgressUtils::showMessag("", self->view());
        object->remove(
            [weak] {
                if (auto page = weak.lock())
                    page->leaveToRoot();
            },
            [weak](const NSError& error) {
                if (auto page = weak.lock()) {
                    JXProgressUtils::hideHUDForView(page->view(), false);
                    JXProgressUtils::showWarning(error.localizedDescription(), page->view(), nullptr);
                }
            });
    });
}

void JVIPCBaseStationSettingViewController::deviceInfoUpdate(JarvoSmartDevice& changed)
{
    if (changed.devId() == devId())
        refreshHeadRow();
}

void JVIPCBaseStationSettingViewController::refreshHeadRow()
{
    if (datas().empty() || datas().front()->rowModels.empty())
        return;
    auto head = datas().front()->rowModels.front();
    if (head->reuseIdentifier() != JVBaseStationSettingRows::kHeadCell)
        return;
    auto object = device();
    auto record = object ? object->deviceModel() : nullptr;
    head->setLeftText(record ? record->name() : std::string());
    head->setRightText(JarvoSmartCameraSettingRows::headRightText(JarvoSmartCameraSettingViewController::roomNameOf(object)));
    head->setRowHeight(JarvoSmartCameraSettingViewController::headCellHeight(head->leftText().value_or(""),
        head->rightText().value_or("")));
    if (tableView())
        tableView()->reloadData();
}

void JVIPCBaseStationSettingViewController::configCell(UITableViewCell& cell, const RowPtr& row)
{
    if (auto head = dynamic_cast<JarvoSmartCameraHeadCell*>(&cell)) {
        auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
        cell.setBackgroundColor(config->contentColor());
        cell.setSelectionStyle(UITableViewCellSelectionStyle::None);
        head->nameLabel()->setText(row->leftText().value_or(""));
        head->nameLabel()->setTextColor(config->textColor());
        head->positionLabel()->setText(row->rightText().value_or(""));
        head->positionLabel()->setTextColor(config->subTextColor());
        auto object = device();
        auto record = object ? object->deviceModel() : nullptr;
        if (record && !record->iconUrl().empty())
            jv_setImageWithURL(head->iconView(), record->iconUrl());
        return;
    }
    if (auto strip = dynamic_cast<JarvoSmartCameraThirdPartyCell*>(&cell)) {
        strip->setDataSource(row->extData()["datas"]);
        return;
    }
    JarvoSmartCameraBaseSettingViewController::configCell(cell, row);
    if (row->reuseIdentifier() == JVBaseStationSettingRows::kBadgeCell && m_hasNewFirmware)
        if (auto badge = dynamic_cast<JVCameraSettingCell*>(&cell))
            badge->setRedPoint(1);
}
