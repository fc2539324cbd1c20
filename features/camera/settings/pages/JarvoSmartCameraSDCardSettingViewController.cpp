/*
 * Runs the memory card page as a chain of asynchronous steps: loading asks for the card's state,
 * the state decides which alert comes first, if any, and then the card's figures are read and the
 * table is built. initData alone builds the sections and the footer, from m_info and the storage
 * manager's current answers, and runs again after a read of the figures or a change of the record
 * switch. One manager, made on first use, serves the page's storage calls. Callbacks hold the page
 * weakly, and m_loading is set only while a format is awaiting its end.
 */
#include "features/camera/settings/pages/JarvoSmartCameraSDCardSettingViewController.h"

#include <algorithm>

#include <cstdio>
#include <cstdlib>

#include "features/camera/settings/JarvoSmartCameraLocalizable.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/pages/JarvoSmartCameraDPArrowRow.h"
#include "features/camera/settings/pages/JarvoSmartCameraOptionPicker.h"
#include "features/camera/settings/pages/JarvoSmartCameraPageWrite.h"
#include "foundation/helpers/JVFigureText.h"
#include "features/camera/settings/pages/JarvoSmartCameraSchemaLookup.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPVocabulary.h"
#include "sdk/camera/kit/storage/JarvoSmartSDCardManager.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/camera/status/JVCameraLoadingView.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JarvoSmartCameraSDCardSettingViewController);
JV_INSTANCE_VARIABLES(JarvoSmartCameraSDCardSettingViewController, m_loading)

namespace {
using SDPage = JarvoSmartCameraSDCardSettingViewController;
using SDRow = JarvoSmartCameraSettingRowModel;
// The constants ending in Id hold a DPName, the others a DPCode. The two kinds are looked up by
// different calls, so each must go with its own.
constexpr const char* kRecordSwitch = JarvoSmartCameraSDCardRecordDPCode;
constexpr const char* kRecordLoop = JarvoSmartCameraSDCardLoopRecordDPCode;
constexpr const char* kMuteRecordId = JarvoSmartCameraSDCardMuteRecordDPName;
constexpr const char* kRecordMode = JarvoSmartCameraRecordModeDPCode;
constexpr const char* kRecordModeId = JarvoSmartCameraRecordModeDPName;

// Takes kilobytes, so two divisions by 1024 give gigabytes: 1572864 becomes "1.50G". The cast
// comes first to keep the fraction. Even the largest 64-bit count needs only 18 characters of the
// buffer.
std::string gigabytes(std::uint64_t kilobytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2fG", double(kilobytes) / 1024.0 / 1024.0);
    return text;
}
} // namespace

// A page that goes during a format must take the loading view down itself, because the format's
// end callbacks then find no page and do nothing.
SDPage::~JarvoSmartCameraSDCardSettingViewController()
{
    if (m_loading)
        m_loading->hide();
}

// Rounding is why the texts are used: a total of 10.006 shows as 10.01G and 5.004 used as 5.00G,
// which leaves 5.01, while the unrounded difference of 5.002 would read 5.00.
SDPage::Capacity SDPage::capacityTexts(const Value& info)
{
    // What is left is read off the two figures shown, so the three rows
    // add up as the user reads them; the camera's own free figure is not shown.
    std::string total = gigabytes(jv_uInt(info["totalSpace"])), used = gigabytes(jv_uInt(info["usedSpace"]));
    return { total, used, jv_figure_left(total, used, "G") };
}

// Created from dpManager() at the first call and then kept, so the reads, the switches, the format
// and the removal share one instance.
std::shared_ptr<JarvoSmartSDCardManager> SDPage::sdCardManager()
{
    if (!m_storage)
        m_storage = JarvoSmartSDCardManager::initWithDpManager(dpManager());
    return m_storage;
}

void SDPage::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_localized("ipc_sdcard_settings"));
    requestSDCardStatus();
}

