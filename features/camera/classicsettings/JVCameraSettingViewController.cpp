/*
 * Runs the classic camera settings list: it gathers the device's state, hands it to
 * JVClassicSettingListRows to be turned into sections, and answers taps through actions registered
 * by name. Each appearance calls initData(), which reads the DP values into members and starts a
 * firmware query; reloadData() then rebuilds the rows from those members, once at once and again
 * when the query ends. A device shared to this user takes a shorter path, reloadShareList(),
 * without DP values or a query. Destructive actions go through confirm() first.
 */
#include "features/camera/classicsettings/JVCameraSettingViewController.h"

#include "features/camera/classicsettings/JVCameraRingViewController.h"
#include "features/camera/classicsettings/JVCameraShareService.h"
#include "features/camera/classicsettings/JVClassicSettingDPs.h"
#include "features/camera/classicsettings/JVClassicSettingListRows.h"
#include "features/camera/classicsettings/JVClassicSettingTexts.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/camera/cells/JVCameraSettingCell.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewTextField.h"

JV_REGISTER_CLASS(JVCameraSettingViewController);

namespace {
using Page = JVCameraSettingViewController;
using Op = JarvoSmartCameraSettingOperation;

// One guard for every list: set by an accepted tap, cleared when the main queue turns.
bool g_tapGuard = false;

// Gives the app's setting delegate only if it handles this operation, so callers need a single
// null check for both cases.
std::shared_ptr<JarvoSmartCameraSettingDelegate> settingDelegate(Op op)
{
    auto d = JarvoSmartCameraSettingManager::sharedManager()->delegate();
    return d && d->respondsTo(op) ? d : nullptr;
}
} // namespace

// Actions are registered before the view loads. They read the device, its id and the DP manager
// when they run, so those can be set after construction.
Page::JVCameraSettingViewController() { addActions(); }

bool Page::tapGuardSet() { return g_tapGuard; }

bool Page::isShare()
{
    auto model = deviceModel();
    return model && model->isShare();
}

bool Page::isKavri()
{
    auto model = deviceModel();
    return model && model->uiName() == "KAVRICamera";
}

void Page::viewDidLoad()
{
    JVClassicSettingTablePage::viewDidLoad();
    setUpCurrentCenterItem("setup");
}

void Page::viewWillAppear(bool animated)
{
    JVClassicSettingTablePage::viewWillAppear(animated);
    // Observes only while on screen: viewWillDisappear() takes the same observer off again.
    // Reading the data on each appearance also picks up what a sub-page changed.
    dpManager()->addObserver(std::dynamic_pointer_cast<JarvoSmartCameraDPObserver>(shared_from_this()));
    initData();
}

void Page::viewWillDisappear(bool animated)
{
    JVClassicSettingTablePage::viewWillDisappear(animated);
    dpManager()->removeObserver(std::dynamic_pointer_cast<JarvoSmartCameraDPObserver>(shared_from_this()));
}

void Page::initData()
{
    if (isShare()) {
        reloadShareList();
        return;
    }
    // Fills the members that reloadData() reads, so the order matters: the other way round the
    // first list would show the values of the last visit.
    getDeviceInfo();
    reloadData();
}

