/*
 * Runs the main settings page of one camera and lays out its head cell. Each build gathers facts
 * from the device model, the settings delegate and the cloud answers cached in members, makes the
 * rows from them and binds actions by row key. The list is built first and the cloud parts are
 * requested after it; an answer that changes the list is stored in a member before a rebuild reads
 * it. Taps push a page, hand an operation to the delegate, open a picker or write a data point,
 * whose answer then updates the rows. Callbacks that need the page hold it weakly, since they can
 * outlive it.
 */
#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"

#include <algorithm>

#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/JarvoSmartCameraLocalizable.h"
#include "features/camera/settings/pages/JarvoSmartAdjustViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraDeviceActions.h"
#include "features/camera/settings/pages/JarvoSmartCameraOfflineReminder.h"
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraThirdPartyCell.h"
#include "features/camera/settings/pages/JarvoSmartCameraThirdPartySection.h"
#include "features/camera/settings/presets/JarvoSmartPresetPointListViewController.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiViewController.h"
#include "features/panel/JVPanelMediator.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/helpers/NSStringJVMeasure.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/alert/JVAlertView.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "features/panel/screens/JVPanelScreenSetters.h"

JV_REGISTER_CLASS(JarvoSmartCameraSettingViewController);
JV_REGISTER_CLASS(JarvoSmartCameraHeadCell);

void JarvoSmartCameraSettingViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_localized("setup"));
    registerCell<JarvoSmartCameraHeadCell>(JarvoSmartCameraSettingRows::kHeadCell);
    registerCell<JarvoSmartCameraThirdPartyCell>(JarvoSmartCameraThirdPartySection::kReuseIdentifier);
    // Without a device no delegate is set, and the page still builds its list from the default
    // facts.
    if (auto object = device())
        object->setDelegate(std::dynamic_pointer_cast<JarvoSmartDeviceDelegate>(shared_from_this()));
    // Comes before the cloud requests so that the page has rows at once; the answers rebuild the
    // list later.
    initDatas();
    // Captured weakly because the stored handler would otherwise keep the page alive after it is
    // closed.
    std::weak_ptr<JarvoSmartCameraSettingViewController> weak = weakFromThis<JarvoSmartCameraSettingViewController>();
    NSNotificationCenter::defaultCenter().addObserver(weakFromThis<JarvoSmartCameraSettingViewController>().lock(),
        kRoomChangedNotification, [weak](const NSNotification& n) {
            if (auto self = weak.lock())
                self->deviceRoomChanged(n.userInfo["devId"].stringValue());
        });
    loadCloudParts();
}

void JarvoSmartCameraSettingViewController::viewWillAppear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewWillAppear(animated);
    // These are the conditions under which otherSectionMode adds the firmware row, so no request
    // is made for a row that isn't there. The check runs at each appearance, also on the way back
    // from a sub-page, while the cloud parts are requested when the view loads.
    auto f = facts();
    if (f.moduleFramework && f.online && !f.shared)
        getFirmwareUpgradeInfo();
}

void JarvoSmartCameraSettingViewController::getFirmwareUpgradeInfo()
{
    m_actions.getFirmwareUpgradeInfo(*this);
}

void JarvoSmartCameraSettingViewController::deviceInfoUpdate(JarvoSmartDevice& changed)
{
    if (changed.devId() != devId())
        return;
    refreshHeadRow();
}

void JarvoSmartCameraSettingViewController::device_dpsUpdate(JarvoSmartDevice& changed, const Value& dps)
{
    // The contains test keeps a report about some other point from being read as a value for 105,
    // which would flip the hibernate switch without cause.
    if (changed.devId() != devId() || !dps.contains("105"))
        return;
    // The existing row is changed in place, so no rebuild is needed: storing the state and
    // reloading the table is enough.
    takeReportedSwitch("105", jv_bool(dps["105"]));
    if (tableView())
        tableView()->reloadData();
}

void JarvoSmartCameraSettingViewController::refreshHeadRow()
{
    JarvoSmartCameraDeviceActions::refreshHeadRow(*this, JarvoSmartCameraSettingRows::kHeadCell);
}

