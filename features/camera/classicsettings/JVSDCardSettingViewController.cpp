/*
 * Runs the page as a chain of callbacks: the card's status is queried, judged in an alert or
 * passed on, then the capacity is fetched and initData turns the stored state into table sections.
 * m_info, m_record and m_mode hold the values last taken from the camera, and after a successful
 * record write the whole list is rebuilt from them. A finished format starts the chain again at
 * the status query. Storage and alert callbacks hold the page weakly, so a late answer cannot
 * touch a page that has gone.
 */
#include "features/camera/classicsettings/JVSDCardSettingViewController.h"

#include "features/camera/classicsettings/JVClassicSettingTexts.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/storage/JarvoSmartCameraStorage.h"
#include "uikit/camera/status/JVCameraLoadingView.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVSDCardSettingViewController);
JV_INSTANCE_VARIABLES(JVSDCardSettingViewController, m_loading)

using SDPage = JVSDCardSettingViewController;

namespace {
// Domain of the errors the page makes itself when the schema lacks a point: code 1 for the status,
// 2 for the capacity.
constexpr const char* kCardDomain = "JVSDCardSettingErrorDomain";

// The title is a key localized here, while buttons and cancel text must arrive already localized.
// Callers that offer a cancel button take index 1 as confirmation and other indexes as refusal.
void alert(const std::string& titleKey, std::vector<std::string> buttons, const std::string& cancel,
    std::function<void(long)> answered)
{
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(jv_localized(titleKey), {},
        nullptr, JVAlertViewStyle::Alert, std::move(buttons), cancel,
        [answered](const std::shared_ptr<JVAlertView>&, long index) { answered(index); });
}
} // namespace

SDPage::JVSDCardSettingViewController()
{
    // The opposite of m_record is written, but m_record itself changes only on success, to the
    // value handed back. A failure rebuilds the list from the unchanged member, so the switch row
    // shows its old position.
    addAction("sdCardRecordAction", [this](const Value&) {
        writeCode(kRecordSwitchCode, Value(!m_record), [this](const Value& kept) {
            m_record = jv_bool(kept);
            initData();
        }, [this](const NSError&) { initData(); });
    });
    // The parameter is the row's "params" text, "1" or "2". The selection moves only after a
    // successful write, when initData compares m_mode with these same texts.
    addAction("recordModeAction:", [this](const Value& mode) {
        writeCode(kRecordModeCode, mode, [this](const Value& kept) {
            m_mode = jv_string(kept).value_or("");
            initData();
        }, nullptr);
    });
    // The indicator lies over the key window, not this page's view, so both answers take it down
    // before checking whether the page still exists; otherwise it would stay up after the page had
    // gone.
    addAction("unmountAction", [this](const Value&) {
        JVProgressHUD::showHUDToKeyWindow();
        std::weak_ptr<SDPage> weak = weakFromThis<SDPage>();
        storage()->unMount(
            [weak] {
                JVProgressHUD::hideHUDForKeyWindow();
                auto self = weak.lock();
                if (!self)
                    return;
                JXProgressUtils::showSuccess_toView(jv_localized("ipc_sdcard_remove"), nullptr);
                if (auto nav = self->navigationController())
                    nav->popViewControllerAnimated(true);
            },
            [weak](const NSError& error) {
                JVProgressHUD::hideHUDForKeyWindow();
                if (weak.lock())
                    JXProgressUtils::showError(error);
            });
    });
    addAction("formatAction", [this](const Value&) { askToFormat(); });
}

// Made on first use and then kept, so all requests share one storage object, tied to the DP
// manager of that first call.
std::shared_ptr<JarvoSmartCameraStorage> SDPage::storage()
{
    if (!m_storage)
        m_storage = JarvoSmartCameraStorage::make(dpManager(), JarvoSmartCameraStorage::kSDCard);
    return m_storage;
}

void SDPage::viewDidLoad()
{
    JVClassicSettingTablePage::viewDidLoad();
    setUpCurrentCenterItem("ipc_sdcard_settings");
    table()->setTableHeaderView(std::make_shared<UIView>(CGRect { 0, 0, JV_ScreenWidth(), 7 }));
    table()->setTableFooterView(std::make_shared<UIView>(CGRect { 0, 0, JV_ScreenWidth(), 20 }));
    getSDCardStatus();
}

void SDPage::getSDCardStatus()
{
    // Without the point the camera would never answer: say so at once.
    if (!dpManager()->isSupportDPCode(JarvoSmartCameraStorage::kSDCard.status)) {
        JXProgressUtils::showError(NSError(kCardDomain, 1, jv_localized("ipc_sdcard_not_reported")));
        return;
    }
    JXProgressUtils::showMessag(jv_localized("loading"), view());
    std::weak_ptr<SDPage> weak = weakFromThis<SDPage>();
    storage()->requestStatus(
        [weak](unsigned status) {
            auto self = weak.lock();
            if (!self)
                return;
            JXProgressUtils::hideHUDForView(self->view(), true);
            self->m_status = status;
            self->checkSDCardStatus(status);
        },
        loadFailed());
}