void Page::getDeviceInfo()
{
    auto dp = dpManager();
    // Shown before the device check, so each way out below has to hide it: no device, query
    // answered, query failed.
    JVProgressHUD::showHUDToKeyWindow();
    m_moveDetectMode = jv_string(dp->valueForDP(JVClassicMotionSensitivityDP)).value_or("0");
    m_isEnableMovement = jv_bool(dp->valueForDP(JVClassicMotionDetectDP));
    // On a camera without this DP the member keeps the value it had.
    if (dp->isSupportDP(JVClassicMotionTrackingDP))
        m_isEnableMotionTracking = jv_bool(dp->valueForDP(JVClassicMotionTrackingDP));
    m_isEnableSoundDetect = jv_bool(dp->valueForDP(JVClassicSoundDetectDP));
    m_soundSensitivity = jv_string(dp->valueForDP(JVClassicSoundSensitivityDP)).value_or("0");
    m_pir = jv_string(dp->valueForDP(JVClassicPIRDP)).value_or("");
    auto object = device();
    // Without a device there is no firmware to ask about, but the values read above still reach
    // the list through initData().
    if (!object) {
        JVProgressHUD::hideHUDForKeyWindow();
        return;
    }
    // The page stays until the query ends, so the indicator always goes.
    auto self = std::static_pointer_cast<Page>(shared_from_this());
    object->getFirmwareUpgradeInfo(
        [self](const std::vector<JarvoSmartFirmwareUpgradeModel>& models) {
            self->m_hasNewFirmware = false;
            for (const auto& model : models)
                if (model.type == 0) {
                    // Only the first entry of type 0 decides, and a status other than 0 means
                    // there is an update. With type 9 at status 1 followed by type 0 at status 0,
                    // the result is false.
                    self->m_hasNewFirmware = model.upgradeStatus != 0;
                    break;
                }
            JVProgressHUD::hideHUDForKeyWindow();
            self->reloadData();
        },
        [self](const NSError&) {
            // A failed query leaves m_hasNewFirmware as it was, so a red point from an earlier
            // answer stays.
            JVProgressHUD::hideHUDForKeyWindow();
            self->reloadData();
        });
}

void Page::reloadShareList()
{
    // Without a model the device counts as offline and without attributes. Only these three fields
    // are filled in for a shared list.
    auto model = deviceModel();
    JVClassicSettingListState state;
    state.isShare = true;
    state.isOnline = model && model->isOnline();
    state.hasAttribute = [model](unsigned bit) { return model && model->attributeIsSupport(bit); };
    setSections(JVClassicSettingListRows::shared(state));
}

void Page::reloadData(bool loaded)
{
    // The error does not stop the rebuild: the rows are drawn again from the members as they
    // stand.
    if (!loaded)
        JXProgressUtils::showError(jv_localized("load_error"));
    if (isShare()) {
        reloadShareList();
        return;
    }
    auto model = deviceModel();
    auto dp = dpManager();
    JVClassicSettingListState state;
    state.isShare = model && model->isShare();
    state.isOnline = model && model->isOnline();
    state.isKavri = isKavri();
    state.name = model ? model->name() : std::string();
    // The two lookups capture the manager and the model by value, so they hold their own
    // references instead of relying on this function's locals.
    state.hasDP = [dp](const std::string& id) { return dp->isSupportDP(id); };
    state.hasAttribute = [model](unsigned bit) { return model && model->attributeIsSupport(bit); };
    state.sdStatus = dp->valueForDP(JVClassicSDStatusDP);
    state.movement = m_isEnableMovement;
    state.tracking = m_isEnableMotionTracking;
    state.sound = m_isEnableSoundDetect;
    state.motionSensitivity = m_moveDetectMode;
    state.soundSensitivity = m_soundSensitivity;
    state.pir = m_pir;
    setSections(JVClassicSettingListRows::build(state));
}

// The last section gets the wider gap: with three sections, 0 and 1 have 20 and 2 has 36. The size
// is cast so that signed values are compared.
double Page::headerHeightFor(long section) const { return section + 1 == long(sections().size()) ? 36 : 20; }

void Page::configureSettingCell(UITableViewCell& cell, const NSIndexPath& indexPath, const Value& item)
{
    // Works on a copy, so the "switch" entry is dropped for display while the section's own item
    // keeps it.
    Value shown = item;
    shown.remove("switch");
    JVClassicSettingTablePage::configureSettingCell(cell, indexPath, shown);
    // The point is set on each setting cell, to 0 where it does not belong, because a table reuses
    // cells and an old point would otherwise turn up on another row.
    if (auto* setting = dynamic_cast<JVCameraSettingCell*>(&cell))
        setting->setRedPoint(item["action"].stringValue() == "checkFirmwareUpdate" && m_hasNewFirmware ? 1 : 0);
}