void JarvoSmartCameraSettingViewController::goAIFacePanel()
{
    // The page is created by class name, so the tap does nothing when the registry has no such
    // class.
    auto page = ClassRegistry::shared().createAs<UIViewController>(kFacePageClass);
    if (!page)
        return;
    // The face module takes its device as a panel screen does.
    if (auto devicePage = std::dynamic_pointer_cast<JarvoSmartCameraDeviceSettingPage>(page))
        devicePage->setDevId(devId());
    else if (auto panelScreen = std::dynamic_pointer_cast<JVPanelScreenSetters>(page))
        panelScreen->setDevId(devId());
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

// Takes a fresh snapshot on each call. With no device or no model the defaults stand, and since
// online is false among them, both the firmware check and the cloud loads stop on such a snapshot.
JarvoSmartCameraSettingFacts JarvoSmartCameraSettingViewController::facts()
{
    JarvoSmartCameraSettingFacts f;
    auto object = device();
    auto model = object ? object->deviceModel() : nullptr;
    if (!model)
        return f;
    f.online = model->isOnline();
    f.shared = model->isShare();
    f.moduleFramework = JVPanelMediator::sharedInstance().isJVModule();
    // Anything but a dictionary is replaced by an empty one, so the lookups by id in the row
    // builder have a dictionary to work on.
    f.dps = model->dps().isDictionary() ? model->dps() : Value(Value::Dictionary {});
    // A code counts just while its point is among the current data; a schema record alone doesn't
    // offer it. Example: with data for 105 and schema records for 105 and 162, the code of 105
    // goes in and that of 162 stays out.
    for (const auto& schema : model->schemaArray())
        if (f.dps.contains(schema.dpId))
            f.codes.insert(schema.code);
    // The settings read the camera's functions from its attribute bits.
    f.capability = model->attribute();
    f.nvrChannel = isNVRSubDeviceWithdevice(*model);
    f.couldChangeAudioMode = couldChangeAudioMode();
    f.delegateFeedback = JarvoSmartCameraDeviceActions::delegateAnswers(JarvoSmartCameraSettingOperation::Feedback);
    f.delegateShare = JarvoSmartCameraDeviceActions::delegateAnswers(JarvoSmartCameraSettingOperation::ShareDevice);
    f.delegateDesktop = JarvoSmartCameraDeviceActions::delegateAnswers(JarvoSmartCameraSettingOperation::AddToDesktop);
    // The offline flags and the partner section are read from members because they arrive from the
    // cloud; keeping them there lets them survive a rebuild.
    f.showOffline = m_showOffline;
    f.offlineEnabled = m_offlineEnabled;
    f.name = model->name();
    f.roomName = devicePosition();
    f.thirdPartySection = m_thirdPartySection;
    return f;
}

// Replaces the rows with new ones. Once the table is showing, use rebuild(), which also reloads
// it.
void JarvoSmartCameraSettingViewController::initDatas()
{
    auto f = facts();
    std::weak_ptr<JarvoSmartCameraSettingViewController> weak = weakFromThis<JarvoSmartCameraSettingViewController>();
    auto sections = JarvoSmartCameraSettingRows::build(f, [weak](const std::string& key) {
        auto self = weak.lock();
        return self ? self->actionFor(key) : JarvoSmartCameraSettingRowModel::Action();
    });
    // The head row's height is set here and not by the row builder, because it depends on the
    // screen width and on how the name and room texts wrap.
    for (auto& s : sections)
        for (auto& r : s->rowModels)
            if (r->reuseIdentifier() == JarvoSmartCameraSettingRows::kHeadCell)
                r->setRowHeight(headCellHeight(r->leftText().value_or(""), r->rightText().value_or("")));
    setDatas(std::move(sections));
}

bool JarvoSmartCameraSettingViewController::couldChangeAudioMode() const
{
    return JarvoSmartCameraDeviceActions::couldChangeAudioMode(devId());
}

std::string JarvoSmartCameraSettingViewController::devicePosition()
{
    return roomNameOf(device());
}

std::string JarvoSmartCameraSettingViewController::roomNameOf(const std::shared_ptr<JarvoSmartDevice>& object)
{
    auto model = object ? object->deviceModel() : nullptr;
    // An id below 1 is taken as no room. The empty name returned here makes headRightText leave
    // out the room text altogether.
    if (!model || model->roomId() < 1)
        return {};
    auto room = JarvoSmartRoom::roomWithRoomId(model->roomId(), model->homeId());
    auto record = room ? room->roomModel() : nullptr;
    return record ? record->name() : std::string();
}

double JarvoSmartCameraSettingViewController::headCellHeight(const std::string& name, const std::string& position)
{
    // 140 is the 76 at the left plus the 64 at the right that the head cell's layoutSubviews keeps
    // free. Width and fonts must match the cell's, or the text wraps differently there and is cut
    // off or leaves a gap.
    double width = JV_ScreenWidth() - 140;
    // 14 above the name, 4 between the texts and 12 below. Example: a name 24 high and a room text
    // 20 high give 74, which is raised to 81; a name of 48 gives 98 and stays.
    double height = jv_boundingHeightWithFont(name, UIFont::boldSystemFontOfSize(20), width)
        + jv_boundingHeightWithFont(position, UIFont::systemFontOfSize(16), width) + 14 + 4 + 12;
    return std::max(height, 81.0);
}

bool JarvoSmartCameraSettingViewController::isNVRSubDeviceWithdevice(const JarvoSmartDeviceModel& model)
{
    if (model.parentId().empty())
        return false;
    // The parent has to be found and have a model before its category can be read; a parent that
    // can't be looked up makes this an ordinary camera.
    auto parent = JarvoSmartDevice::deviceWithDeviceId(model.parentId());
    auto parentModel = parent ? parent->deviceModel() : nullptr;
    return parentModel && parentModel->category() == "nvr";
}

// Picks an action in three steps: operations that need no row, actions that take the row, then the
// fallback that opens the page class named in extData. A new row with a page class needs no entry
// here; one with neither an entry nor a page class does nothing when tapped.
JarvoSmartCameraSettingRowModel::Action JarvoSmartCameraSettingViewController::actionFor(const std::string& key)
{
    using Page = JarvoSmartCameraSettingViewController;
    auto self = weakFromThis<Page>().lock();
    using Row = JarvoSmartCameraSettingRowModel;
    // The tables hold member pointers and no page, so one static copy serves all instances. The
    // keys must equal those of the row builder: a misspelt one isn't reported, it just drops to
    // the fallback.
    static const std::map<std::string, void (Page::*)()> kOperations {
        { "jv_scene_and_automation", &Page::gotoScenePanel },
        { "ipc_settings_page_value_added_services", &Page::goAddedServicePanel },
        { "help_and_feedback", &Page::goFeedbackPanel }, { "menu_title_share", &Page::shareDeviceAction },
        { "speech_add_to_desktop", &Page::addToDesktopAction }, { "firmware_info", &Page::checkOTA },
        { "ipc_settings_device_wf_title", &Page::wifiSwitchPanel }, { "ipc_restart_device", &Page::restartDevice },
        { "jv_share_delete", &Page::removeShareAction }, { "cancel_connect", &Page::removeDeviceAction },
        { "ipc_ai_fr", &Page::goAIFacePanel } };
    // Looked up before the page class is considered, so the Wi-Fi row goes to wifiSwitchPanel
    // although its extData names a page too. The preset row is handled the same way by the second
    // table.
    if (auto operation = kOperations.find(key); operation != kOperations.end())
        return Row::weakAction(self, operation->second);
    static const std::map<std::string, void (Page::*)(Row&)> kRowActions {
        { "ipc_basic_night_vision", &Page::nightvisionAction }, { "ipc_pir_switch", &Page::pirSettingAction },
        { "ipc_settings_camera_mode", &Page::cameraWorkModeAction }, { "ipc_settings_video_layout", &Page::videoLayoutAction },
        { "ipc_settings_display_adjust_title", &Page::displayAdjustAction },
        { "ipc_settings_siren_adjust_title", &Page::sirenAdjustAction },
        { "ipc_settings_preset_point_manage", &Page::presetPointAction },
        { "ipc_basic_hibernate", &Page::privateModeAction }, { "jv_activator_off_line_warn", &Page::offlineNotiSwitch } };
    if (auto action = kRowActions.find(key); action != kRowActions.end())
        return Row::weakAction(self, action->second);
    // Outside the module framework the delegate shows the camera's information. Inside it the head
    // row falls through and opens the page class it carries.
    if (key == JarvoSmartCameraSettingRows::kHeadCell && !JVPanelMediator::sharedInstance().isJVModule())
        return Row::weakAction(self, &Page::pushCustomCameraInfoPanel);
    return Row::weakAction(self, &Page::pushSettingPanel);
}

void JarvoSmartCameraSettingViewController::pushCustomCameraInfoPanel(JarvoSmartCameraSettingRowModel&)
{
    forward(JarvoSmartCameraSettingOperation::CameraInfo);
}

void JarvoSmartCameraSettingViewController::gotoScenePanel() { forward(JarvoSmartCameraSettingOperation::SmartScene); }

void JarvoSmartCameraSettingViewController::goAddedServicePanel()
{
    forward(JarvoSmartCameraSettingOperation::ValueAddedService);
}

void JarvoSmartCameraSettingViewController::goFeedbackPanel() { forward(JarvoSmartCameraSettingOperation::Feedback); }

void JarvoSmartCameraSettingViewController::shareDeviceAction() { forward(JarvoSmartCameraSettingOperation::ShareDevice); }

void JarvoSmartCameraSettingViewController::addToDesktopAction() { forward(JarvoSmartCameraSettingOperation::AddToDesktop); }

void JarvoSmartCameraSettingViewController::checkOTA() { forward(JarvoSmartCameraSettingOperation::CheckOTA); }

void JarvoSmartCameraSettingViewController::wifiSwitchPanel()
{
    auto page = std::make_shared<JarvoSmartCameraSwitchWifiViewController>();
    page->setDevId(devId());
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

void JarvoSmartCameraSettingViewController::presetPointAction(JarvoSmartCameraSettingRowModel&)
{
    auto page = std::make_shared<JarvoSmartPresetPointListViewController>();
    page->setDevId(devId());
    // The preset page works on this page's data point manager instead of one of its own making.
    page->setDpManager(dpManager());
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

void JarvoSmartCameraSettingViewController::pushAdjustPage(unsigned type, const char* titleKey)
{
    // Tested before the page is made, so nothing is created when there is nowhere to push it.
    auto nav = navigationController();
    if (!nav)
        return;
    auto adjust = std::make_shared<JarvoSmartAdjustViewController>();
    adjust->setDevId(devId());
    adjust->setDpManager(dpManager());
    adjust->setType(type);
    adjust->setNavTitle(jv_localized(titleKey));
    nav->pushViewController(adjust, true);
}

void JarvoSmartCameraSettingViewController::displayAdjustAction(JarvoSmartCameraSettingRowModel&)
{
    pushAdjustPage(JarvoSmartAdjustViewController::kDisplay, "ipc_settings_display_adjust_title");
}

void JarvoSmartCameraSettingViewController::sirenAdjustAction(JarvoSmartCameraSettingRowModel&)
{
    pushAdjustPage(JarvoSmartAdjustViewController::kSiren, "ipc_settings_siren_adjust_title");
}

void JarvoSmartCameraSettingViewController::forward(JarvoSmartCameraSettingOperation op)
{
    JarvoSmartCameraDeviceActions::forward(*this, op);
}

void JarvoSmartCameraSettingViewController::pushSettingPanel(JarvoSmartCameraSettingRowModel& row)
{
    // The fallback action also reaches rows that name no page; they end here.
    std::string className = row.extData()["page"].stringValue();
    if (className.empty())
        return;
    auto page = ClassRegistry::shared().createAs<UIViewController>(className);
    if (!page)
        return;
    // Device id, manager and audio flag are handed over before the push, because the new page may
    // need them as soon as its view loads. A page of another type is pushed without them.
    if (auto settingPage = std::dynamic_pointer_cast<JarvoSmartCameraBaseSettingViewController>(page)) {
        settingPage->setDevId(devId());
        settingPage->setDpManager(dpManager());
        settingPage->setCouldChangeAudioMode(couldChangeAudioMode());
    }
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

std::string JarvoSmartCameraSettingViewController::nightModeString(const std::string& value)
{
    return JarvoSmartCameraLocalizable::textForNightVision(value);
}

void JarvoSmartCameraSettingViewController::nightvisionAction(JarvoSmartCameraSettingRowModel& row)
{
    // Auto, on, off, whatever the schema lists.
    openPicker(row, "108", { "0", "2", "1" }, &JarvoSmartCameraSettingViewController::nightModeString, false);
}

void JarvoSmartCameraSettingViewController::pirSettingAction(JarvoSmartCameraSettingRowModel& row)
{
    // The choices are the schema's range in the schema's order; without a record for the point the
    // picker opens with no options.
    openPicker(row, "152", rangeForEnumDp("152"), JarvoSmartCameraLocalizable::textForPirMode, false);
}

void JarvoSmartCameraSettingViewController::cameraWorkModeAction(JarvoSmartCameraSettingRowModel& row)
{
    openPicker(row, "189", rangeForEnumDp("189"), JarvoSmartCameraLocalizable::textForCameraWorkMode, false);
}

void JarvoSmartCameraSettingViewController::videoLayoutAction(JarvoSmartCameraSettingRowModel& row)
{
    // A busy camera keeps its layout: only its report says the change was taken.
    openPicker(row, "196", rangeForEnumDp("196"), JarvoSmartCameraLocalizable::textForVideoLayoutMode, true);
}

void JarvoSmartCameraSettingViewController::privateModeAction(JarvoSmartCameraSettingRowModel& row)
{
    // The action gets the row as its base type. The cast recovers the switch, and shared ownership
    // is needed so that the callbacks can watch the row weakly.
    auto toggle = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row.shared_from_this());
    if (!toggle)
        return;
    std::weak_ptr<JarvoSmartCameraSettingViewController> weak = weakFromThis<JarvoSmartCameraSettingViewController>();
    std::weak_ptr<JarvoSmartCameraSwitchRowModel> weakRow = toggle;
    // The opposite of what the camera last said, not of what the row shows.
    Value reported = dpManager()->valueForDP("105");
    // The row's own state is used while nothing has been reported. Example: the row shows on, but
    // the last report was off; on is false here, so true is sent.
    bool on = reported.isNull() ? toggle->switchOn : jv_bool(reported);
    jv_showProgressView();
    // The row isn't touched before an answer comes, so a failure needs no undo, just a reload.
    dpManager()->setValue_forDP(!on, "105",
        [weak, weakRow](const Value& reported) {
            auto self = weak.lock();
            if (self)
                self->jv_hideProgressView();
            // An answer can come after a newer report (another phone, a
            // second flip): the row shows what the camera said last.
            Value latest = self ? self->dpManager()->valueForDP("105") : Value();
            // The manager's value wins over the answer. Example: the answer says off, but by now
            // the manager holds on, so the row shows on. With the page gone there is no manager to
            // ask and the answer itself is used.
            bool on = jv_bool(latest.isNull() ? reported : latest);
            if (auto r = weakRow.lock())
                r->switchOn = on;
            // The list may have been rebuilt while the camera answered:
            // its row of the point takes the report too.
            if (self)
                self->takeReportedSwitch("105", on);
            if (self && self->tableView())
                self->tableView()->reloadData();
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->showFailureAndReload(error);
        });
}

void JarvoSmartCameraSettingViewController::offlineNotiSwitch(JarvoSmartCameraSettingRowModel& row)
{
    auto toggle = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row.shared_from_this());
    // The reminder object is made when the cloud parts load; without it there is nothing to send
    // the change to.
    if (!toggle || !m_offline)
        return;
    // Here the row's state decides what is sent, unlike the hibernate switch, which asks the data
    // point manager for the last report.
    bool enable = !toggle->switchOn;
    std::weak_ptr<JarvoSmartCameraSettingViewController> weak = weakFromThis<JarvoSmartCameraSettingViewController>();
    std::weak_ptr<JarvoSmartCameraSwitchRowModel> weakRow = toggle;
    jv_showProgressView();
    m_offline->setEnabled(enable,
        [weak, weakRow, enable](const std::optional<std::string>& text) {
            auto self = weak.lock();
            if (auto r = weakRow.lock())
                r->switchOn = enable;
            if (!self)
                return;
            self->jv_hideProgressView();
            // Stored in the page as well as in the row: the next rebuild makes a new row from this
            // member and would otherwise show the old state.
            self->m_offlineEnabled = enable;
            // Switched on, the cloud's reminder text is said in an alert
            // the user closes; a missing text leaves it without a message.
            if (enable)
                JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler("",
                    text.value_or(""), nullptr, JVAlertViewStyle::Alert, {}, jv_localized("cancel_tip"), nullptr);
            if (self->tableView())
                self->tableView()->reloadData();
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            // Domain and code are compared together, since a code has a meaning just within its
            // domain. The row still holds the old state, so the reload below puts the switch back
            // without a message.
            if (error.domain() == JarvoSmartCameraOfflineReminder::kErrorDomain
                && error.code() == JarvoSmartCameraOfflineReminder::kErrorNoReminderText) {
                // Nothing was switched and nothing went wrong the user could act on.
                self->jv_hideProgressView();
                if (self->tableView())
                    self->tableView()->reloadData();
                return;
            }
            self->showFailureAndReload(error);
        });
}

void JarvoSmartCameraSettingViewController::restartDevice()
{
    std::weak_ptr<JarvoSmartCameraSettingViewController> weak = weakFromThis<JarvoSmartCameraSettingViewController>();
    // Nothing is sent yet: the restart runs from the confirmation's callback, and by then the page
    // may be gone.
    JarvoSmartCameraDeviceActions::confirmRestart([weak] {
        if (auto self = weak.lock())
            self->doRestartDevice();
    });
}

void JarvoSmartCameraSettingViewController::doRestartDevice()
{
    // The shared restart routine supplies the two callbacks and this lambda supplies the write. It
    // captures the manager and not the page, so the write doesn't depend on the page staying open.
    JarvoSmartCameraDeviceActions::restart(*this, [dp = dpManager()](auto answer, auto failure) {
        dp->setValue_forDP(true, "162", std::move(answer), std::move(failure));
    });
}

void JarvoSmartCameraSettingViewController::removeShareAction()
{
    m_actions.removeShare(*this);
}

void JarvoSmartCameraSettingViewController::removeDeviceAction()
{
    m_actions.removeDevice(*this);
}

// The first matching record wins. No device, no model, no record and an empty range all come out
// as an empty list, so a caller can't tell them apart.
std::vector<std::string> JarvoSmartCameraSettingViewController::rangeForEnumDp(const std::string& dp)
{
    auto object = device();
    auto model = object ? object->deviceModel() : nullptr;
    if (!model)
        return {};
    for (const auto& schema : model->schemaArray())
        if (schema.dpId == dp)
            return schema.property.range;
    return {};
}

// Keeps values and options in step: index i is the same choice in both, which is how a picked
// index becomes a value again. Example: with values "0", "2", "1" and a current value of "2",
// index 1 is preselected, and picking index 2 sends "1".
void JarvoSmartCameraSettingViewController::openPicker(JarvoSmartCameraSettingRowModel& row, const std::string& dp,
    std::vector<std::string> values, std::function<std::string(const std::string&)> text, bool confirmByReport)
{
    std::vector<std::string> options;
    for (const auto& v : values)
        options.push_back(text(v));
    std::string current = jv_string(dpManager()->valueForDP(dp)).value_or("");
    // Stays empty when the current value isn't among the choices; then nothing is preselected, and
    // the comparison in the callback holds for no index, so whatever is picked is sent.
    std::optional<std::size_t> currentIndex;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == current)
            currentIndex = i;
    auto picker = std::make_shared<JarvoSmartSelectorViewController>();
    picker->setDevId(devId());
    picker->setNavTitle(row.leftText().value_or(""));
    picker->setOptionArray(options);
    picker->setSelectedIndex(currentIndex);
    std::weak_ptr<JarvoSmartCameraSettingViewController> weak = weakFromThis<JarvoSmartCameraSettingViewController>();
    std::weak_ptr<JarvoSmartCameraSettingRowModel> weakRow = row.shared_from_this();
    // Values, text function and point id are captured by copy, because this method has long
    // returned when the user picks.
    picker->setCompleteBlock([weak, weakRow, values, text, dp, currentIndex, confirmByReport](
                              JarvoSmartSelectorViewController& selector, std::size_t index) {
        auto self = weak.lock();
        // Picking the current choice again sends nothing, and the upper bound protects the access
        // to values just below.
        if (!self || index == currentIndex || index >= values.size())
            return;
        std::string value = values[index];
        // Weak, because the user can leave the selector while the camera is still answering.
        std::weak_ptr<JarvoSmartSelectorViewController> weakSelector = selector.weakFromThis<JarvoSmartSelectorViewController>();
        selector.jv_showProgressView();
        self->dpManager()->setValue_forDP(value, dp,
            [weak, weakRow, weakSelector, value, text, confirmByReport](const Value& reported) {
                auto s = weakSelector.lock();
                if (s)
                    s->jv_hideProgressView();
                // Applies to pickers opened with confirmByReport, where an answer isn't yet proof
                // of the change. Example: "2" was sent and "1" is reported, so the alert appears,
                // the row keeps its text and the selector stays open. A report that gives no
                // string counts as a mismatch too.
                if (confirmByReport && jv_string(reported).value_or("") != value) {
                    // The camera kept another layout: it was busy.
                    JVAlertView::showSimpleAlertViewWithTitle(jv_localized("ipc_errmsg_op_failed"),
                        jv_localized("ipc_errmsg_dev_busy"), JVAlertViewStyle::Alert, jv_localized("Confirm"));
                    return;
                }
                // Row, page and selector are checked one by one, since each can be gone without
                // the others: a rebuild replaces rows while the page lives on.
                if (auto r = weakRow.lock())
                    r->setRightText(text(value));
                auto page = weak.lock();
                if (page && page->tableView())
                    page->tableView()->reloadData();
                // A selector that has already been left has no navigation controller, so a late
                // answer doesn't pop the page beneath it.
                if (s && s->navigationController())
                    s->navigationController()->popViewControllerAnimated(true);
            },
            [weakSelector](const NSError& error) {
                // The toast takes the spinner's place: the page stays to pick again.
                if (auto s = weakSelector.lock())
                    s->jv_showToast(error.localizedDescription());
            });
    });
    if (auto nav = navigationController())
        nav->pushViewController(picker, true);
}

// Searches the current list by point id, so it reaches the row now in the table even if a rebuild
// has replaced the one that was tapped. It just stores the state; reloading is up to the caller.
void JarvoSmartCameraSettingViewController::takeReportedSwitch(const std::string& dp, bool on)
{
    for (const auto& section : datas())
        for (const auto& row : section->rowModels)
            if (auto toggle = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row); toggle && toggle->dpName == dp)
                toggle->switchOn = on;
}

