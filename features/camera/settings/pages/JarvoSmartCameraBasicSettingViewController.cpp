/*
 * Builds the camera's basic settings list from the points the camera supports and handles the taps
 * on its rows. initData reads the current values once and gives each row a weak action back to
 * this page. Switches are written in place, flip and anti-flicker open an option picker, talk mode
 * opens its own selector, and battery lock and calibration send a plain true. Callbacks hold page
 * and row weakly, because an answer can arrive after either is gone. The device id and manager
 * must be set before the view loads.
 */
#include "features/camera/settings/pages/JarvoSmartCameraBasicSettingViewController.h"

#include <map>

#include "features/camera/settings/JarvoSmartCameraLocalizable.h"
#include "features/camera/settings/pages/JarvoSmartCameraDPArrowRow.h"
#include "features/camera/settings/pages/JarvoSmartCameraOptionPicker.h"
#include "features/camera/settings/pages/JarvoSmartCameraPageWrite.h"
#include "features/camera/settings/pages/JarvoSmartCameraSchemaLookup.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPVocabulary.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JarvoSmartCameraBasicSettingViewController);

namespace {
using BasicPage = JarvoSmartCameraBasicSettingViewController;
using BasicRow = JarvoSmartCameraSettingRowModel;
constexpr const char* kAntiFlicker = JarvoSmartCameraAntiFlickerDPName;
constexpr const char* kBatteryLock = JarvoSmartCameraWirelessBatteryLockDPName;
constexpr const char* kCalibration = JarvoSmartCameraBasicCalibrationDPName;

// Maps point ids to localization keys, not finished texts; titleForDP translates at each lookup.
// The map is built on the first call and shared afterwards.
const std::map<std::string, const char*>& switchTitles()
{
    static const std::map<std::string, const char*> titles { { "101", "ipc_basic_status_indicator" },
        { "103", "ipc_basic_picture_flip" }, { "104", "ipc_basic_osd_watermark" }, { "180", "ipc_basic_shimmer_settings" },
        { "107", "ipc_basic_wdr" } };
    return titles;
}
} // namespace

std::string BasicPage::jv_naviTitle() const { return jv_localized("ipc_basic_feature_list"); }

void BasicPage::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_naviTitle());
    initData();
    tableView()->reloadData();
}

// Gives no title for an id outside the map. The ids that initData passes are all in it.
std::optional<std::string> BasicPage::titleForDP(const std::string& dp)
{
    auto it = switchTitles().find(dp);
    if (it == switchTitles().end())
        return std::nullopt;
    return jv_localized(it->second);
}

// The service counts modes from 1: 2 is two-way, and the page reads any other value as one-way.
bool BasicPage::isTwoWayTalk() { return JarvoSmartCameraService::sharedService().audioModeForCamera(devId()) == 2; }

std::string BasicPage::getTalkModeString()
{
    return jv_localized(isTwoWayTalk() ? "ipc_basic_talkmode_two" : "ipc_basic_talkmode_one");
}

// Used by both the shared-device list and the full one, so the row's text and action stay the same
// in each.
BasicRow::RowPtr BasicPage::talkRow()
{
    auto row = BasicRow::arrowModelWithLeftText_rightText(jv_localized("ipc_basic_talkmode"), getTalkModeString());
    row->setAction(BasicRow::weakAction(weakFromThis<BasicPage>().lock(), &BasicPage::talkModeAction));
    return row;
}

