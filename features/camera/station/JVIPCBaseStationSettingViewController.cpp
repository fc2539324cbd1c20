/*
 * Builds a station's settings list from a snapshot of its state and routes each row's tap to the
 * work behind it. facts() gathers the snapshot, initDatas() turns it into sections, and
 * actionFor() binds a row key to a method of this page. Taps then push another page, go out
 * through forward(), write a data point, or run a shared device action. Answers that arrive later
 * edit the list already on screen, so the list has to be built before the requests start.
 * Callbacks written here that return to the page hold it weakly, so a late answer after the page
 * has gone does nothing.
 */
#include "features/camera/station/JVIPCBaseStationSettingViewController.h"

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
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVProgressHUD.h"

JV_REGISTER_CLASS(JVIPCBaseStationSettingViewController);

namespace {

using Op = JarvoSmartCameraSettingOperation;
using Row = JarvoSmartCameraSettingRowModel;

} // namespace

// Unregisters by raw pointer, since weak references to this object have already expired once its
// destructor runs.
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
    // The cast is needed because shared_from_this() yields a base type, while the delegate
    // interface is a second base of this class. It is what lets deviceInfoUpdate() reach this
    // page.
    if (auto object = device())
        object->setDelegate(std::dynamic_pointer_cast<JarvoSmartDeviceDelegate>(shared_from_this()));
    // Has to come before getThirdPartyInfo(): its answer is inserted behind the first section and
    // is dropped while the list is empty.
    initDatas();
    std::weak_ptr<JVIPCBaseStationSettingViewController> weak = weakFromThis<JVIPCBaseStationSettingViewController>();
    NSNotificationCenter::defaultCenter().addObserver(weak.lock(), JarvoSmartCameraSettingViewController::kRoomChangedNotification,
        [weak](const NSNotification& n) {
            if (auto self = weak.lock())
                self->deviceRoomChanged(n);
        });
    // Third-party services are fetched once per page load, and only for an online station that is
    // not shared to this user. A missing device record leaves the facts at their defaults.
    if (auto f = facts(); f.online && !f.shared)
        getThirdPartyInfo();
}

void JVIPCBaseStationSettingViewController::getThirdPartyInfo()
{
    // Both the configuration and its key may be absent; either case ends up as an empty key and
    // stops below.
    auto config = JVCustomConfig::sharedInstance();
    std::string appKey = config && config->jvAppKey() ? *config->jvAppKey() : "";
    // Without the app's key no service can be listed for it.
    if (appKey.empty())
        return;
    std::weak_ptr<JVIPCBaseStationSettingViewController> weak = weakFromThis<JVIPCBaseStationSettingViewController>();
    JarvoSmartCameraThirdPartySection::fetch(JV_MainBundleVersion(), appKey,
        [weak](const Value& result) {
            auto self = weak.lock();
            // An empty list has no first section to insert behind, and begin() + 1 would then run
            // past its end.
            if (!self || self->datas().empty())
                return;
            auto object = self->device();
            auto record = object ? object->deviceModel() : nullptr;
            // The device's attribute bits take part in choosing which services are kept; 0 stands
            // in when the record has gone by the time the answer arrives.
            Value kept = JarvoSmartCameraThirdPartySection::retainedServices(result, record ? record->attribute() : 0,
                JarvoSmartCameraSettingPanelConfig::sharedConfig()->theme());
            auto section = JarvoSmartCameraThirdPartySection::section(kept);
            if (!section)
                return;
            // Right after the station's information, before the status light.
            auto sections = self->datas();
            // Works on a copy and sets it back whole. With sections A, B, C the result is A,
            // services, B, C. Running initDatas() after this sets a freshly built list, which no
            // longer holds the services section.
            sections.insert(sections.begin() + 1, section);
            self->setDatas(sections);
            self->tableView()->reloadData();
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->jv_showWarning(error.localizedDescription());
        });
}

void JVIPCBaseStationSettingViewController::viewWillAppear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewWillAppear(animated);
    // Asked at each appearance, not just at load, so coming back from a pushed page checks the
    // firmware again. The same two conditions as for the third-party services apply.
    auto f = facts();
    if (f.online && !f.shared)
        getFirmwareUpgradeInfo();
}

