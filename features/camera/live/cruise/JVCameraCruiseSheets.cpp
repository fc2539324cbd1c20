/*
 * Runs the two cruise half-sheets over the live page, one for how the camera cruises and one for
 * when. The shared shell builds the dimmed cover, the table and the footer, then calls the virtual
 * reloadDataSource, where each sheet reads the camera's values through the DP manager and hands
 * its rows to showRows. A tap on a row only changes the pending choice and redraws; nothing is
 * sent before confirm. Cancel, a tap on the cover and a finished confirm all end in dismissVC,
 * which runs closeBlock after the sheet has gone.
 */
#include "features/camera/live/cruise/JVCameraCruiseSheets.h"

#include "features/camera/live/cruise/JVCameraCruiseWindow.h"
#include "features/camera/live/dark/JVBlackBaseCameraCellFactory.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "features/camera/live/cruise/JVCameraCruiseWriter.h"
#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraCruiseSheet);
JV_REGISTER_CLASS(JVCameraCruiseModeSettingViewController);
JV_REGISTER_CLASS(JVCameraCruiseTimeModeSettingViewController);

namespace {
// Space kept at the bottom of the screen: the 56-high footer bar, plus 34 below it on notch
// screens (90 - 56).
double footerHeight() { return JV_IsNotchScreen() ? 90 : 56; }

// The name of a cruise point as a failure names it.
std::string nameOfPoint(const std::string& dp)
{
    // Any point other than the cruise window gets the time mode's name, so a further point in the
    // write plan would need its own case here.
    return jv_localized(dp == JVCameraLiveDP::kCruiseTime ? "ipc_cruise_time_window" : "ipc_cruise_time_mode_settings");
}
} // namespace

// Taps on the dimmed cover close the sheet; taps on the rows and the footer do not.
class JVCameraCruiseSheet::OutsideTable : public UIGestureRecognizerDelegate {
public:
    explicit OutsideTable(JVCameraCruiseSheet& sheet) : m_sheet(sheet) { }
    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override
    {
        // With the table's top at 290, a tap at y 289 begins and one at 290 does not.
        CGPoint p = recognizer.locationInView(m_sheet.view().get());
        return p.y < m_sheet.tableTop();
    }

private:
    // A plain reference: the sheet owns this object through m_outside, so it must not be kept by
    // anything that outlives the sheet.
    JVCameraCruiseSheet& m_sheet;
};

// The styles are set first because UIKit reads them when the presentation starts. Over the current
// context the presenting view stays on screen, which the translucent cover relies on.
void JVCameraCruiseSheet::present(UIViewController& from, const std::shared_ptr<JVCameraCruiseSheet>& sheet)
{
    sheet->setJXModalPresentationStyle(UIModalPresentationStyle::OverCurrentContext);
    sheet->setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
    from.presentViewController(sheet, true);
}

// Made on first use and then kept, so devId or setDpManager must be set before any data point is
// read; changing devId later does not replace the manager.
const std::shared_ptr<JarvoSmartCameraDPManager>& JVCameraCruiseSheet::dpManager()
{
    if (!m_dp)
        m_dp = JarvoSmartCameraDPManager::initWithDeviceId(devId);
    return m_dp;
}

// The video's height follows from the screen width at 16:9. On a 320-wide screen with a 20-high
// status bar this gives 20 + 44 + 180 + 46 = 290.
double JVCameraCruiseSheet::tableTop() const
{
    // The top of the live page's function bar, under the video.
    return JV_StatusBarHeight() + 44 + JV_ScreenWidth() * 9 / 16 + 46;
}

