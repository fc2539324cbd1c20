/*
 * Keeps one JVDNDEditorModel as the state behind a strip of day buttons and a table, and sends it
 * to JVDNDService on save. A day button or device row changes m_model first, and updateDays or
 * reloadRows then redraws from it. The homes come from a request started in viewDidLoad, so the
 * table is first built without them and rebuilt when the answer arrives. A successful save or
 * removal ends in close, which runs the change block and then leaves the page. Callbacks hold the
 * controller weakly and lock it before touching its state.
 */
#include "features/messages/dnd/JVDNDEditorViewController.h"

#include <algorithm>

#include "features/messages/dnd/JVDNDService.h"
#include "features/messages/dnd/JVMessageDNDTimerCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/table/JVSHTitleTableViewCell.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVDNDEditorViewController);

namespace {

constexpr double kDaysHeight = 48;
// A text the formatter cannot read gives nullopt, which is how setTimes recognises input to
// ignore.
std::optional<NSDate> timeOfDay(const std::string& text)
{
    NSDateFormatter formatter;
    formatter.setDateFormat("HH:mm");
    return formatter.dateFromString(text);
}

} // namespace

JVDNDEditorViewController::JVDNDEditorViewController(JVDNDEditorModel model)
    : m_model(std::move(model))
{
    setHidesBottomBarWhenPushed(true);
}

void JVDNDEditorViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF5F6F8));
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("dnd_periods")) });
    std::weak_ptr<JVDNDEditorViewController> weak = weakFromThis<JVDNDEditorViewController>();
    auto save = JVNavigationBarItem::itemWithTitle(jv_localized("dnd_save"));
    // shared_from_this works only once a shared_ptr owns the controller, so this wiring cannot
    // move into the constructor.
    save->setTarget(shared_from_this());
    save->setAction([weak](NSObject&, JVNavigationBarItem&) {
        if (auto self = weak.lock())
            self->save();
    });
    setJv_topBarRightItems(*this, { save });

    // The index is also the position in m_model.loops, Sunday first. updateDays and
    // viewDidLayoutSubviews rely on m_days[i] being day i, so the buttons must be added in this
    // order.
    for (int day = 0; day < 7; ++day) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setTitle(jv_localized(JVDNDEditorModel::dayKey(day)), UIControlStateNormal);
        button->setAccessibilityIdentifier("dnd_day_" + std::to_string(day));
        button->addTarget([weak, day](UIControl&) {
            if (auto self = weak.lock())
                self->toggleDay(day);
        }, UIControlEventTouchUpInside);
        view()->addSubview(button);
        m_days.push_back(button);
    }
    m_table = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
    m_table->setAccessibilityIdentifier("dnd_editor");
    m_table->jv_config_bundle([](JVTableViewMaker& m) {
        m.cls("row", JVSHTitleTableViewCell::kClassName).cls("timer", JVMessageDNDTimerCell::kClassName);
    }, "JVMessageCenterModule");
    view()->addSubview(m_table);
    updateDays();
    // reloadRows uses m_table unchecked, so the table has to exist by now. This first pass shows
    // the times and, for an existing period, the delete row; the home sections follow with the
    // answer below.
    reloadRows();
    JVDNDService::getDNDDeviceListSuccess(
        [weak](std::vector<JVDNDFamilyModel> homes) {
            if (auto self = weak.lock()) {
                self->m_homes = std::move(homes);
                self->m_devicesLoaded = true;
                self->reloadRows();
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                self->m_devicesLoaded = true;
                self->reloadRows();
            }
            // Outside the lock on purpose of scope: the error is shown even when the editor has
            // gone in the meantime, while the state above is changed only if it still exists.
            JXProgressUtils::showError(error);
        });
}

void JVDNDEditorViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    double width = bounds.size.width;
    // Seven equal columns side by side: at a width of 700 each is 100 wide, and day 2 starts at x
    // = 200.
    for (std::size_t i = 0; i < m_days.size(); ++i)
        m_days[i]->setFrame({ width / 7 * double(i), top, width / 7, kDaysHeight });
    top += kDaysHeight;
    // The table takes what the bar and the day strip leave. The clamp keeps its height from going
    // negative while the view is still smaller than those two, for example before it has a real
    // size.
    m_table->setFrame({ 0, top, width, std::max(0.0, bounds.size.height - top) });
}

// Both times are taken or neither is, so a bad end cannot leave a new start beside an old end. The
// rows are not rebuilt here: the wheels already show what was turned, and the next reloadRows
// reads the new values from m_model.
void JVDNDEditorViewController::setTimes(const std::string& startTime, const std::string& endTime)
{
    // The wheels write only "HH:mm"; anything else leaves the period as it is.
    if (!timeOfDay(startTime) || !timeOfDay(endTime))
        return;
    m_model.startTime = startTime;
    m_model.endTime = endTime;
}

// The model decides whether the change is allowed, and a false result shows the message about no
// selected day. The strip is redrawn in both cases, so it shows what the model holds and not what
// was tapped.
void JVDNDEditorViewController::toggleDay(int day)
{
    if (!m_model.toggleDay(day))
        JXProgressUtils::showError(jv_localized("scene_no_repeat_selected"));
    updateDays();
}

void JVDNDEditorViewController::toggleDevice(const std::string& devId)
{
    m_model.toggleDevice(devId);
    reloadRows();
}