// Reads everything afresh at each call and keeps nothing, so a caller sees the state of that
// moment. Without a device record it returns the defaults untouched.
JVBaseStationSettingFacts JVIPCBaseStationSettingViewController::facts()
{
    JVBaseStationSettingFacts f;
    auto object = device();
    auto record = object ? object->deviceModel() : nullptr;
    if (!record)
        return f;
    f.online = record->isOnline();
    f.shared = isShare();
    f.name = record->name();
    f.roomName = devicePosition();
    f.category = record->category();
    auto dp = dpManager();
    f.hasIndicator = dp && dp->isSupportDPCode(kIndicatorCode);
    // hasIndicator is true only when dp is non-null, so the short circuit also guards the
    // dereference. An unsupported light reads as off.
    f.indicatorOn = f.hasIndicator && jv_bool(dp->valueForDPCode(kIndicatorCode));
    f.hasRestart = dp && dp->isSupportDPCode(kRestartCode);
    // A station without this data point keeps the default supportedStorage value, so the rows can
    // still be built.
    if (dp && dp->isSupportDPCode(JarvoSmartCameraSupportStorageDPCode))
        f.supportedStorage = jv_int(dp->valueForDPCode(JarvoSmartCameraSupportStorageDPCode));
    f.cloudDiskCapable = record->attributeIsSupport(JVBaseStationSettingRows::kCloudDiskBit);
    f.delegateShare = JarvoSmartCameraDeviceActions::delegateAnswers(Op::ShareDevice);
    f.delegateFeedback = JarvoSmartCameraDeviceActions::delegateAnswers(Op::Feedback);
    f.delegateDesktop = JarvoSmartCameraDeviceActions::delegateAnswers(Op::AddToDesktop);
    return f;
}

void JVIPCBaseStationSettingViewController::initDatas()
{
    std::weak_ptr<JVIPCBaseStationSettingViewController> weak = weakFromThis<JVIPCBaseStationSettingViewController>();
    // The builder knows only row keys; this callback supplies the action for each. If the page is
    // gone it gives back an empty action.
    auto sections = JVBaseStationSettingRows::build(facts(), [weak](const std::string& key) {
        auto self = weak.lock();
        return self ? self->actionFor(key) : Row::Action();
    });
    // The head row's height depends on its name and room texts, so it is worked out here, before
    // the table asks for it. Other rows keep the height the builder gave them.
    for (auto& s : sections)
        for (auto& r : s->rowModels)
            if (r->reuseIdentifier() == JVBaseStationSettingRows::kHeadCell)
                r->setRowHeight(headCellHeight(*r));
    setDatas(sections);
    tableView()->reloadData();
}

// Three steps, first match wins: keys in the table run a method without arguments, the status
// light gets its switch handler, and whatever is left opens a page by name. "firmware_info" runs
// checkOTA(), for instance. A new row key therefore needs an entry here unless the row names its
// own page.
Row::Action JVIPCBaseStationSettingViewController::actionFor(const std::string& key)
{
    auto self = sharedFromThis<JVIPCBaseStationSettingViewController>();
    using Page = JVIPCBaseStationSettingViewController;
    // Static, so the table is built once and shared by all instances; it holds member pointers and
    // no page, which is why the instance is bound separately below.
    static const std::map<std::string, void (Page::*)()> kPlain { { "ipc_cloudstorage_entry", &Page::goAddedServicePanel },
        { "jv_scene_and_automation", &Page::gotoScenePanel }, { "help_and_feedback", &Page::goFeedbackPanel },
        { "menu_title_share", &Page::shareDeviceAction }, { "speech_add_to_desktop", &Page::addToDesktopAction },
        { "firmware_info", &Page::checkOTA }, { "ipc_restart_device", &Page::restartDevice },
        { "jv_share_delete", &Page::removeShareAction }, { "cancel_connect", &Page::removeDeviceAction } };
    if (auto plain = kPlain.find(key); plain != kPlain.end())
        return Row::weakAction(self, plain->second);
    // Kept out of the table because this handler takes the tapped row, a different signature from
    // the plain ones.
    if (key == "ipc_basic_status_indicator")
        return Row::weakAction(self, &Page::switchRowAction);
    return Row::weakAction(self, &Page::pushSettingPanel);
}

void JVIPCBaseStationSettingViewController::forward(Op op)
{
    JarvoSmartCameraDeviceActions::forward(*this, op);
}

// Does nothing without a navigation controller or with a null page, so callers can pass on a
// failed creation unchecked.
void JVIPCBaseStationSettingViewController::push(const std::shared_ptr<UIViewController>& page)
{
    if (auto nav = navigationController(); nav && page)
        nav->pushViewController(page, true);
}

void JVIPCBaseStationSettingViewController::pushSettingPanel(JarvoSmartCameraSettingRowModel& row)
{
    // A row that names no page is simply inert when tapped.
    std::string name = JVBaseStationSettingRows::pageOf(row);
    if (name.empty())
        return;
    // The page is created from its class name, so the class must be registered under exactly the
    // name the row gives; this file needs no include for it.
    auto page = ClassRegistry::shared().createAs<UIViewController>(name);
    // A settings page gets its device id, data point manager and audio flag before it is pushed,
    // so they are in place when its view loads. Pages of another kind are pushed as they are.
    if (auto setting = std::dynamic_pointer_cast<JarvoSmartCameraBaseSettingViewController>(page)) {
        setting->setDevId(devId());
        setting->setDpManager(dpManager());
        setting->setCouldChangeAudioMode(couldChangeAudioMode());
    }
    push(page);
}

void JVIPCBaseStationSettingViewController::gotoScenePanel() { forward(Op::SmartScene); }

void JVIPCBaseStationSettingViewController::goFeedbackPanel() { forward(Op::Feedback); }