void SDPage::leave()
{
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// The page's gate: no rows are built until a state has come back and gone through
// checkSDCardStatus.
void SDPage::requestSDCardStatus()
{
    JXProgressUtils::showMessag("", view());
    std::weak_ptr<SDPage> weak = weakFromThis<SDPage>();
    sdCardManager()->requestSDCardStatus(
        [weak](unsigned status) {
            if (auto self = weak.lock()) {
                // The spinner goes before the state is acted on, because the next step may put up
                // a spinner on the same view, and hiding afterwards would take that one down.
                JXProgressUtils::hideHUDForView(self->view(), false);
                self->checkSDCardStatus(status);
            }
        },
        [weak](const NSError& error) {
            // The spinner goes with the failed read; without the card's
            // state the page offers nothing to change.
            if (auto self = weak.lock()) {
                JXProgressUtils::hideHUDForView(self->view(), false);
                self->jv_showToast(error.localizedDescription());
            }
        });
}

// With needConfirm the alert has a confirm button and a cancel button. Without it the confirm text
// takes the cancel button's place, which leaves a single button.
void SDPage::showAlertWithTitle_needConfirm_complete(const std::string& title, bool needConfirm, std::function<void(bool)> complete)
{
    std::vector<std::string> buttons;
    std::string cancel = jv_localized("jv_alert_confirm");
    if (needConfirm) {
        buttons.push_back(jv_localized("jv_alert_confirm"));
        cancel = jv_localized("jv_cancel");
    }
    // Only index 1, the listed button, counts as agreement. The callers that show a single button
    // ignore the flag and take the same step whatever it says.
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(title, "", nullptr,
        JVAlertViewStyle::Alert, buttons, cancel, [complete](const JVAlertView::Ptr&, long index) {
            if (complete)
                complete(index == 1);
        });
}

// State 2 either formats or leaves, 3 goes on to the figures once its alert is answered, and 4 and
// 5 leave. Any other value, 0 and 1 included, reads the figures with no alert.
void SDPage::checkSDCardStatus(unsigned status)
{
    std::weak_ptr<SDPage> weak = weakFromThis<SDPage>();
    // Wraps a step so that it runs only if the page still exists when the alert is answered. Steps
    // receive the page as an argument and capture nothing, so an open alert does not keep the page
    // alive.
    auto then = [weak](auto step) {
        return [weak, step](bool confirmed) {
            if (auto self = weak.lock())
                step(*self, confirmed);
        };
    };
    switch (status) {
    case 2:
        showAlertWithTitle_needConfirm_complete(jv_localized("ipc_sdcard_state_abnormal_tip"), true,
            // The tip itself offers the format: agreeing formats at once.
            then([](SDPage& p, bool confirmed) { confirmed ? p.formatSDCard() : p.leave(); }));
        break;
    case 3:
        showAlertWithTitle_needConfirm_complete(jv_localized("ipc_sdcard_state_capacity_insufficient_tip"), false,
            then([](SDPage& p, bool) { p.getDeviceInfo(); }));
        break;
    case 4:
        showAlertWithTitle_needConfirm_complete(jv_localized("ipc_status_sdcard_format"), false, then([](SDPage& p, bool) { p.leave(); }));
        break;
    case 5:
        showAlertWithTitle_needConfirm_complete(jv_localized("pps_no_sdcard"), false, then([](SDPage& p, bool) { p.leave(); }));
        break;
    default:
        getDeviceInfo();
        break;
    }
}

// Reached from the state check and again after a successful format. A failed read still builds the
// table, with m_info left as it was, so the recording rows appear and figures from an earlier read
// stay.
void SDPage::getDeviceInfo()
{
    JXProgressUtils::showMessag("", view());
    std::weak_ptr<SDPage> weak = weakFromThis<SDPage>();
    sdCardManager()->getSDCardInfo(
        [weak](const Value& info) {
            if (auto self = weak.lock()) {
                // Stored before initData, which reads it for both the capacity section and the
                // format button.
                self->m_info = info;
                self->initData();
                JXProgressUtils::hideHUDForView(self->view(), false);
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                JXProgressUtils::hideHUDForView(self->view(), false);
                self->jv_showToast(error.localizedDescription());
                self->initData();
            }
        });
}

// Returns null when there are no figures to show, and initData then leaves the section out.
SDPage::SectionPtr SDPage::sdCardCapacitySection()
{
    if (!m_info.isDictionary())
        return nullptr;
    auto texts = capacityTexts(m_info);
    return JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(jv_localized("ipc_sdcard_capacity"),
        { SDRow::modelWithLeftText_rightText(jv_localized("ipc_sdcard_capacity_total"), texts.total),
            SDRow::modelWithLeftText_rightText(jv_localized("ipc_sdcard_capacity_used"), texts.used),
            SDRow::modelWithLeftText_rightText(jv_localized("ipc_sdcard_capacity_residue"), texts.free) });
}

// The starting value and the row's tag must use the same addressing: byId reads with valueForDP
// and fills dpName, otherwise valueForDPCode and dpCode are used. The action is bound weakly, so a
// row does not own its page.
SDPage::RowPtr SDPage::switchRow(const char* text, const char* point, bool byId,
    void (SDPage::*action)(JarvoSmartCameraSettingRowModel&))
{
    auto dp = dpManager();
    auto row = JarvoSmartCameraSwitchRowModel::switchModelWithLeftText_switchOn(jv_localized(text),
        jv_bool(byId ? dp->valueForDP(point) : dp->valueForDPCode(point)));
    if (byId)
        row->dpName = point;
    else
        row->dpCode = point;
    row->setAction(SDRow::weakAction(weakFromThis<SDPage>().lock(), action));
    return row;
}

// A camera with a record switch that is off shows just the switch and the timer row. Turned on, it
// also shows loop, mute and mode, each only if supported. A camera without the switch shows those
// three whatever the recording state, and has no timer row.
SDPage::SectionPtr SDPage::recordSection()
{
    auto sd = sdCardManager();
    auto self = weakFromThis<SDPage>().lock();
    std::vector<RowPtr> rows;
    bool hasSwitch = sd->isSupportSDCardRecord();
    if (hasSwitch)
        rows.push_back(switchRow("ipc_sdcard_record_switch", kRecordSwitch, false, &SDPage::recordSwitchAction));
    if (!hasSwitch || sd->isSDCardRecordOn()) {
        if (sd->isSupportSDCardLoopRecord())
            rows.push_back(switchRow("ipc_settings_sd_record_loop", kRecordLoop, false, &SDPage::loopRecordSwitchAction));
        if (sd->isSupportSDCardMuteRecord())
            rows.push_back(switchRow("ipc_settings_sd_mute_record", kMuteRecordId, true, &SDPage::muteRecordSwitchAction));
        if (sd->isSupportSDCardRecordMode()) {
            auto mode = JarvoSmartCameraDPArrowRow(jv_localized("ipc_sdcard_record_mode_settings"),
                JarvoSmartCameraLocalizable::textForRecordMode(sd->recordMode()), kRecordModeId);
            mode->setAction(SDRow::weakAction(self, &SDPage::recordModeAction));
            rows.push_back(mode);
        }
    }
    if (hasSwitch) {
        auto timer = SDRow::arrowModelWithLeftText_rightText(jv_localized("ipc_sdcard_timer_settings"), std::nullopt);
        timer->setAction(SDRow::weakAction(self, &SDPage::timerAction));
        rows.push_back(timer);
    }
    return JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(jv_localized("ipc_sdcard_settings_txt"), rows);
}

// The format button exists only once figures have been read. initData asks for it on every
// rebuild, so a new button is made each time.
std::shared_ptr<UIView> SDPage::tableFooterView()
{
    if (!m_info.isDictionary())
        return nullptr;
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    auto button = std::make_shared<UIButton>();
    button->setFrame(CGRect::make(0, 0, JV_ScreenWidth(), 56));
    button->setBackgroundColor(config->contentColor());
    button->titleLabel()->setFont(config->leftTextFont());
    button->setTitleColor(config->textColor(), UIControlStateNormal);
    button->setTitle(jv_localized("ipc_sdcard_format"), UIControlStateNormal);
    // The handler gets the page as its argument and captures nothing.
    button->addTarget(weakFromThis<SDPage>().lock(), [](SDPage& p, UIControl&) { p.formatAction(); }, UIControlEventTouchUpInside);
    return button;
}

// Makes new row objects on every run, so a row handed to an earlier callback may be gone by the
// time the reply comes. That is why the write and picker callbacks hold their rows weakly.
void SDPage::initData()
{
    std::vector<SectionPtr> sections;
    if (auto capacity = sdCardCapacitySection())
        sections.push_back(capacity);
    sections.push_back(recordSection());
    if (sdCardManager()->isSupportUnmountSDCard()) {
        auto remove = SDRow::arrowModelWithLeftText_rightText(jv_localized("ipc_sdcard_remove"), std::nullopt);
        remove->setAction(SDRow::weakAction(weakFromThis<SDPage>().lock(), &SDPage::unmountSDCard));
        sections.push_back(JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, { remove }));
    } else if (sections.size() == 2) {
        // Two sections here mean capacity and recording with no removal row, so the recording
        // section is last and gets a gap of 26 before the format button. With recording alone
        // there is no button, and the height is left as it is.
        sections.back()->setFooterHeight(26);
    }
    setDatas(sections);
    tableView()->setTableFooterView(tableFooterView());
    tableView()->reloadData();
}

