/*
 * Shows a station's storage capacity and offers to format or remove the storage. Loading runs in
 * two stages: the status is asked first, and depending on it the page raises an alert, leaves, or
 * goes on to getDeviceInfo(). The figures land in m_info, from which initData() rebuilds the
 * sections and the format button, so m_info must be set before initData() is called. A finished
 * format goes through the same rebuild, while a finished removal leaves the page. m_loading is
 * both the progress view and the sign that a format is under way.
 */
#include "features/camera/station/JVIPCBaseStationStorageDetailViewController.h"

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/station/JVBaseStationStorageRules.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/storage/JarvoSmartStorageManager.h"
#include "uikit/camera/status/JVCameraLoadingView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVIPCBaseStationStorageDetailViewController);
JV_INSTANCE_VARIABLES(JVIPCBaseStationStorageDetailViewController, m_loading, m_formatButton)

using DetailPage = JVIPCBaseStationStorageDetailViewController;

namespace {
constexpr const char* kDetailDomain = "JVIPCBaseStationStorageErrorDomain";
} // namespace

void DetailPage::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_localized("ipc_sdcard_settings"));
    requestStorageStatus();
}

// Created on first use from the data point manager of that moment and then kept, so setDpManager()
// has to be called before the view loads; a later change would not reach the storage manager.
std::shared_ptr<JarvoSmartStorageManager> DetailPage::storageManager()
{
    if (!m_storage)
        m_storage = JarvoSmartStorageManager::initWithDpManager(dpManager());
    return m_storage;
}

// Gives a fresh handler that only shows the error's text. It neither rebuilds the table nor leaves
// the page.
std::function<void(const NSError&)> DetailPage::showFailure()
{
    std::weak_ptr<DetailPage> weak = weakFromThis<DetailPage>();
    return [weak](const NSError& error) {
        if (auto self = weak.lock())
            self->jv_showToast(error.localizedDescription());
    };
}

void DetailPage::requestStorageStatus()
{
    // A station without the point would never answer: say so instead of spinning.
    if (!storageManager()->isSupportStorage()) {
        JXProgressUtils::showError(NSError(kDetailDomain, 1, jv_localized("ipc_sdcard_not_reported")));
        return;
    }
    JXProgressUtils::showMessag("", view());
    std::weak_ptr<DetailPage> weak = weakFromThis<DetailPage>();
    storageManager()->requestStorageStatus(
        [weak](unsigned status) {
            auto self = weak.lock();
            if (!self)
                return;
            JXProgressUtils::hideHUDForView(self->view(), true);
            self->checkStorageStatus(status);
        },
        showFailure());
}

void DetailPage::leave()
{
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// Statuses 2 to 5 raise an alert before anything else happens; all others, 0 and 1 included, load
// the figures at once. Of the four, only 3 goes on to load them, 4 and 5 leave the page, and 2
// depends on the user's answer.
void DetailPage::checkStorageStatus(unsigned status)
{
    std::weak_ptr<DetailPage> weak = weakFromThis<DetailPage>();
    // Wraps a step so that the alert's callback holds the page weakly; the step runs only if the
    // page still exists when a button is pressed.
    auto then = [weak](std::function<void(DetailPage&, bool)> step) {
        return [weak, step](bool confirmed) {
            if (auto self = weak.lock())
                step(*self, confirmed);
        };
    };
    switch (status) {
    case 2:
        // The abnormal storage's alert is itself the offer to format: confirmed, it goes.
        showAlertWithTitle("ipc_sdcard_state_abnormal_tip", true, then([](DetailPage& self, bool confirmed) {
            // Declining leaves the page, because no figures have been loaded to show. This differs
            // from formatAction(), where declining just returns to the table.
            if (confirmed)
                self.formatStorage();
            else
                self.leave();
        }));
        return;
    case 3:
        showAlertWithTitle("ipc_sdcard_state_capacity_insufficient_tip", false,
            then([](DetailPage& self, bool) { self.getDeviceInfo(); }));
        return;
    case 4:
        showAlertWithTitle("ipc_status_sdcard_format", false, then([](DetailPage& self, bool) { self.leave(); }));
        return;
    case 5:
        showAlertWithTitle("pps_no_sdcard", false, then([](DetailPage& self, bool) { self.leave(); }));
        return;
    default:
        getDeviceInfo();
    }
}

// Takes a localization key, not a finished text. With needConfirm there are two buttons and
// `complete` hears true only for Confirm. Without it the single button is the cancel button
// labelled as Confirm, so callers of that form ignore the value they get.
void DetailPage::showAlertWithTitle(const std::string& titleKey, bool needConfirm, std::function<void(bool)> complete)
{
    JVAlertView::Titles buttons;
    if (needConfirm)
        buttons.push_back(jv_localized("jv_alert_confirm"));
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(jv_localized(titleKey), {},
        nullptr, JVAlertViewStyle::Alert, std::move(buttons), jv_localized(needConfirm ? "jv_cancel" : "jv_alert_confirm"),
        [complete](const std::shared_ptr<JVAlertView>&, long index) {
            // Index 1 is the first entry of `buttons`, which exists only when needConfirm is set.
            if (complete)
                complete(index == 1);
        });
}

void DetailPage::getDeviceInfo()
{
    JXProgressUtils::showMessag("", view());
    std::weak_ptr<DetailPage> weak = weakFromThis<DetailPage>();
    storageManager()->getStorageInfo(
        [weak](const Value& info) {
            auto self = weak.lock();
            if (!self)
                return;
            // Stored before initData(), which reads it for both the capacity rows and the footer
            // button.
            self->m_info = info;
            self->initData();
            JXProgressUtils::hideHUDForView(self->view(), true);
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                self->jv_showToast(error.localizedDescription());
                // Rebuilt after a failure too: figures from an earlier load stay on show, and with
                // none the page can still offer removal if the station supports it.
                self->initData();
            }
        });
}