void JVCameraCruiseSheet::viewDidLoad()
{
    JVBlackBaseCameraSettingController::viewDidLoad();
    // The live page shows through above the rows; the sheet has no bar.
    setJv_topBarHidden(*this, true);
    view()->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    double w = JV_ScreenWidth(), h = JV_ScreenHeight();
    auto table = tableView();
    table->setTableHeaderView(nullptr);
    table->setTableFooterView(nullptr);
    // The table runs to the bottom of the screen, under the footer, which is added later and so
    // lies on top.
    table->setFrame({ 0, tableTop(), w, h - tableTop() });
    m_outside = std::make_shared<OutsideTable>(*this);
    // The view holds the recogniser and the buttons, and with them their closures, so a strong
    // pointer in those would keep the sheet alive in a cycle. sharedFromThis also requires that a
    // shared_ptr already owns the sheet when its view loads.
    std::weak_ptr<JVCameraCruiseSheet> weak = sharedFromThis<JVCameraCruiseSheet>();
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // Recognising a tap does not cancel the touch for the views under it.
    tap->setCancelsTouchesInView(false);
    tap->setDelegate(m_outside);
    tap->addTarget([weak](UIGestureRecognizer& recognizer) {
        if (auto self = weak.lock())
            self->tap(recognizer);
    });
    view()->addGestureRecognizer(tap);

    auto footer = std::make_shared<UIView>(CGRect { 0, h - footerHeight(), w, 56 });
    footer->setBackgroundColor(JV_HexColor(0x0F0F0F));
    // Builds one half of the footer. `confirm` is copied into the handler and picks the action at
    // tap time; comfirmBtnClicked is virtual, so the concrete sheet's own write runs.
    auto button = [&](const char* title, UIColorPtr colour, double x, bool confirm) {
        auto b = std::make_shared<UIButton>(CGRect { x, 0, w * 0.5, 56 });
        b->setTitle(jv_localized(title), UIControlStateNormal);
        b->setTitleColor(colour, UIControlStateNormal);
        b->addTarget([weak, confirm](UIControl&) {
            if (auto self = weak.lock())
                confirm ? self->comfirmBtnClicked() : self->canceBtnClicked();
        }, UIControlEventTouchUpInside);
        footer->addSubview(b);
        return b;
    };
    m_cancel = button("jv_cancel", UIColor::colorWithWhite(1, 0.8), 0, false);
    m_confirm = button("jv_confirm", UIColor::whiteColor(), w * 0.5, true);
    auto line = [&](const CGRect& frame) {
        auto v = std::make_shared<UIView>(frame);
        v->setBackgroundColor(UIColor::colorWithWhite(1, 0.1));
        footer->addSubview(v);
    };
    line({ 0, 0, w, 1 });
    // The divider is centred on the seam between the buttons, 28 high with 14 clear above and
    // below.
    line({ w * 0.5 - 0.5, 14, 1, 56 - 28 });
    view()->addSubview(footer);
    // Comes last because the override fills the table set up above. The call is virtual and
    // reaches the concrete sheet.
    reloadDataSource();
}

void JVCameraCruiseSheet::canceBtnClicked() { dismissVC(); }

void JVCameraCruiseSheet::tap(UIGestureRecognizer&) { dismissVC(); }

// Swaps the rows and their handler together before the reload, so a tapped index is read against
// the rows the handler was written for. The sheets call it again for each new choice: the mark
// moves because fresh rows are passed in, not because a cell is edited.
void JVCameraCruiseSheet::showRows(std::vector<Row> rows, std::function<void(std::size_t)> tapped)
{
    m_rows = std::move(rows);
    m_tapped = std::move(tapped);
    tableView()->reloadData();
}

std::shared_ptr<UITableViewCell> JVCameraCruiseSheet::tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& ip)
{
    auto cell = JVBlackBaseCameraCellFactory::createBlackSelectCell(table);
    std::size_t i = std::size_t(ip.row());
    if (cell && i < m_rows.size()) {
        cell->setTitle_subTitle_isSelect(m_rows[i].title, m_rows[i].subTitle, m_rows[i].selected);
        // The blue mark where the panel has it; the cell's own otherwise, never none.
        if (auto blue = jv_ipc_panel_imageNamed("jv_camera_selected_blue"))
            cell->checkImageView()->setImage(blue);
    }
    return cell;
}