void SDPage::recordSwitchAction(JarvoSmartCameraSettingRowModel& row)
{
    // The rows below the switch come and go with it.
    writeRecordSwitch(row, &JarvoSmartSDCardManager::enableSDCardRecord, &JarvoSmartSDCardManager::isSDCardRecordOn, true);
}

void SDPage::loopRecordSwitchAction(JarvoSmartCameraSettingRowModel& row)
{
    writeRecordSwitch(row, &JarvoSmartSDCardManager::enableSDCardLoopRecord, &JarvoSmartSDCardManager::isSDCardLoopRecordOn, false);
}

void SDPage::muteRecordSwitchAction(JarvoSmartCameraSettingRowModel& row)
{
    writeRecordSwitch(row, &JarvoSmartSDCardManager::enableSDCardMuteRecord, &JarvoSmartSDCardManager::isSDCardMuteRecordOn, false);
}

// The shared path of the three switches. The row keeps its old value while the write is pending,
// and on success takes what isOn reports, not what was asked for: if true was wanted and the
// manager still says false, the row stays off.
void SDPage::writeRecordSwitch(JarvoSmartCameraSettingRowModel& row, RecordEnable enable, RecordIsOn isOn, bool rebuild)
{
    // A row that is not a switch row is ignored and nothing is written.
    auto toggle = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row.shared_from_this());
    if (!toggle)
        return;
    std::weak_ptr<JarvoSmartCameraSwitchRowModel> weakRow = toggle;
    bool wanted = !toggle->switchOn;
    auto done = [weakRow, rebuild](SDPage& self, const Value& reported) {
        if (auto r = weakRow.lock())
            r->switchOn = jv_bool(reported);
        if (rebuild)
            self.initData();
    };
    // switchOn was never changed, so a reload is enough to put the cell back to the value from
    // before the tap.
    auto failed = [](SDPage& self, const NSError&) { self.tableView()->reloadData(); };
    auto sd = sdCardManager();
    // The manager is captured by shared pointer because it is needed twice: to start the write,
    // and to read the state back when the write succeeds.
    JarvoSmartCameraPageWrite::run<SDPage>(*this,
        [sd, enable, isOn, wanted](JarvoSmartCameraDPManager&, JarvoSmartCameraDPManager::Success ok, JarvoSmartCameraDPManager::Failure bad) {
            ((*sd).*enable)(wanted, [sd, isOn, ok] { ok(Value(((*sd).*isOn)())); }, bad);
        },
        done, failed, nullptr);
}