// Puts new row objects in place of the old ones, so a callback that watches an old row weakly may
// find it gone, and state set on a row alone is lost unless the facts hold it too.
void JarvoSmartCameraSettingViewController::rebuild()
{
    initDatas();
    if (tableView())
        tableView()->reloadData();
}

void JarvoSmartCameraSettingViewController::showFailureAndReload(const NSError& error)
{
    // The row still holds its old state: reloading puts the switch back.
    jv_showToast(error.localizedDescription());
    if (tableView())
        tableView()->reloadData();
}

void JarvoSmartCameraSettingViewController::loadCloudParts()
{
    auto f = facts();
    // Judged once, as the view loads. For an offline or shared camera neither request is made, so
    // the offline row and the partner section stay out of the list.
    if (!f.online || f.shared)
        return;
    getOfflineSupportStatus();
    if (f.moduleFramework)
        getThirdPartyInfo();
}

std::function<void(const NSError&)> JarvoSmartCameraSettingViewController::warnOnPage()
{
    std::weak_ptr<JarvoSmartCameraSettingViewController> weak = weakFromThis<JarvoSmartCameraSettingViewController>();
    return [weak](const NSError& error) {
        // On the page, not the window: a load that fails as the page opens
        // must not hold the way back for the toast's two seconds.
        if (auto self = weak.lock())
            JXProgressUtils::showWarning(error.localizedDescription(), self->view(), nullptr);
    };
}

