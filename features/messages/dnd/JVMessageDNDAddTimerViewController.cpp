/*
 * Edits one period held in m_model through three rows, where devices and weekdays are chosen on
 * pushed pickers and the times on wheels inside the table. The pickers and the timer cell report
 * back through delegate methods of this controller, which write into m_model. save sends the model
 * as an add or an update, depending on whether it has a timerId. On success close tells the change
 * block and then the delegate before it leaves the page; on failure the page stays open with its
 * values.
 */
#include "features/messages/dnd/JVMessageDNDAddTimerViewController.h"

#include <algorithm>

#include "features/messages/center/JVMessageTitleLabelCell.h"
#include "features/messages/dnd/JVDNDService.h"
#include "features/messages/dnd/JVMessageDNDTimerCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVMessageDNDAddTimerViewController);
JV_INSTANCE_VARIABLES(JVMessageDNDAddTimerViewController, m_table)

JVMessageDNDAddTimerViewController::JVMessageDNDAddTimerViewController(JVDNDEditorModel model)
    : m_model(std::move(model))
{
    setHidesBottomBarWhenPushed(true);
}

void JVMessageDNDAddTimerViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF5F6F8));
    // The same title whether the period is new or changed.
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("message_dnd_add")) });
    std::weak_ptr<JVMessageDNDAddTimerViewController> weak = weakFromThis<JVMessageDNDAddTimerViewController>();
    auto save = JVNavigationBarItem::itemWithTitle(jv_localized("save"));
    if (auto theme = JVTheme::theme())
        save->setNormalTintColor(theme->primary_button_bg_color());
    // Needs a controller already owned by a shared_ptr, so this belongs in viewDidLoad and not in
    // the constructor. The action itself captures only a weak pointer.
    save->setTarget(shared_from_this());
    save->setAction([weak](NSObject&, JVNavigationBarItem&) {
        if (auto self = weak.lock())
            self->save();
    });
    setJv_topBarRightItems(*this, { save });

    m_table = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
    m_table->setAccessibilityIdentifier("dnd_editor");
    m_table->jv_config_bundle([](JVTableViewMaker& m) {
        m.cls("DeviceCell", JVMessageTitleLabelCell::kClassName)
            .cls("RepeatCell", JVMessageTitleLabelCell::kClassName)
            .cls("TimerCell", JVMessageDNDTimerCell::kClassName);
    }, "JVMessageCenterModule");
    view()->addSubview(m_table);
    // Comes after the cell classes are registered and the table is stored, as reloadRows returns
    // at once without a table.
    reloadRows();
}

void JVMessageDNDAddTimerViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    const CGRect bounds = view()->bounds();
    const double top = JV_NaviBarHeight();
    // Fills the area below the navigation bar, with the height clamped at zero for a view still
    // smaller than the bar.
    m_table->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

// Both texts must parse before either is stored, so the period never mixes a new start with a
// rejected end. "24:00", for example, is refused by minutesOf and changes nothing.
void JVMessageDNDAddTimerViewController::setTimes(const std::string& startTime, const std::string& endTime)
{
    // The wheels write only "HH:mm"; anything else leaves the period as it is.
    if (!JVDNDTimerModel::minutesOf(startTime) || !JVDNDTimerModel::minutesOf(endTime))
        return;
    m_model.startTime = startTime;
    m_model.endTime = endTime;
}

// Called from the wheels. It does not rebuild the table, so the cell being turned is left alone.
void JVMessageDNDAddTimerViewController::timerChanged(const std::string& startTime, const std::string& endTime)
{
    setTimes(startTime, endTime);
}

// The repeat row shows the days as text, so the table has to be rebuilt. That also rebuilds the
// timer row, which keeps the user's times because setTimes has already stored them in m_model.
void JVMessageDNDAddTimerViewController::loopsChanged(const std::string& loops)
{
    m_model.loops = loops;
    reloadRows();
}

// No rebuild here: the device row has a fixed title and no detail text, so nothing on screen
// depends on the ids.
void JVMessageDNDAddTimerViewController::devicesChanged(const std::vector<std::string>& devIds)
{
    m_model.devIds = devIds;
}

void JVMessageDNDAddTimerViewController::openDevices()
{
    auto nav = navigationController();
    if (!nav)
        return;
    auto picker = std::make_shared<JVMessageDNDSelectDeviceViewController>();
    // The picker starts from the current choice, and its result replaces the whole list in
    // devicesChanged. It should be set up before the push, so that its first display already has
    // the ids.
    picker->setDevIds(m_model.devIds);
    picker->setDelegate(std::static_pointer_cast<JVMessageDNDSelectDeviceDelegate>(sharedFromThis<JVMessageDNDAddTimerViewController>()));
    nav->pushViewController(picker, true);
}