void JVCameraCruiseSheet::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& ip)
{
    // Deselected at once, since the choice is shown by the select mark and not by the highlight.
    table.deselectRowAtIndexPath_animated(ip, false);
    // The rows are the sheet's own, so their taps never outlive it.
    if (m_tapped && std::size_t(ip.row()) < m_rows.size())
        m_tapped(std::size_t(ip.row()));
}

// Closes the sheet once. The flag turns away a second call, such as a write that succeeds after
// cancel was tapped, and it is not reset, so each presentation needs a new sheet object. A sheet
// that is not presented is left alone and its closeBlock does not run.
void JVCameraCruiseSheet::dismissVC()
{
    if (m_closing || !presentingViewController())
        return;
    m_closing = true;
    // Held strongly so that the sheet and its closeBlock last until the dismissal has finished.
    auto self = sharedFromThis<JVCameraCruiseSheet>();
    dismissViewControllerAnimated(true, [self] {
        // The member is emptied before the call, so the block runs at most once and the sheet no
        // longer holds what it captured.
        auto close = std::move(self->closeBlock);
        self->closeBlock = nullptr;
        if (close)
            close();
    });
}

// --- Cruise mode ------------------------------------------------------------------------

void JVCameraCruiseModeSettingViewController::viewDidLoad()
{
    // The base call already shows the rows through reloadDataSource; the focus points arrive later
    // and change only m_focusCount.
    JVCameraCruiseSheet::viewDidLoad();
    reloadFocusPoint();
}

// Fetches the focus points only to count them. The count starts at 0, so memory cruise cannot be
// picked until an answer arrives; a failure, or a result that is not an array, sets it to 0 as
// well.
void JVCameraCruiseModeSettingViewController::reloadFocusPoint()
{
    m_ptzService = std::make_shared<JVCameraPTZService>();
    std::weak_ptr<JVCameraCruiseModeSettingViewController> weak = sharedFromThis<JVCameraCruiseModeSettingViewController>();
    m_ptzService->requestFocusPointsWithDeviceId(devId,
        [weak](const Value& result) {
            if (auto self = weak.lock())
                self->m_focusCount = result.isArray() ? std::int64_t(result.count()) : 0;
        },
        [weak](const NSError&) {
            if (auto self = weak.lock())
                self->m_focusCount = 0;
        });
}

void JVCameraCruiseModeSettingViewController::reloadDataSource()
{
    m_cruiseMode = dpManager()->valueForDP(JVCameraLiveDP::kCruiseMode).intValue();
    // Any non-zero mode shows as memory cruise. The focus count limits taps only, so a camera
    // already in that mode shows it whatever the count is.
    m_selectRow = m_cruiseMode != 0 ? 1 : 0;
    select(std::size_t(m_selectRow));
}

void JVCameraCruiseModeSettingViewController::select(std::size_t row)
{
    std::weak_ptr<JVCameraCruiseModeSettingViewController> weak = sharedFromThis<JVCameraCruiseModeSettingViewController>();
    showRows({ { jv_localized("ipc_cruise_mode_full"), jv_localized("ipc_cruise_mode_full_tips"), row == 0 },
                 { jv_localized("ipc_cruse_mode_memory"), jv_localized("ipc_cruise_mode_memory_tips"), row == 1 } },
        [weak](std::size_t tapped) {
            auto self = weak.lock();
            if (!self)
                return;
            // With one point the toast appears and the earlier row stays chosen; with two the
            // choice moves.
            if (tapped == 1 && self->m_focusCount <= 1) {
                JVCameraToastView::showError_inView(jv_localized("ipc_errmsg_cruise_memorypint_limit"), self->view());
                return;
            }
            self->m_selectRow = std::int64_t(tapped);
            self->select(tapped);
        });
}