void JarvoSmartCameraSettingViewController::getOfflineSupportStatus()
{
    std::weak_ptr<JarvoSmartCameraSettingViewController> weak = weakFromThis<JarvoSmartCameraSettingViewController>();
    // Kept in a member because offlineNotiSwitch later uses the same object to switch the
    // reminder.
    m_offline = JarvoSmartCameraOfflineReminder::make(devId());
    m_offline->loadSupport(
        [weak](bool shown, bool enabled) {
            auto self = weak.lock();
            if (!self)
                return;
            // Both flags are set before the rebuild, which reads them through facts().
            self->m_showOffline = shown;
            self->m_offlineEnabled = enabled;
            self->rebuild();
        },
        warnOnPage());
}

void JarvoSmartCameraSettingViewController::getThirdPartyInfo()
{
    auto config = JVCustomConfig::sharedInstance();
    std::string appKey = config && config->jvAppKey() ? *config->jvAppKey() : "";
    // Without the app's key no service can be listed for it.
    if (appKey.empty())
        return;
    std::weak_ptr<JarvoSmartCameraSettingViewController> weak = weakFromThis<JarvoSmartCameraSettingViewController>();
    JarvoSmartCameraThirdPartySection::fetch(JV_MainBundleVersion(), appKey,
        [weak](const Value& result) {
            auto self = weak.lock();
            if (!self)
                return;
            // The model is read when the answer arrives and not when the request is sent, so the
            // services are filtered by the current attribute bits; without a model they are
            // filtered as if no bit were set.
            auto object = self->device();
            auto model = object ? object->deviceModel() : nullptr;
            Value kept = JarvoSmartCameraThirdPartySection::retainedServices(result, model ? model->attribute() : 0,
                JarvoSmartCameraSettingPanelConfig::sharedConfig()->theme());
            auto section = JarvoSmartCameraThirdPartySection::section(kept);
            // With no section to show the list is left as it stands, so no needless rebuild
            // happens and a section stored earlier stays.
            if (!section)
                return;
            self->m_thirdPartySection = section;
            self->rebuild();
        },
        [weak](const NSError& error) {
            // The settings' own warning toast, with its picture.
            if (auto self = weak.lock())
                self->jv_showWarning(error.localizedDescription());
        });
}