void JVMessageDNDAddTimerViewController::openWeek()
{
    auto nav = navigationController();
    if (!nav)
        return;
    auto picker = std::make_shared<JVMessageDNDSelectWeekViewController>();
    picker->setLoops(m_model.loops);
    // The controller is passed as its delegate interface; the cast changes the pointer type and
    // shares the same ownership. The answer arrives in loopsChanged.
    picker->setDelegate(std::static_pointer_cast<JVMessageDNDSelectWeekDeleage>(sharedFromThis<JVMessageDNDAddTimerViewController>()));
    nav->pushViewController(picker, true);
}

void JVMessageDNDAddTimerViewController::reloadRows()
{
    // The model can be changed through the delegate methods before the view has loaded; the first
    // build in viewDidLoad then picks up those values.
    if (!m_table)
        return;
    std::weak_ptr<JVMessageDNDAddTimerViewController> weak = weakFromThis<JVMessageDNDAddTimerViewController>();
    m_table->jv_setup([&](JVTableViewMaker& m) {
        m.section("devices").headerHeight(16);
        m.cell("DeviceCell").height(56).accessibilityIdentifier("info_no_disturbing_device")
            .rawModel(JVMessageTitleLabelCell::Row { jv_localized("message_dnd_device"), std::nullopt })
            .selectBlock([weak](const auto&) {
                if (auto self = weak.lock())
                    self->openDevices();
            });
        m.section("repeat").headerHeight(JVTableSectionMinimumHeight);
        m.cell("RepeatCell").height(56).accessibilityIdentifier("info_repetition")
            .rawModel(JVMessageTitleLabelCell::Row { jv_localized("message_dnd_repeat"), JVDNDEditorModel::repeatText(m_model.loops) })
            .selectBlock([weak](const auto&) {
                if (auto self = weak.lock())
                    self->openWeek();
            });
        m.section("time").headerHeight(JVTableSectionMinimumHeight);
        m.cell("TimerCell").height(JVMessageDNDTimerCell::kHeight).accessibilityIdentifier("dnd_times").rawModel(
            JVMessageDNDTimerCell::Row { m_model.startTime, m_model.endTime,
                std::static_pointer_cast<JVMessageDNDTimerCellDelegate>(sharedFromThis<JVMessageDNDAddTimerViewController>()) });
    });
}

void JVMessageDNDAddTimerViewController::save()
{
    // The one check made before sending: a period must cover at least one device. Days and times
    // go out as the model holds them.
    if (m_model.devIds.empty()) {
        JXProgressUtils::showError(jv_localized("message_dnd_select_device"));
        return;
    }
    showProgressView();
    std::weak_ptr<JVMessageDNDAddTimerViewController> weak = weakFromThis<JVMessageDNDAddTimerViewController>();
    // Fixed when the request starts and captured by value, so close later reports the kind of
    // request that was really sent.
    const bool adding = !m_model.timerId;
    auto done = [weak, adding] {
        if (auto self = weak.lock()) {
            self->hideProgressView();
            self->close(adding);
        }
    };
    auto failed = [weak](const NSError& error) {
        // The progress view belongs to this page and is hidden only if the page still exists,
        // while the error is shown either way.
        if (auto self = weak.lock())
            self->hideProgressView();
        JXProgressUtils::showError(error);
    };
    // The same two blocks serve both requests, so add and update differ only in the id sent and in
    // the value of adding.
    if (m_model.timerId)
        JVDNDService::modifyDNDWithTimerId(*m_model.timerId, m_model.startTime, m_model.endTime, m_model.devIds,
            m_model.loops, done, failed);
    else
        JVDNDService::addDNDWithStartTime(m_model.startTime, m_model.endTime, m_model.devIds, m_model.loops, done, failed);
}

// Reached only from the success block of save. The notifications come before the navigation, so
// they are delivered even without a navigation controller.
void JVMessageDNDAddTimerViewController::close(bool added)
{
    if (m_didChange)
        m_didChange();
    // The delegate is held weakly; if it has gone, this step is skipped and the page still closes.
    if (auto delegate = m_delegate.lock()) {
        if (added)
            delegate->addTimerSuccess();
        else
            delegate->modifyTimerSuccess();
    }
    auto nav = navigationController();
    if (!nav)
        return;
    // A presented stack is dismissed as a whole, whatever its depth; only a stack that was not
    // presented pops back to the page below.
    if (nav->presentingViewController()) {
        nav->dismissViewControllerAnimated(true);
        return;
    }
    nav->popViewControllerAnimated(true);
}