void JVDNDEditorViewController::updateDays()
{
    for (std::size_t i = 0; i < m_days.size(); ++i) {
        // The length is checked before indexing, so a text that does not have 7 characters draws
        // every day as off. With "0111110" the buttons for Sunday and Saturday are white and the
        // five between them blue.
        bool on = m_model.loops.size() == 7 && m_model.loops[i] == '1';
        m_days[i]->setBackgroundColor(on ? JV_HexColor(0x097FFF) : UIColor::whiteColor());
        m_days[i]->setTitleColor(on ? UIColor::whiteColor() : JV_HexColor(0x6B6F7A), UIControlStateNormal);
    }
}

// Describes the whole table again from m_model, m_homes and m_devicesLoaded, so a caller changes
// those first and then calls this. Nothing is patched row by row.
void JVDNDEditorViewController::reloadRows()
{
    std::weak_ptr<JVDNDEditorViewController> weak = weakFromThis<JVDNDEditorViewController>();
    m_table->jv_setup([&](JVTableViewMaker& m) {
        m.section("times").headerHeight(12);
        m.cell("timer").height(JVMessageDNDTimerCell::kHeight).accessibilityIdentifier("dnd_times").rawModel(
            JVMessageDNDTimerCell::Row { m_model.startTime, m_model.endTime,
                [weak](const std::string& start, const std::string& end) {
                    if (auto self = weak.lock())
                        self->setTimes(start, end);
                } });
        // m_devicesLoaded separates "no answer yet" from "nothing to choose"; without it the row
        // would flash up while the request runs. all_of is true for an empty range, so having no
        // homes at all counts the same as having homes without devices.
        if (m_devicesLoaded && std::all_of(m_homes.begin(), m_homes.end(), [](const auto& h) { return h.devices.empty(); })) {
            m.section("no-devices").headerHeight(12);
            m.cell("row").height(48).rawModel(jv_localized("devicelist_nodevice"));
        }
        for (const auto& home : m_homes) {
            m.section("home-" + std::to_string(home.ownerId)).headerTitle(home.locationName).headerHeight(32);
            for (const auto& device : home.devices) {
                std::string text = std::string(m_model.hasDevice(device.devId) ? "\u2611 " : "\u2610 ") + device.deviceName;
                // The select block outlives this loop, so it gets its own copy of the id and not a
                // reference into m_homes.
                std::string devId = device.devId;
                m.cell("row").height(48).rawModel(text).selectBlock([weak, devId](const auto&) {
                    if (auto self = weak.lock())
                        self->toggleDevice(devId);
                });
            }
        }
        // Only a period that already has an id can be deleted, so a new one gets no such row.
        if (m_model.timerId) {
            m.section("delete").headerHeight(24);
            m.cell("row").height(48).rawModel(jv_localized("dnd_delete")).selectBlock([weak](const auto&) {
                if (auto self = weak.lock())
                    self->remove();
            });
        }
    });
}

void JVDNDEditorViewController::save()
{
    // Checked before any request goes out; a refused save leaves the page and its choices as they
    // are.
    if (!m_model.canSave()) {
        JXProgressUtils::showError(jv_localized("dnd_choose_device"));
        return;
    }
    std::weak_ptr<JVDNDEditorViewController> weak = weakFromThis<JVDNDEditorViewController>();
    auto done = [weak] {
        if (auto self = weak.lock())
            self->close();
    };
    // On failure the editor stays open with its model unchanged, so the user can save again. Once
    // the editor is gone the error is dropped.
    auto failed = [weak](const NSError& error) {
        if (weak.lock())
            JXProgressUtils::showError(error);
    };
    // The presence of timerId decides between changing an existing period and adding a new one;
    // both send the same four values and share the same two blocks.
    if (m_model.timerId)
        JVDNDService::modifyDNDWithTimerId(*m_model.timerId, m_model.startTime, m_model.endTime, m_model.devIds,
            m_model.loops, done, failed);
    else
        JVDNDService::addDNDWithStartTime(m_model.startTime, m_model.endTime, m_model.devIds, m_model.loops, done, failed);
}

void JVDNDEditorViewController::remove()
{
    // timerId is dereferenced below, and remove is public, so it can be called for a period that
    // was never stored.
    if (!m_model.timerId)
        return;
    std::weak_ptr<JVDNDEditorViewController> weak = weakFromThis<JVDNDEditorViewController>();
    JVDNDService::removeDNDWithTimerId(*m_model.timerId,
        [weak] {
            if (auto self = weak.lock())
                self->close();
        },
        [weak](const NSError& error) {
            if (weak.lock())
                JXProgressUtils::showError(error);
        });
}

void JVDNDEditorViewController::close()
{
    // Runs before the navigation checks, so the owner hears of the change even when there is no
    // navigation controller to leave.
    if (m_didChange)
        m_didChange();
    auto nav = navigationController();
    if (!nav)
        return;
    // Presented as the root of its own bar (no period yet): it goes as a whole.
    if (nav->viewControllers().size() == 1 && nav->presentingViewController()) {
        // Popping the only controller of a stack does nothing in UIKit, so a presented stack with
        // just this page has to be dismissed. With a list beneath the editor the count is 2 and
        // the pop below applies.
        nav->dismissViewControllerAnimated(true);
        return;
    }
    nav->popViewControllerAnimated(true);
}