void JVIPCBaseStationSettingViewController::shareDeviceAction() { forward(Op::ShareDevice); }

void JVIPCBaseStationSettingViewController::addToDesktopAction() { forward(Op::AddToDesktop); }

std::string JVIPCBaseStationSettingViewController::devicePosition()
{
    return JarvoSmartCameraSettingViewController::roomNameOf(device());
}

bool JVIPCBaseStationSettingViewController::isShare()
{
    auto object = device();
    auto record = object ? object->deviceModel() : nullptr;
    return record && record->isShare();
}

bool JVIPCBaseStationSettingViewController::couldChangeAudioMode() const
{
    return JarvoSmartCameraDeviceActions::couldChangeAudioMode(devId());
}

// Missing texts count as empty, and the sum is left to the camera settings page so that both head
// rows share one rule.
double JVIPCBaseStationSettingViewController::headCellHeight(const JarvoSmartCameraSettingRowModel& row) const
{
    return JarvoSmartCameraSettingViewController::headCellHeight(row.leftText().value_or(""), row.rightText().value_or(""));
}

void JVIPCBaseStationSettingViewController::showAlertWithTitle_message_complete(const std::string& title,
    const std::string& message, std::function<void(bool)> complete)
{
    JarvoSmartCameraDeviceActions::showAlertWithTitle_message_complete(title, message, std::move(complete));
}

// The notification carries a device id because it may concern another device; only a match with
// this page's id touches the head row.
void JVIPCBaseStationSettingViewController::deviceRoomChanged(const NSNotification& notification)
{
    if (notification.userInfo["devId"].stringValue() == devId())
        refreshHeadRow();
}

void JVIPCBaseStationSettingViewController::goAddedServicePanel()
{
    // Made directly, not through the registry, and given just the device id: unlike
    // pushSettingPanel(), this hands over no data point manager.
    auto page = std::make_shared<JVIPCBaseStationCloudDiskViewController>();
    page->setDevId(devId());
    push(page);
}

void JVIPCBaseStationSettingViewController::checkOTA()
{
    forward(Op::CheckOTA);
}

void JVIPCBaseStationSettingViewController::getFirmwareUpgradeInfo()
{
    m_actions.getFirmwareUpgradeInfo(*this);
}

void JVIPCBaseStationSettingViewController::switchRowAction(JarvoSmartCameraSettingRowModel& row)
{
    // The action's signature takes the general row type, so the cast checks that this really is a
    // switch row before its switchOn is used.
    auto* light = dynamic_cast<JarvoSmartCameraSwitchRowModel*>(&row);
    auto dp = dpManager();
    if (!light || !dp)
        return;
    // Holding the row strongly keeps it alive until the station answers, even if the list has been
    // rebuilt meanwhile.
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
                self->jv_showToast(error.localizedDescription());
                // The row still holds the station's state: the switch shows it again.
                self->tableView()->reloadData();
            }
        });
}

// Only asks; doRestartDevice() does the work, and runs only if the confirmation calls back while
// the page still exists.
void JVIPCBaseStationSettingViewController::restartDevice()
{
    std::weak_ptr<JVIPCBaseStationSettingViewController> weak = weakFromThis<JVIPCBaseStationSettingViewController>();
    JarvoSmartCameraDeviceActions::confirmRestart([weak] {
        if (auto self = weak.lock())
            self->doRestartDevice();
    });
}

void JVIPCBaseStationSettingViewController::doRestartDevice()
{
    auto dp = dpManager();
    if (!dp)
        return;
    // restart() supplies the two callbacks and this lambda supplies the write, here to the
    // station's own restart code. The lambda owns a reference to the manager, so the write does
    // not depend on the page staying alive.
    JarvoSmartCameraDeviceActions::restart(*this, [dp](auto answer, auto failure) {
        dp->setValue_forDPCode(Value(true), kRestartCode, std::move(answer), std::move(failure));
    });
}

void JVIPCBaseStationSettingViewController::removeShareAction()
{
    m_actions.removeShare(*this);
}

void JVIPCBaseStationSettingViewController::removeDeviceAction()
{
    m_actions.removeDevice(*this);
}

// Filters by id like deviceRoomChanged(), so an update for another device leaves this head row
// alone.
void JVIPCBaseStationSettingViewController::deviceInfoUpdate(JarvoSmartDevice& changed)
{
    if (changed.devId() == devId())
        refreshHeadRow();
}

void JVIPCBaseStationSettingViewController::refreshHeadRow()
{
    JarvoSmartCameraDeviceActions::refreshHeadRow(*this, JVBaseStationSettingRows::kHeadCell);
}

// Handing over m_actions, the same object that getFirmwareUpgradeInfo() uses, lets the badge cell
// be filled from its firmware state.
void JVIPCBaseStationSettingViewController::configCell(UITableViewCell& cell, const RowPtr& row)
{
    m_actions.configCell(*this, cell, row, JVBaseStationSettingRows::kBadgeCell);
}