// The option texts are made from the same range as the option values, so the two lists belong
// together. A missing device or schema entry gives an empty range.
void SDPage::recordModeAction(JarvoSmartCameraSettingRowModel& row)
{
    auto object = device();
    auto range = JarvoSmartCameraSchemaLookup::rangeForEnumDpName(object ? object->deviceModel() : nullptr, kRecordModeId)
                     .value_or(std::vector<std::string> {});
    std::weak_ptr<JarvoSmartCameraSettingRowModel> weakRow = row.shared_from_this();
    // The picker is given the point's code, while the row that opened it is tagged with the
    // point's name.
    JarvoSmartCameraOptionPicker::push<SDPage>(*this,
        { jv_localized("ipc_sdcard_record_mode_settings"), range, JarvoSmartCameraLocalizable::textsForRecordModeRange(range),
            kRecordMode, true },
        [weakRow](SDPage&, const Value& reported) {
            if (auto r = weakRow.lock())
                r->setRightText(JarvoSmartCameraLocalizable::textForRecordMode(jv_string(reported).value_or("")));
        });
}

// Hands the timer over to the app's delegate. Without a device, or a delegate that answers for
// DpAlarm, the tap does nothing.
void SDPage::timerAction()
{
    auto d = JarvoSmartCameraSettingManager::sharedManager()->delegate();
    auto object = device();
    if (!d || !object || !d->respondsTo(JarvoSmartCameraSettingOperation::DpAlarm))
        return;
    // rangeKeys and rangeValues are matched by position: true goes with "open" and false with
    // "close". The switch's present value is sent along as the selected one.
    Value entry = Value::dict({ { "dpId", "150" }, { "dpName", jv_localized("ipc_sdcard_record_switch") },
        { "rangeKeys", Value::array({ Value(true), Value(false) }) },
        { "rangeValues", Value::array({ jv_localized("open"), jv_localized("close") }) },
        { "selected", Value(jv_bool(dpManager()->valueForDPCode(kRecordSwitch))) } });
    d->device_gotoDpAlarm(object->deviceModel(),
        Value::dict({ { "category", "sdCard" }, { "repeat", 0 }, { "data", Value::array({ entry }) } }));
}