void Page::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    if (g_tapGuard)
        return;
    // Set before the tap is handled and cleared by a block that runs only after the current main
    // queue work. A second tap within the same turn is dropped, so it can't push a page twice.
    g_tapGuard = true;
    DispatchQueue::main()->async([] { g_tapGuard = false; });
    JVClassicSettingTablePage::tableView_didSelectRowAtIndexPath(table, indexPath);
}

void Page::push(const std::shared_ptr<UIViewController>& page)
{
    // Outside a navigation controller, or with a null page, nothing happens.
    if (auto nav = navigationController(); nav && page)
        nav->pushViewController(page, true);
}

void Page::addActions()
{
    // These names must match the "action" text of the row items; a name changed on one side leaves
    // its row without this handler.
    addAction<Page>("modifyDeviceName", &Page::modifyDeviceName);
    addAction<Page>("gotoPIRSetting", &Page::gotoPIRSetting);
    addAction<Page>("changeMotionTracking", &Page::changeMotionTracking);
    auto delegateCall = [this](const std::string& name, Op op, std::function<void(JarvoSmartCameraSettingDelegate&,
                                                                   const std::shared_ptr<JarvoSmartDeviceModel>&)> call) {
        // Delegate and model are looked up at the tap, not at registration, so a delegate set
        // later still counts. If either is absent the tap does nothing, and that holds for
        // gotoEcho too, which doesn't pass the model on.
        addAction(name, [this, op, call](const Value&) {
            auto d = settingDelegate(op);
            auto model = deviceModel();
            if (d && model)
                call(*d, model);
        });
    };
    delegateCall("shareAction", Op::ShareDevice, [](auto& d, const auto& m) { d.deviceGotoShareDevicePanel(m); });
    delegateCall("gotoEcho", Op::EchoPanel, [](auto& d, const auto&) { d.gotoEchoPanel(); });
    delegateCall("gotoCloudStorage", Op::ValueAddedService, [](auto& d, const auto& m) { d.deviceGotoValueAddedServicePanel(m); });
    delegateCall("gotoFeedback", Op::Feedback, [](auto& d, const auto& m) { d.deviceGotoFeedbackPanel(m); });
    delegateCall("checkFirmwareUpdate", Op::CheckOTA, [](auto& d, const auto& m) { d.device_checkOTAManual(m, true); });
    // Sub-pages by class name; the basic, battery, sound and ring pages
    // share this list's DP manager, the others make their own.
    auto subPage = [this](const std::string& action, const std::string& className, bool sharesDpManager) {
        addAction(action, [this, className, sharesDpManager](const Value&) {
            // The page is made by name and then set up by what it turns out to be, through casts.
            // All of it happens before push(), because a page may read its id and manager as soon
            // as its view loads.
            auto page = ClassRegistry::shared().createAs<UIViewController>(className);
            auto classic = std::dynamic_pointer_cast<JVClassicSettingTablePage>(page);
            if (classic) {
                classic->setDevId(devId());
                classic->setDevice(device());
                if (sharesDpManager)
                    classic->setDpManager(dpManager());
            }
            // The ring page derives from JXBaseViewController, not from the classic table page, so
            // the cast above misses it and it needs its own set-up. Given no manager, it would
            // make a second one for the same device in viewDidLoad().
            if (auto ring = std::dynamic_pointer_cast<JVCameraRingViewController>(page)) {
                ring->setDevId(devId());
                if (sharesDpManager)
                    ring->setDpManager(dpManager());
            }
            if (auto setting = std::dynamic_pointer_cast<JarvoSmartCameraDeviceSettingPage>(page)) {
                setting->setDevId(devId());
                setting->setCouldChangeAudioMode(m_couldChangeAudioMode);
            }
            push(page);
        });
    };
    subPage("getDevInfo", "JarvoSmartCameraDetailViewController", false);
    subPage("gotoElectricityManager", "JVElectricityManageViewController", true);
    subPage("gotoBasicSetting", "JVCameraBasicSettingViewController", true);
    subPage("gotoSoundDetect", "JVSoundDetectViewController", true);
    subPage("gotoMoveDetect", "JVMoveAlarmViewController", false);
    subPage("gotoBell", "JVSelectBellTypeViewController", false);
    subPage("gotoSDCard", "JVSDCardSettingViewController", false);
    subPage("gotoRing", "JVCameraRingViewController", true);
    addAction("removeDevice", [this](const Value&) {
        // The inner callback captures a bare this; confirm() checks that the page is still alive
        // before calling it.
        confirm(jv_localized("cancel_connect"), jv_localized("device_confirm_remove"), [this] { doRemoveDevice(); });
    });
    addAction("removeSharedDevice", [this](const Value&) {
        confirm(jv_localized("device_confirm_removeshare"), {}, [this] { doRemoveSharedDevice(); });
    });
    addAction("restartDevice", [this](const Value&) {
        confirm(jv_localized("ipc_restart_device_comfirm"), {}, [this] { doRestartDevice(); });
    });
}