std::function<void(const NSError&)> SDPage::loadFailed()
{
    std::weak_ptr<SDPage> weak = weakFromThis<SDPage>();
    return [weak](const NSError& error) {
        auto self = weak.lock();
        if (!self)
            return;
        JXProgressUtils::hideHUDForView(self->view(), true);
        JXProgressUtils::showError(error);
    };
}

void SDPage::leave()
{
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// Decides how the chain goes on: 2 offers a format, 3 warns and then loads the capacity, 4 and 5
// explain and close the page. Other values, 0 and 1 included, load the capacity without an alert.
void SDPage::checkSDCardStatus(unsigned status)
{
    std::weak_ptr<SDPage> weak = weakFromThis<SDPage>();
    // Wraps a step as an alert handler that ignores the button index, which suits the alerts below
    // that have a single button.
    auto then = [weak](std::function<void(SDPage&)> step) {
        return [weak, step](long) {
            if (auto self = weak.lock())
                step(*self);
        };
    };
    switch (status) {
    case 2:
        // The abnormal card's alert is itself the offer to format: confirmed, it goes.
        alert("ipc_sdcard_state_abnormal_tip", { jv_localized("jv_alert_confirm") }, jv_localized("jv_cancel"),
            [weak](long index) {
                auto self = weak.lock();
                if (!self)
                    return;
                // An index other than 1 closes the page here, unlike in askToFormat, where a
                // refusal keeps the list open.
                if (index == 1)
                    self->doFormatAction();
                else
                    self->leave();
            });
        return;
    case 3:
        alert("ipc_sdcard_state_capacity_insufficient_tip", { jv_localized("jv_alert_confirm") }, {},
            then([](SDPage& self) { self.getDeviceInfo(); }));
        return;
    case 4:
        alert("ipc_status_sdcard_format", { jv_localized("jv_alert_confirm") }, {}, then([](SDPage& self) { self.leave(); }));
        return;
    case 5:
        alert("pps_no_sdcard", { jv_localized("jv_alert_confirm") }, {}, then([](SDPage& self) { self.leave(); }));
        return;
    default:
        getDeviceInfo();
    }
}

void SDPage::getDeviceInfo()
{
    if (!dpManager()->isSupportDPCode(JarvoSmartCameraStorage::kSDCard.capacity)) {
        JXProgressUtils::showError(NSError(kCardDomain, 2, jv_localized("ipc_sdcard_not_reported")));
        return;
    }
    JXProgressUtils::showMessag(jv_localized("loading"), view());
    std::weak_ptr<SDPage> weak = weakFromThis<SDPage>();
    storage()->getStorageInfo(
        [weak](const Value& info) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_info = info;
            auto dp = self->dpManager();
            // Points the schema lacks are not read, so m_record stays false and m_mode empty. The
            // reads come before initData because it builds the rows from these members.
            if (dp->isSupportDPCode(kRecordSwitchCode))
                self->m_record = jv_bool(dp->valueForDPCode(kRecordSwitchCode));
            if (dp->isSupportDPCode(kRecordModeCode))
                self->m_mode = jv_string(dp->valueForDPCode(kRecordModeCode)).value_or("");
            self->initData();
            JXProgressUtils::hideHUDForView(self->view(), true);
        },
        loadFailed());
}

// Builds the whole list anew from the members. Each push to sections is paired with one to titles,
// since a title is found by its section's index. With all points supported and recording on there
// are 4 sections; with recording off the mode section drops out and 3 remain.
void SDPage::initData()
{
    auto dp = dpManager();
    auto capacity = JVClassicSettingTexts::capacityTexts(m_info);
    Sections sections { { Value::dict({ { "title", jv_localized("ipc_sdcard_capacity_total") }, { "subTitle", capacity[0] } }),
        Value::dict({ { "title", jv_localized("ipc_sdcard_capacity_used") }, { "subTitle", capacity[1] } }),
        Value::dict({ { "title", jv_localized("ipc_sdcard_capacity_residue") }, { "subTitle", capacity[2] } }) } };
    std::vector<std::string> titles { jv_localized("ipc_sdcard_capacity") };
    bool hasSwitch = dp->isSupportDPCode(kRecordSwitchCode);
    if (hasSwitch) {
        sections.push_back({ Value::dict({ { "title", jv_localized("ipc_sdcard_record_switch") }, { "action", "sdCardRecordAction" },
            { "switch", m_record } }) });
        titles.push_back("");
    }
    // Without a switch point m_record stays false, so testing it alone would hide the mode rows
    // for good on such a camera.
    if (dp->isSupportDPCode(kRecordModeCode) && (!hasSwitch || m_record)) {
        sections.push_back({ Value::dict({ { "title", jv_localized("ipc_sdcard_record_mode_event") }, { "action", "recordModeAction:" },
                                 { "params", "1" }, { "isSelect", m_mode == "1" } }),
            Value::dict({ { "title", jv_localized("ipc_sdcard_record_mode_ctns") }, { "action", "recordModeAction:" },
                { "params", "2" }, { "isSelect", m_mode == "2" } }) });
        titles.push_back(jv_localized("ipc_sdcard_record_mode_txt"));
    }
    std::vector<Value> last;
    if (dp->isSupportDPCode(JarvoSmartCameraStorage::kSDCard.unmount))
        last.push_back(Value::dict({ { "title", jv_localized("ipc_sdcard_remove") }, { "action", "unmountAction" } }));
    if (dp->isSupportDPCode(JarvoSmartCameraStorage::kSDCard.format))
        last.push_back(Value::dict({ { "title", jv_localized("ipc_sdcard_format") }, { "action", "formatAction" } }));
    // Pushed even when empty, because configureSettingCell takes the last section for the card
    // actions; if it were left out, capacity or mode rows could end up last and gain arrows.
    sections.push_back(last);
    titles.push_back("");
    m_footerTitles.assign(sections.size(), "");
    setSections(std::move(sections), std::move(titles));
}