void BasicPage::initData()
{
    auto self = weakFromThis<BasicPage>().lock();
    auto object = device();
    auto model = object ? object->deviceModel() : nullptr;
    // A shared device gets the talk row alone, whatever m_couldChangeAudioMode says, and the
    // method returns before the manager is used.
    if (model && model->isShare()) {
        setDatas({ JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, { talkRow() }) });
        return;
    }
    auto dp = dpManager();
    std::vector<RowPtr> rows;
    // The flip setting is looked up by code here, while the switch rows below go by id.
    if (dp->isSupportDPCode(kFlipCode)) {
        auto flip = BasicRow::arrowModelWithLeftText_rightText(jv_localized("ipc_basic_picture_flip"),
            JarvoSmartCameraLocalizable::textForCameraFlipMode(jv_string(dp->valueForDPCode(kFlipCode)).value_or("")));
        flip->setAction(BasicRow::weakAction(self, &BasicPage::flipModeSettingAction));
        rows.push_back(flip);
    }
    // This list sets the order on screen. Walking the map instead would sort the ids as text and
    // move 180 behind 107.
    for (const char* id : { "101", "103", "104", "180", "107" }) {
        if (!dp->isSupportDP(id))
            continue;
        auto row = JarvoSmartCameraSwitchRowModel::switchModelWithLeftText_switchOn(titleForDP(id), jv_bool(dp->valueForDP(id)));
        // switchRowAction finds its point through this name and ignores a row without one.
        row->dpName = id;
        row->setAction(BasicRow::weakAction(self, &BasicPage::switchRowAction));
        rows.push_back(row);
    }
    // Unlike the other rows here, this one depends on a flag of the page, not on a supported
    // point.
    if (m_couldChangeAudioMode)
        rows.push_back(talkRow());
    if (dp->isSupportDP(kAntiFlicker)) {
        auto row = JarvoSmartCameraDPArrowRow(jv_localized("ipc_settings_anti_flicker"),
            JarvoSmartCameraLocalizable::textForAntiFlickerMode(jv_string(dp->valueForDP(kAntiFlicker)).value_or("")), kAntiFlicker);
        row->setAction(BasicRow::weakAction(self, &BasicPage::antiFlickerAction));
        rows.push_back(row);
    }
    if (dp->isSupportDP(kBatteryLock)) {
        auto row = BasicRow::arrowModelWithLeftText_rightText(jv_localized("ipc_basic_batterylock"), std::nullopt);
        row->setAction(BasicRow::weakAction(self, &BasicPage::batteryUnlockAction));
        rows.push_back(row);
    }
    if (dp->isSupportDP(kCalibration)) {
        auto row = BasicRow::arrowModelWithLeftText_rightText(jv_localized("ipc_basic_calibration"), std::nullopt);
        row->setAction(BasicRow::weakAction(self, &BasicPage::calibrationAction));
        rows.push_back(row);
    }
    // With no supported point, setDatas is not called at all.
    if (!rows.empty())
        setDatas({ JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, rows) });
}

// Sends the opposite of the value the manager holds, not of the row's switchOn, so the write
// starts from the last known camera state. The row changes only when the camera reports.
void BasicPage::switchRowAction(JarvoSmartCameraSettingRowModel& row)
{
    auto toggle = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row.shared_from_this());
    if (!toggle || toggle->dpName.empty())
        return;
    std::weak_ptr<JarvoSmartCameraSwitchRowModel> weakRow = toggle;
    std::weak_ptr<BasicPage> weak = weakFromThis<BasicPage>();
    dpManager()->setValue_forDP(Value(!jv_bool(dpManager()->valueForDP(toggle->dpName))), toggle->dpName,
        [weak, weakRow](const Value& reported) {
            // Takes the reported value rather than the requested one, then reloads so the table
            // draws it.
            if (auto r = weakRow.lock())
                r->switchOn = jv_bool(reported);
            if (auto self = weak.lock())
                self->tableView()->reloadData();
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->jv_showToast(error.localizedDescription());
            // This page has not touched switchOn, so the reload draws the row with its old state
            // again.
            self->tableView()->reloadData();
        });
}

void BasicPage::flipModeSettingAction(JarvoSmartCameraSettingRowModel& row)
{
    auto object = device();
    // Without a device or a schema for the code the range is empty, and the picker is opened with
    // no options.
    auto range = JarvoSmartCameraSchemaLookup::rangeForEnumDpCode(object ? object->deviceModel() : nullptr, kFlipCode)
                     .value_or(std::vector<std::string> {});
    std::weak_ptr<JarvoSmartCameraSettingRowModel> weakRow = row.shared_from_this();
    // Raw values and display texts come from the same range, so an option and its text share a
    // position.
    JarvoSmartCameraOptionPicker::push<BasicPage>(*this,
        { jv_localized("ipc_basic_picture_flip"), range, JarvoSmartCameraLocalizable::textsForCameraFlipModeArray(range),
            kFlipCode, true, true },
        [weakRow](BasicPage&, const Value& reported) {
            // Only the row's text is kept up to date here; the reported raw value is turned into
            // display text first.
            if (auto r = weakRow.lock())
                r->setRightText(JarvoSmartCameraLocalizable::textForCameraFlipMode(jv_string(reported).value_or("")));
        });
}