// Success closes the page, while a failure leaves it and its rows in place, so the removal can be
// tried again.
void SDPage::unmountSDCard()
{
    JXProgressUtils::showMessag("", view());
    std::weak_ptr<SDPage> weak = weakFromThis<SDPage>();
    sdCardManager()->unMountSDCard(
        [weak] {
            if (auto self = weak.lock()) {
                JXProgressUtils::hideHUDForView(self->view(), false);
                // On the window: the page's own view leaves with the page.
                self->jv_showToast(jv_localized("ipc_sdcard_remove"));
                self->leave();
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                JXProgressUtils::hideHUDForView(self->view(), false);
                self->jv_showToast(error.localizedDescription());
            }
        });
}

// Asks before the footer button's format. formatSDCard itself asks nothing, so whoever calls it
// must have the user's consent already.
void SDPage::formatAction()
{
    std::weak_ptr<SDPage> weak = weakFromThis<SDPage>();
    showAlertWithTitle_needConfirm_complete(jv_localized("pps_formate_sd"), true, [weak](bool confirmed) {
        if (auto self = weak.lock(); self && confirmed)
            self->formatSDCard();
    });
}

// The loading view serves as the mark of a running format: made here, updated by the percent
// reports, and dropped at either end.
void SDPage::formatSDCard()
{
    if (!m_loading)
        m_loading = JVCameraLoadingView::make();
    m_loading->setProgress(1);
    std::weak_ptr<SDPage> weak = weakFromThis<SDPage>();
    // Both endings go through this. It hides and drops the loading view and returns the page, or
    // returns null if the page or the view is already gone, so a second end report has no effect.
    auto ended = [weak] {
        auto self = weak.lock();
        if (!self || !self->m_loading)
            return std::shared_ptr<SDPage>();
        self->m_loading->hide();
        self->m_loading.reset();
        return self;
    };
    // Success reads the figures again, since a format changes the used space. A failure leaves the
    // table as it was.
    sdCardManager()->formatSdCard(
        [ended] {
            if (auto self = ended()) {
                JVProgressHUD::showSuccessMessage(jv_localized("success"), self->view(), nullptr);
                self->getDeviceInfo();
            }
        },
        [ended](const NSError&) {
            if (auto self = ended())
                self->jv_showToast(jv_localized("fail"));
        },
        [weak](int percent) {
            // The view is checked as well as the page, because a percent report arriving after the
            // end would otherwise reach a null m_loading.
            if (auto self = weak.lock(); self && self->m_loading)
                self->m_loading->setProgress(percent);
        });
}