void JVCameraCruiseModeSettingViewController::comfirmBtnClicked()
{
    // Written even when unchanged: the camera takes the mode it is told.
    JVProgressHUD::showDefaultLoadingMessage("", view());
    // Weak, so an answer that comes after the sheet has gone does nothing.
    std::weak_ptr<JVCameraCruiseModeSettingViewController> weak = sharedFromThis<JVCameraCruiseModeSettingViewController>();
    // The row index is the mode itself, sent as decimal text ("0" or "1"), so the order of the
    // rows in select must match the mode values.
    dpManager()->setValue_forDP(Value(std::to_string(m_selectRow)), JVCameraLiveDP::kCruiseMode,
        [weak](const Value&) {
            if (auto self = weak.lock()) {
                JVProgressHUD::hideHUDFor(self->view());
                self->dismissVC();
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                JVProgressHUD::hideHUDFor(self->view());
                JXProgressUtils::showError(error);
            }
        });
}

// --- Cruise time ------------------------------------------------------------------------

double JVCameraCruiseTimeModeSettingViewController::pickerHeight() const
{
    // What is left between the two choice rows and the footer, so the third row ends where the
    // footer begins. On a 320 by 568 screen without a notch and with a 20-high status bar: 568 -
    // 290 - 128 - 56 = 94.
    return JV_ScreenHeight() - tableTop() - 2 * kRowHeight - footerHeight();
}

// Built once and kept, so the same wheels survive while the table makes and drops cells around
// them. Their frame is sized at that first call.
const std::shared_ptr<JVCameraTimePeriodPicker>& JVCameraCruiseTimeModeSettingViewController::timePicker()
{
    if (!m_picker) {
        m_picker = std::make_shared<JVCameraTimePeriodPicker>(CGRect { 0, 0, JV_ScreenWidth(), pickerHeight() });
        m_picker->setBackgroundColor(UIColor::clearColor());
    }
    return m_picker;
}

long JVCameraCruiseTimeModeSettingViewController::tableView_numberOfRowsInSection(UITableView& table, long section)
{
    // m_selectedMode has to be set before showRows reloads the table, since it decides here
    // between two rows and three.
    return JVCameraCruiseSheet::tableView_numberOfRowsInSection(table, section) + (m_selectedMode == 1 ? 1 : 0);
}

std::shared_ptr<UITableViewCell> JVCameraCruiseTimeModeSettingViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& ip)
{
    if (std::size_t(ip.row()) < rows().size())
        return JVCameraCruiseSheet::tableView_cellForRowAtIndexPath(table, ip);
    // Made afresh each time: it hosts the sheet's one picker, and addSubview moves that picker out
    // of any earlier cell.
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, "timePicker");
    cell->setBackgroundColor(UIColor::colorWithWhite(1, 0.03));
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->contentView()->addSubview(timePicker());
    return cell;
}

std::optional<double> JVCameraCruiseTimeModeSettingViewController::tableView_heightForRowAtIndexPath(UITableView& table,
    const NSIndexPath& ip)
{
    if (std::size_t(ip.row()) < rows().size())
        return JVCameraCruiseSheet::tableView_heightForRowAtIndexPath(table, ip);
    return pickerHeight();
}

void JVCameraCruiseTimeModeSettingViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& ip)
{
    // The wheels' row takes no taps.
    if (std::size_t(ip.row()) < rows().size())
        JVCameraCruiseSheet::tableView_didSelectRowAtIndexPath(table, ip);
}

void JVCameraCruiseTimeModeSettingViewController::reloadDataSource()
{
    m_cruiseTimeMode = JVCameraCruiseTimeMode::fromDPValue(dpManager()->valueForDP(JVCameraLiveDP::kCruiseTimeMode));
    // Both start equal, then part: m_cruiseTimeMode stays the camera's mode for the comparison on
    // confirm, while m_selectedMode follows the taps.
    m_selectedMode = m_cruiseTimeMode;
    // Done here and not in showSelection, so switching between the rows does not put the wheels
    // back to the camera's window.
    updateTimePicker();
    showSelection();
}

std::optional<std::string> JVCameraCruiseTimeModeSettingViewController::getCruiseTime()
{
    return JVCameraCruiseWindow::displayTextOfDPValue(dpManager()->valueForDP(JVCameraLiveDP::kCruiseTime));
}