void JarvoSmartCameraSettingViewController::deviceRoomChanged(const std::string& changedId)
{
    // The notification names the device whose room changed, which may be another one than this
    // page shows.
    if (changedId != devId())
        return;
    refreshHeadRow();
}

void JarvoSmartCameraSettingViewController::configCell(UITableViewCell& cell, const RowPtr& row)
{
    m_actions.configCell(*this, cell, row, JarvoSmartCameraSettingRows::kBadgeCell);
}

// Takes the identifier the page registers this cell under, so a cell made without arguments fits
// the head row.
JarvoSmartCameraHeadCell::JarvoSmartCameraHeadCell()
    : JarvoSmartCameraHeadCell(UITableViewCellStyle::Default, JarvoSmartCameraSettingRows::kHeadCell)
{
}

JarvoSmartCameraHeadCell::JarvoSmartCameraHeadCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    setupUI();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(JarvoSmartCameraSettingPanelConfig::sharedConfig()->contentColor());
}

void JarvoSmartCameraHeadCell::setupUI()
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    m_icon = std::make_shared<UIImageView>();
    m_name = std::make_shared<UILabel>();
    m_name->setFont(UIFont::boldSystemFontOfSize(20));
    m_name->setTextColor(config->textColor());
    // Zero lifts the line limit, as the row's height is worked out for text that wraps fully; the
    // same goes for the room label below.
    m_name->setNumberOfLines(0);
    m_position = std::make_shared<UILabel>();
    m_position->setFont(UIFont::systemFontOfSize(16));
    m_position->setTextColor(config->textColor());
    m_position->setNumberOfLines(0);
    m_edit = std::make_shared<UIImageView>(ipc_setting_imageNamed("ipc_cell_edit_tag"));
    // Hidden but still measured: layoutSubviews takes the arrow's vertical position from this
    // image's height.
    m_edit->setHidden(true);
    m_arrow = std::make_shared<UIImageView>(ipc_setting_imageNamed("ipc_cell_arrow"));
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_icon, m_name, m_position, m_edit, m_arrow })
        contentView()->addSubview(v);
}

void JarvoSmartCameraHeadCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    m_icon->setFrame(CGRect { 16, 16, 48, 48 });
    // 16 + 48 + 12 at the left and 64 at the right: the page's height rule counts on it.
    double x = 16 + 48 + 12;
    // Keeps the width from going negative while the cell is still narrow: bounds 100 wide would
    // give 100 - 76 - 64 = -40, which becomes 0.
    double width = std::max(0.0, b.size.width - x - 64);
    // Measured with the label's own font, which has to stay the one headCellHeight uses for the
    // name, or the row height no longer fits; the room text depends on the same match.
    double nameHeight = jv_boundingHeightWithFont(m_name->text(), m_name->font(), width);
    double positionHeight = jv_boundingHeightWithFont(m_position->text(), m_position->font(), width);
    m_name->setFrame(CGRect { x, 14, width, nameHeight });
    m_position->setFrame(CGRect { x, 14 + nameHeight + 4, width, positionHeight });
    CGSize edit = m_edit->sizeThatFits(b.size);
    m_edit->setFrame(CGRect { b.size.width - 33 - edit.width, 33, edit.width, edit.height });
    CGSize arrow = m_arrow->sizeThatFits(b.size);
    // The arrow is centred on the edit image's middle. Example: an edit image 20 high gives 33 +
    // 10 = 43, so an arrow 14 high starts at 36.
    double middle = 33 + edit.height / 2;
    m_arrow->setFrame(CGRect { b.size.width - 16 - arrow.width, middle - arrow.height / 2, arrow.width, arrow.height });
}