void Page::modifyDeviceName(const Value&)
{
    auto model = deviceModel();
    std::string name = model ? model->name() : std::string();
    std::weak_ptr<Page> weak = weakFromThis<Page>();
    // The field starts with the present name, copied into the callback so that it doesn't depend
    // on the model.
    auto alert = JVAlertView::initWithTextFieldAndTitle(jv_localized("rename_device"), {}, 1,
        [name](const std::shared_ptr<JVAlertViewTextField>& field, std::size_t) { field->setText(name); },
        { jv_localized("save") }, jv_localized("cancel"),
        [weak](const std::shared_ptr<JVAlertView>& alert, long index) {
            auto self = weak.lock();
            // Index 0 is cancel. The empty check has to come before front(), which is undefined on
            // an empty list.
            if (!self || index == 0 || alert->textFieldsArray().empty())
                return;
            std::string text = alert->textFieldsArray().front()->text();
            // The check gives back a text key when the name is refused, and then nothing is sent
            // to the device.
            if (auto error = JVClassicSettingTexts::renameError(text)) {
                JXProgressUtils::showError(jv_localized(*error));
                return;
            }
            self->doModifyDeviceName(text);
        });
    alert->setDisableButtonIfNoText(true);
    alert->show();
}

void Page::doModifyDeviceName(const std::string& name)
{
    auto object = device();
    if (!object)
        return;
    showProgressView();
    std::weak_ptr<Page> weak = weakFromThis<Page>();
    object->updateName(name,
        [weak] {
            // Hidden before the page is checked, so the indicator goes even if the page has closed
            // meanwhile.
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (auto self = weak.lock())
                self->reloadData();
        },
        [weak](const NSError&) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (weak.lock())
                JXProgressUtils::showError(jv_localized("device_name_edit_failure"));
        });
}

void Page::gotoPIRSetting(const Value&)
{
    std::weak_ptr<Page> weak = weakFromThis<Page>();
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("ipc_pir_switch"), {}, nullptr, JVAlertViewStyle::ActionSheet,
        { jv_localized("ipc_settings_status_off"), jv_localized("ipc_settings_status_low"),
            jv_localized("ipc_settings_status_mid"), jv_localized("ipc_settings_status_high") },
        jv_localized("cancel"), [weak](const std::shared_ptr<JVAlertView>&, long index) {
            auto self = weak.lock();
            // Index 0 is cancel; 1 to 4 are off, low, mid and high in the order of the titles
            // above, and pirValueForAnswer() turns that index into the DP's value. Reordering the
            // titles would write the wrong level.
            if (!self || index == 0)
                return;
            Page* page = self.get();
            page->writePoint(JVClassicPIRDP, Value(JVClassicSettingTexts::pirValueForAnswer(index)),
                [page](const Value& reported) {
                    // The row shows what the camera reported, not what was picked. If the write
                    // fails, m_pir keeps its old value.
                    page->m_pir = jv_string(reported).value_or("");
                    page->reloadData();
                },
                nullptr);
        });
}