// The wheels show the camera's window, or the whole day when it has none.
void JVCameraCruiseTimeModeSettingViewController::updateTimePicker()
{
    auto time = getCruiseTime();
    // Parsing the display text adds the HH:mm check that reading the data point leaves out: a
    // stored start of "8:00" fails it, and the wheels fall back to 00:00 and 23:59.
    auto window = time ? JVCameraCruiseWindow::fromDisplayText(*time) : std::nullopt;
    timePicker()->setBeginTime_endTime(window ? window->start : "00:00", window ? window->end : "23:59");
}

void JVCameraCruiseTimeModeSettingViewController::showSelection()
{
    std::weak_ptr<JVCameraCruiseTimeModeSettingViewController> weak
        = sharedFromThis<JVCameraCruiseTimeModeSettingViewController>();
    showRows({ { jv_localized("ipc_cruise_time_mode_allday"), jv_localized("ipc_cruise_time_mode_allday_tips"), m_selectedMode == 0 },
                 { jv_localized("ipc_cruise_time_mode_schedule"), jv_localized("ipc_cruise_time_mode_schedule_tips"),
                     m_selectedMode == 1 } },
        [weak](std::size_t tapped) {
            if (auto self = weak.lock()) {
                // The row index doubles as the mode: 0 is all day, 1 is the schedule.
                self->m_selectedMode = std::int64_t(tapped);
                self->showSelection();
            }
        });
    // All day has no row for the picker, so it leaves its old cell; m_picker still holds it for
    // the next schedule row.
    if (m_selectedMode != 1)
        timePicker()->removeFromSuperview();
}

void JVCameraCruiseTimeModeSettingViewController::comfirmBtnClicked()
{
    std::optional<std::string> time;
    // The wheels count only for the schedule. All day passes no time and leaves the stored window
    // as it is.
    if (m_selectedMode == JVCameraCruiseTimeMode::kSchedule)
        time = JVCameraCruiseWindow { timePicker()->beginTime(), timePicker()->endTime() }.displayText();
    setCruiseTimeMode_timeString(m_selectedMode, time);
}

void JVCameraCruiseTimeModeSettingViewController::setCruiseTimeMode_timeString(std::int64_t mode,
    const std::optional<std::string>& timeString)
{
    auto& dp = dpManager();
    // A text that does not parse becomes an empty window, which the plan refuses for the schedule
    // and ignores for all day. The mode is compared with the one read by reloadDataSource, the
    // window with what the DP manager returns now. Going from all day to 08:00-18:30 gives two
    // writes, 177 and then 176; going back gives 176 alone.
    auto chosen = timeString ? JVCameraCruiseWindow::fromDisplayText(*timeString) : std::nullopt;
    auto plan = JVCameraCruiseTimeMode::writes(m_cruiseTimeMode,
        JVCameraCruiseWindow::fromDPValue(dp->valueForDP(JVCameraLiveDP::kCruiseTime)), mode,
        chosen.value_or(JVCameraCruiseWindow {}));
    if (!plan) {
        JXProgressUtils::showError(jv_localized("ipc_cruise_time_invalid"));
        return;
    }
    // An empty plan means the camera already holds the choice, unlike the nullopt above, which is
    // a refusal and keeps the sheet open.
    if (plan->empty()) {
        dismissVC();
        return;
    }
    JVProgressHUD::showDefaultLoadingMessage("", view());
    // The sheet stays until every write has answered, and closes whatever they said.
    auto self = sharedFromThis<JVCameraCruiseTimeModeSettingViewController>();
    // The strong self keeps the sheet alive until the last answer, so the loading display can be
    // taken down and closeBlock can still run.
    JVCameraCruiseWriter::run(dp, std::move(*plan), [self](const std::vector<JVCameraCruiseWriter::Failure>& failed) {
        JVProgressHUD::hideHUDFor(self->view());
        // Each named, so two failures are two notices; the settings page
        // then shows what the camera holds.
        for (const auto& f : failed)
            JXProgressUtils::showError(NSError::errorWithDomain(f.error.domain(), f.error.code(),
                nameOfPoint(f.dp) + ": " + f.error.localizedDescription()));
        self->dismissVC();
    });
}