void BasicPage::antiFlickerAction(JarvoSmartCameraSettingRowModel& row)
{
    auto object = device();
    // As with the flip mode, but looked up by point name instead of code.
    auto range = JarvoSmartCameraSchemaLookup::rangeForEnumDpName(object ? object->deviceModel() : nullptr, kAntiFlicker)
                     .value_or(std::vector<std::string> {});
    std::weak_ptr<JarvoSmartCameraSettingRowModel> weakRow = row.shared_from_this();
    JarvoSmartCameraOptionPicker::push<BasicPage>(*this,
        { jv_localized("ipc_settings_anti_flicker"), range, JarvoSmartCameraLocalizable::textsForAntiFlickerRange(range),
            kAntiFlicker },
        [weakRow](BasicPage&, const Value& reported) {
            if (auto r = weakRow.lock())
                r->setRightText(JarvoSmartCameraLocalizable::textForAntiFlickerMode(jv_string(reported).value_or("")));
        });
}

void BasicPage::talkModeAction(JarvoSmartCameraSettingRowModel& row)
{
    auto picker = std::make_shared<JarvoSmartTalkModeSelectorViewController>();
    picker->setDevId(devId());
    picker->setNavTitle(jv_localized("ipc_basic_talkmode"));
    // The order carries meaning: index 0 is one-way and index 1 two-way. The tips, the preselected
    // index and the mode sent on completion all depend on it.
    picker->setOptionArray({ jv_localized("ipc_basic_talkmode_one"), jv_localized("ipc_basic_talkmode_two") });
    picker->setRowModelMapBlock([](JarvoSmartCameraSettingRowModel& option, std::size_t index) {
        option.setRightText(jv_localized(index == 0 ? "ipc_basic_talkmode_one_tips" : "ipc_basic_talkmode_two_tips"));
    });
    picker->setSelectedIndex(isTwoWayTalk() ? 1 : 0);
    std::weak_ptr<BasicPage> weak = weakFromThis<BasicPage>();
    std::weak_ptr<JarvoSmartCameraSettingRowModel> weakRow = row.shared_from_this();
    // If this page is gone, the choice is dropped and no mode is set.
    picker->setCompleteBlock([weak, weakRow](JarvoSmartSelectorViewController& selector, std::size_t index) {
        auto self = weak.lock();
        if (!self)
            return;
        // Turns the list index into the service's mode: 0 becomes 1, 1 becomes 2. It has to come
        // before getTalkModeString below, which reads the mode back from the service.
        JarvoSmartCameraService::sharedService().setAudioMode_forCamera(std::int64_t(index) + 1, self->devId());
        if (auto r = weakRow.lock())
            r->setRightText(self->getTalkModeString());
        self->tableView()->reloadData();
        // Goes through the selector's own navigation controller, since the selector is the page to
        // close.
        if (auto nav = selector.navigationController())
            nav->popViewControllerAnimated(true);
    });
    if (auto nav = navigationController())
        nav->pushViewController(picker, true);
}

// Asks before running a step. The question is passed as the title, with an empty message.
void BasicPage::confirmThen(const std::string& title, std::function<void()> then)
{
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(title, "", nullptr,
        JVAlertViewStyle::Alert, { jv_localized("jv_confirm") }, jv_localized("jv_cancel"),
        [then](const JVAlertView::Ptr&, long index) {
            // Index 1 is the confirm button. Any other index, or an empty function, ends without
            // action.
            if (index == 1 && then)
                then();
        });
}

// Both points act as commands, so the value is a fixed true and the stored one is not read. The
// success message waits for the callback and does not appear when the request is merely sent.
void BasicPage::writeAndToastSuccess(const char* dp)
{
    JarvoSmartCameraPageWrite::write<BasicPage>(*this, Value(true), dp, [](BasicPage& self, const Value&) {
        JXProgressUtils::showSuccess_toView(jv_localized("success"), self.view());
    });
}

// Sent on the tap itself, without the question that calibration asks first.
void BasicPage::batteryUnlockAction(JarvoSmartCameraSettingRowModel&) { writeAndToastSuccess(kBatteryLock); }

void BasicPage::calibrationAction()
{
    // The alert keeps this closure while it waits for an answer. If the page has gone by then,
    // confirming does nothing.
    std::weak_ptr<BasicPage> weak = weakFromThis<BasicPage>();
    confirmThen(jv_localized("ipc_basic_calibration_text"), [weak] {
        if (auto self = weak.lock())
            self->writeAndToastSuccess(kCalibration);
    });
}