void Page::changeMotionTracking(const Value&)
{
    std::weak_ptr<Page> weak = weakFromThis<Page>();
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("ipc_motion_tracking_settings"), {}, nullptr, JVAlertViewStyle::ActionSheet,
        { jv_localized("ipc_settings_status_on"), jv_localized("ipc_settings_status_off") }, jv_localized("ipc_confirm_cancel"),
        [weak](const std::shared_ptr<JVAlertView>&, long index) {
            // On is the first button and off the second: index 1 passes true, index 2 passes
            // false, and cancel at 0 passes neither test.
            auto self = weak.lock();
            if (self && (index == 1 || index == 2))
                self->enableMotionTracking(index == 1);
        });
}

void Page::enableMotionTracking(bool on)
{
    // Success and failure both read the camera's values again, so after a failed write the list
    // shows the setting the DP manager holds and not the one asked for.
    writePoint(JVClassicMotionTrackingDP, Value(on),
        [this](const Value&) { initData(); },
        [this](const NSError&) { initData(); });
}

void Page::confirm(const std::string& title, const std::string& message, std::function<void()> then)
{
    std::weak_ptr<Page> weak = weakFromThis<Page>();
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(title, message,
        nullptr, JVAlertViewStyle::Alert, { jv_localized("Confirm") }, jv_localized("cancel"),
        [weak, then](const std::shared_ptr<JVAlertView>&, long index) {
            // Index 1 is the only button besides cancel. The page is tested first because the
            // callers' callbacks use a bare this, which would dangle once the page is gone.
            if (weak.lock() && index == 1)
                then();
        });
}

void Page::popToRoot()
{
    if (auto nav = navigationController())
        nav->popToRootViewControllerAnimated(true);
}

// Shared by the two removals. The caller passes a function that starts the request with the two
// callbacks it is given; success returns to the root screen, since the device's pages have lost
// their subject, and failure shows the error and stays here.
void Page::leaveWhenDone(const std::function<void(std::function<void()>, std::function<void(const NSError&)>)>& call)
{
    showProgressView();
    std::weak_ptr<Page> weak = weakFromThis<Page>();
    call(
        [weak] {
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (auto self = weak.lock())
                self->popToRoot();
        },
        [weak](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (weak.lock())
                JXProgressUtils::showError(error);
        });
}

void Page::doRemoveDevice()
{
    // With no device object nothing starts, not even the progress view, so there is nothing to
    // hide afterwards.
    if (auto object = device())
        leaveWhenDone([object](auto done, auto failed) { object->remove(std::move(done), std::move(failed)); });
}

const std::shared_ptr<JVCameraShareService>& Page::deviceShare()
{
    // Made on first use and then kept by the page. The result is a reference to the member, valid
    // only as long as the page is.
    if (!m_deviceShare)
        m_deviceShare = std::make_shared<JVCameraShareService>();
    return m_deviceShare;
}

void Page::doRemoveSharedDevice()
{
    // Copies the pointer and the id, so the request doesn't read them from the page.
    auto share = deviceShare();
    std::string id = devId();
    leaveWhenDone([share, id](auto done, auto failed) { share->removeDeviceShare(id, std::move(done), std::move(failed)); });
}

void Page::doRestartDevice()
{
    // Leaves only when the restart write is reported. With no failure callback, a write that fails
    // keeps the user on this page.
    writePoint(JVClassicRestartDP, Value(true), [this](const Value&) { popToRoot(); }, nullptr);
}