std::shared_ptr<UIView> SDPage::tableView_viewForHeaderInSection(UITableView& table, long section)
{
    bool titled = section >= 0 && std::size_t(section) < sectionTitles().size() && !sectionTitles()[std::size_t(section)].empty();
    return titled ? JVClassicSettingTablePage::tableView_viewForHeaderInSection(table, section) : nullptr;
}

// Both footer methods ask here, so height and view agree: a text gives 42 points and a view, an
// empty text or an index out of range gives 1 point and none.
bool SDPage::hasFooterTitle(long section) const
{
    return section >= 0 && std::size_t(section) < m_footerTitles.size() && !m_footerTitles[std::size_t(section)].empty();
}

double SDPage::footerHeightFor(long section) const { return hasFooterTitle(section) ? 42 : 1; }

std::shared_ptr<UIView> SDPage::tableView_viewForFooterInSection(UITableView&, long section)
{
    return hasFooterTitle(section) ? JVClassicSectionHeaderView(m_footerTitles[std::size_t(section)], footerHeightFor(section)) : nullptr;
}

SDPage::CellKind SDPage::cellKindAt(const NSIndexPath&, const Value& item) const
{
    return item["action"].stringValue() == "recordModeAction:" ? CellKind::Select : CellKind::Setting;
}

void SDPage::configureSettingCell(UITableViewCell& cell, const NSIndexPath& indexPath, const Value& item)
{
    // Only the last section's rows carry an arrow.
    Value shown = item;
    // With 4 sections, index 3 gives 3 + 1 = 4 and its rows keep the arrow, while index 0 gives 1
    // and its rows lose it. Switch rows are left as they are. The flag goes on a copy because item
    // is const.
    if (!item.contains("switch") && indexPath.section() + 1 != long(sections().size()))
        shown.set("noArrow", true);
    JVClassicSettingTablePage::configureSettingCell(cell, indexPath, shown);
}

void SDPage::askToFormat()
{
    std::weak_ptr<SDPage> weak = weakFromThis<SDPage>();
    alert("pps_formate_sd", { jv_localized("jv_alert_confirm") }, jv_localized("jv_cancel"), [weak](long index) {
        if (auto self = weak.lock(); self && index == 1)
            self->doFormatAction();
    });
}

// Reached from both format offers. The progress view lasts from here to the final answer: success
// and failure both hide it and clear m_loading.
void SDPage::doFormatAction()
{
    m_loading = JVCameraLoadingView::make();
    m_loading->setProgress(1);
    std::weak_ptr<SDPage> weak = weakFromThis<SDPage>();
    storage()->format(
        [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_loading->setProgress(100);
            self->m_loading->hide();
            self->m_loading.reset();
            // The status query waits in the message's block; it runs the chain again, so the
            // capacity shown is renewed after the format.
            JXProgressUtils::showSuccess_toView_block(jv_localized("success"), self->view(), [weak] {
                if (auto again = weak.lock())
                    again->getSDCardStatus();
            });
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_loading->hide();
            self->m_loading.reset();
            // The card's own failure reads as a plain "failed", not as the kit's wording.
            if (error.domain() == JarvoSmartCameraStorageErrorDomain)
                JXProgressUtils::showError(jv_localized("fail"));
            else
                JXProgressUtils::showError(error);
        },
        [weak](int percent) {
            // m_loading is tested as well as the page, since a percentage arriving after the final
            // answer would find it cleared.
            if (auto self = weak.lock(); self && self->m_loading)
                self->m_loading->setProgress(percent);
        });
}