// Null until figures have been loaded, which initData() takes as no capacity section. The texts
// are used by position: total, used, then what is left.
DetailPage::SectionPtr DetailPage::sdCardCapacitySection() const
{
    if (!m_info)
        return nullptr;
    auto texts = JVBaseStationStorageRules::capacityTexts(*m_info);
    return JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(jv_localized("ipc_sdcard_capacity"),
        { JarvoSmartCameraSettingRowModel::modelWithLeftText_rightText(jv_localized("ipc_sdcard_capacity_total"), texts[0]),
            JarvoSmartCameraSettingRowModel::modelWithLeftText_rightText(jv_localized("ipc_sdcard_capacity_used"), texts[1]),
            JarvoSmartCameraSettingRowModel::modelWithLeftText_rightText(jv_localized("ipc_sdcard_capacity_residue"), texts[2]) });
}

// Null without figures, so formatting from the table is offered only once the capacity is known.
// Each call makes a new button whose handler holds the page weakly.
std::shared_ptr<UIButton> DetailPage::tableFooterView()
{
    if (!m_info)
        return nullptr;
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame({ 0, 0, JV_ScreenWidth(), 56 });
    button->setBackgroundColor(config->contentColor());
    button->titleLabel()->setFont(config->leftTextFont());
    button->setTitleColor(config->textColor(), UIControlStateNormal);
    button->setTitle(jv_localized("ipc_sdcard_format"), UIControlStateNormal);
    std::weak_ptr<DetailPage> weak = weakFromThis<DetailPage>();
    button->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->formatAction();
    }, UIControlEventTouchUpInside);
    return button;
}

// Rebuilds everything from m_info and what the station supports, so it can be called repeatedly.
// With figures and removal support there are two sections; with figures alone there is one.
void DetailPage::initData()
{
    std::vector<SectionPtr> sections;
    SectionPtr capacity = sdCardCapacitySection();
    if (capacity)
        sections.push_back(capacity);
    if (storageManager()->isSupportUnmountStorage()) {
        auto remove = JarvoSmartCameraSettingRowModel::arrowModelWithLeftText_rightText(jv_localized("ipc_sdcard_remove"), std::nullopt);
        remove->setAction(JarvoSmartCameraSettingRowModel::weakAction(sharedFromThis<DetailPage>(), &DetailPage::unmountStorage));
        sections.push_back(JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, { remove }));
    } else if (capacity) {
        // Only when no removal section follows does the capacity section need its own gap above
        // the footer button.
        capacity->setFooterHeight(26);
    }
    // With nothing to show, the previous rows are left in place instead of being replaced by an
    // empty list.
    if (!sections.empty())
        setDatas(sections);
    m_formatButton = tableFooterView();
    // Also passes on a null button, which clears a footer set earlier.
    tableView()->setTableFooterView(m_formatButton);
    tableView()->reloadData();
}

void DetailPage::formatAction()
{
    std::weak_ptr<DetailPage> weak = weakFromThis<DetailPage>();
    showAlertWithTitle("pps_formate_sd", true, [weak](bool confirmed) {
        if (auto self = weak.lock(); self && confirmed)
            self->formatStorage();
    });
}

// Reached from the footer button and from the alert for status 2, both after a confirmation; it
// does not ask again itself.
void DetailPage::formatStorage()
{
    // A second call during a running format is ignored. Success and failure both reset m_loading
    // through `drop`, and without that no later format could start.
    if (m_loading)
        return;
    m_loading = JVCameraLoadingView::make();
    m_loading->setTips(jv_localized("jv_keep_power_working"));
    m_loading->setProgress(1);
    std::weak_ptr<DetailPage> weak = weakFromThis<DetailPage>();
    // Captures nothing and is handed the page, so both outcomes can copy it without keeping the
    // page alive.
    auto drop = [](DetailPage& self) {
        if (self.m_loading)
            self.m_loading->hide();
        self.m_loading.reset();
    };
    storageManager()->formatStorage(
        [weak, drop] {
            auto self = weak.lock();
            if (!self)
                return;
            if (self->m_loading)
                self->m_loading->setProgress(100);
            drop(*self);
            JXProgressUtils::showSuccess_toView(jv_localized("success"), self->view());
            // Shows the manager's cached figures at once, so the table is filled while
            // getDeviceInfo() below is still waiting.
            self->m_info = self->storageManager()->storageInfo();
            self->initData();
            // The cached figures predate the format unless the station reported new ones: ask it.
            self->getDeviceInfo();
        },
        [weak, drop](const NSError&) {
            auto self = weak.lock();
            if (!self)
                return;
            drop(*self);
            self->jv_showToast(jv_localized("fail"));
        },
        [weak](int percent) {
            // A progress report that arrives after `drop` finds m_loading empty and is ignored.
            if (auto self = weak.lock(); self && self->m_loading)
                self->m_loading->setProgress(percent);
        });
}

void DetailPage::unmountStorage()
{
    JXProgressUtils::showMessag("", view());
    std::weak_ptr<DetailPage> weak = weakFromThis<DetailPage>();
    storageManager()->unMountStorage(
        [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            // Reuses the removal row's own label as the message, then leaves, since the figures on
            // this page describe storage that has just been unmounted.
            self->jv_showToast(jv_localized("ipc_sdcard_remove"));
            self->leave();
        },
        showFailure());
}
