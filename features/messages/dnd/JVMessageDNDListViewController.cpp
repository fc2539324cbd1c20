/*
 * Keeps the periods and the master switch as optionals, where empty means not read yet, and
 * rebuilds the whole table from them through reloadRows after nearly every change. Reads and
 * writes go to JVDNDService, and their callbacks hold the page weakly, so a late answer does
 * nothing to a page that has gone. A switch flip shows at once and is undone on refusal, while a
 * deletion touches the list only after it was accepted. Accepted changes are passed on to the
 * page's own delegate.
 */
#include "features/messages/dnd/JVMessageDNDListViewController.h"

#include <algorithm>

#include "features/messages/center/JVMessageSettingSwitchCell.h"
#include "features/messages/dnd/JVDNDEditorModel.h"
#include "features/messages/dnd/JVMessageDNDAddTimerViewController.h"
#include "features/messages/dnd/JVDNDService.h"
#include "features/messages/dnd/JVMessageDNDAddCell.h"
#include "features/messages/dnd/JVMessageDNDListInfoCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/table/JVSHTitleTableViewCell.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVMessageDNDListViewController);
JV_INSTANCE_VARIABLES(JVMessageDNDListViewController, m_table)

JVMessageDNDListViewController::JVMessageDNDListViewController()
{
    setHidesBottomBarWhenPushed(true);
}

void JVMessageDNDListViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF5F6F8));
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("message_dnd_schedule")) });
    std::weak_ptr<JVMessageDNDListViewController> weak = weakFromThis<JVMessageDNDListViewController>();
    // The empty frame is enough here, since viewDidLayoutSubviews sets the real one.
    m_table = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
    m_table->setAccessibilityIdentifier("dnd_list");
    // Clear of the home indicator's strip on screens without a notch.
    if (!JV_IsNotchScreen())
        m_table->setContentInset({ 0, 0, 32, 0 });
    m_table->jv_config_bundle([](JVTableViewMaker& m) {
        m.cls("period", JVMessageDNDListInfoCell::kClassName).cls("note", JVSHTitleTableViewCell::kClassName)
            .cls("switch", JVMessageSettingSwitchCell::kClassName).cls("add", JVMessageDNDAddCell::kClassName);
    }, "JVMessageCenterModule");
    view()->addSubview(m_table);
    // This comes last because the answers rebuild the rows of m_table.
    loadAll();
}

void JVMessageDNDListViewController::loadAll() { load(true); }

void JVMessageDNDListViewController::load(bool withSwitch)
{
    // One spinner over the reads, gone when the last has ended.
    showProgressView();
    std::weak_ptr<JVMessageDNDListViewController> weak = weakFromThis<JVMessageDNDListViewController>();
    // Both reads share this one counter through the copies of the closure. With the switch it goes
    // from 2 to 1 to 0, and the spinner leaves at 0, whichever read ends last. Each read must
    // therefore call its closure exactly once, on success and on failure alike; a missed call
    // would leave the spinner up.
    auto left = std::make_shared<int>(withSwitch ? 2 : 1);
    auto ended = [weak, left] {
        if (--*left == 0)
            if (auto self = weak.lock())
                self->hideProgressView();
    };
    if (withSwitch)
        loadSwitch(ended);
    loadPeriods(ended);
}

void JVMessageDNDListViewController::retry()
{
    // What failed is read again: the periods, and the switch when its
    // first read failed too (else it would stay disabled over them).
    load(!m_dndOpen.has_value());
}

// A failed read leaves m_dndOpen as it was. If it was never read it stays nullopt, which is what
// retry looks at to decide whether to ask for the switch again.
void JVMessageDNDListViewController::loadSwitch(std::function<void()> finished)
{
    std::weak_ptr<JVMessageDNDListViewController> weak = weakFromThis<JVMessageDNDListViewController>();
    JVDNDService::getDeviceDNDSettingSuccess(
        [weak, finished](bool open) {
            if (auto self = weak.lock()) {
                self->m_dndOpen = open;
                self->reloadRows();
            }
            // This runs even when the page has gone; the closure checks for the page itself.
            finished();
        },
        [finished](const NSError& error) {
            finished();
            JXProgressUtils::showError(error);
        });
}

// The new state is shown before the cloud has answered, and the delegate hears of it only once it
// is accepted.
void JVMessageDNDListViewController::setDNDOpen(bool open)
{
    // Nothing can be set before the first read, and a flip to the current state sends no request.
    // The failure path below relies on this check.
    if (!m_dndOpen || *m_dndOpen == open)
        return;
    m_dndOpen = open;
    reloadRows();
    std::weak_ptr<JVMessageDNDListViewController> weak = weakFromThis<JVMessageDNDListViewController>();
    JVDNDService::setDeviceDNDSetting(open,
        [weak, open] {
            if (auto self = weak.lock())
                if (auto delegate = self->m_delegate.lock())
                    delegate->alarmDNDEnableStatusChanged(open);
        },
        [weak, open](const NSError& error) {
            if (auto self = weak.lock()) {
                // Only a real change gets past the check at the top, so the opposite of open is
                // the state before this call: switching from on to off and being refused gives
                // !false, which is on again.
                self->m_dndOpen = !open;
                self->reloadRows();
            }
            JXProgressUtils::showError(error);
        });
}

void JVMessageDNDListViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // The table starts under the navigation bar; the floor of 0 covers a view still lower than the
    // bar.
    m_table->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

void JVMessageDNDListViewController::loadPeriods(std::function<void()> finished)
{
    // Callers may leave the argument out, and calling an empty std::function throws, so a closure
    // that does nothing takes its place.
    if (!finished)
        finished = [] {};
    std::weak_ptr<JVMessageDNDListViewController> weak = weakFromThis<JVMessageDNDListViewController>();
    // Only the latest read counts: an older answer arriving late would show
    // the list as it was before a save.
    const std::uint64_t load = ++m_loads;
    JVDNDService::getDNDListSuccess(
        [weak, load, finished](std::vector<JVDNDTimerModel> periods) {
            // With two reads under way, numbered 1 and 2, m_loads is 2, so the answer to read 1
            // changes no rows and is not passed to the delegate. It still calls finished below, as
            // its own spinner count waits for it.
            if (auto self = weak.lock(); self && load == self->m_loads) {
                self->m_failed = false;
                self->m_periods = std::move(periods);
                self->reloadRows();
                if (auto delegate = self->m_delegate.lock())
                    delegate->addTimerSuccess(*self->m_periods);
            }
            finished();
        },
        [weak, load, finished](const NSError& error) {
            finished();
            // An outdated failure is dropped without a message, because a newer read will decide
            // what the page shows.
            if (auto self = weak.lock(); self && load == self->m_loads) {
                // Periods read before stay, and the switch over them: only a
                // list never read offers to load again.
                self->m_failed = !self->m_periods;
                self->reloadRows();
                JXProgressUtils::showError(error);
            }
        });
}

void JVMessageDNDListViewController::reloadRows()
{
    // An answer may come before the page is first shown (under an editor).
    if (!m_table)
        return;
    // The row blocks hold the page weakly: the page owns the table, so strong references kept in
    // its rows would form a cycle and keep both alive.
    std::weak_ptr<JVMessageDNDListViewController> weak = weakFromThis<JVMessageDNDListViewController>();
    m_table->jv_setup([&](JVTableViewMaker& m) {
        // Without a list there is only the bare section, plus the retry note after a failure. The
        // early return also leaves out the switch and the add row until the periods are known.
        if (!m_periods) {
            m.section("periods").headerHeight(16);
            if (m_failed)
                m.cell("note").height(56).rawModel(jv_localized("message_load_again")).selectBlock([weak](const auto&) {
                    if (auto self = weak.lock())
                        self->retry();
                });
            return;
        }
        // The switch and its header show only over at least one period.
        m.section("switch").headerHeight(m_periods->empty() ? JVTableSectionMinimumHeight : 16);
        // A state not read yet is drawn as off and disabled, so it cannot be flipped before the
        // real value is there.
        if (!m_periods->empty())
            m.cell("switch").height(56).accessibilityIdentifier("dnd_master_switch").rawModel(JVMessageSettingSwitchCell::Row {
                jv_localized("message_dnd_switch"), m_dndOpen.value_or(false), m_dndOpen.has_value(),
                std::static_pointer_cast<JVMessageSettingSwitchCellDelegate>(sharedFromThis<JVMessageDNDListViewController>()) });
        for (const auto& period : *m_periods) {
            // The blocks take copies, the id here and the whole period for the editor, because a
            // later read replaces m_periods and a reference into it would dangle.
            const std::int64_t timerId = period.timerId;
            m.section("period-" + std::to_string(timerId)).headerHeight(16);
            m.cell("period").height(JVMessageDNDListInfoCell::kHeight).accessibilityIdentifier("dialog_switch_list_item")
                .rawModel(period)
                .isEditable(true).canDeteleNotEdit(true).editStyle(2 /* the builder's delete */)
                .deleteTitle(jv_localized("operation_delete"))
                .deleteBlock([weak, timerId](const auto&) {
                    if (auto self = weak.lock())
                        self->removePeriod(timerId);
                })
                .selectBlock([weak, period](const auto&) {
                    if (auto self = weak.lock())
                        self->openEditor(period);
                });
        }
        m.section("add").headerHeight(16);
        m.cell("add").height(56).accessibilityIdentifier("dnd_add_row").rawModel(jv_localized("message_dnd_add"))
            .selectBlock([weak](const auto&) {
                if (auto self = weak.lock())
                    self->openEditor(std::nullopt);
            });
    });
}

// The period stays in the list until the cloud confirms, so a failure only has to hide the spinner
// and show the error.
void JVMessageDNDListViewController::removePeriod(std::int64_t timerId)
{
    showProgressView();
    std::weak_ptr<JVMessageDNDListViewController> weak = weakFromThis<JVMessageDNDListViewController>();
    JVDNDService::removeDNDWithTimerId(timerId,
        [weak, timerId] {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideProgressView();
            auto& periods = self->m_periods;
            // A read may have replaced the list while the deletion was under way, so the period is
            // looked up again by id. Without a list the iterator is just a placeholder; the check
            // below tests periods first and never compares it.
            auto gone = periods ? std::find_if(periods->begin(), periods->end(),
                                      [&](const JVDNDTimerModel& p) { return p.timerId == timerId; })
                                : decltype(periods->begin()) {};
            if (!periods || gone == periods->end()) {
                self->reloadRows();
            } else {
                // The switch heads section 0, each period has a section of its own.
                const long section = long(gone - periods->begin()) + 1;
                periods->erase(gone);
                // The last period takes the switch with it: that needs the whole list again.
                if (periods->empty())
                    self->reloadRows();
                else
                    self->m_table->jv_deleteRows({ NSIndexPath(section, 0) });
            }
            // The delegate gets the remaining periods even when the id was no longer found, as the
            // deletion itself went through.
            if (auto delegate = self->m_delegate.lock(); delegate && self->m_periods)
                delegate->removeTimerSuccess(*self->m_periods);
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->hideProgressView();
            JXProgressUtils::showError(error);
        });
}

// No period means a new one; otherwise the editor starts from the given period. It reports back
// through the delegate set here, which it holds weakly, and that report is what makes the list
// read again.
void JVMessageDNDListViewController::openEditor(const std::optional<JVDNDTimerModel>& period)
{
    auto editor = std::make_shared<JVMessageDNDAddTimerViewController>(
        period ? JVDNDEditorModel::editing(*period) : JVDNDEditorModel::newPeriod());
    editor->setDelegate(std::static_pointer_cast<JVMessageDNDAddTimerDelegate>(sharedFromThis<JVMessageDNDListViewController>()));
    presentViewController(JVNavigationController::initWithRootViewController(editor), true);
}

void JVMessageDNDListViewController::addTimerSuccess() { loadAll(); }

// An added and a changed period are handled alike: the list is not patched but read again,
// together with the switch.
void JVMessageDNDListViewController::modifyTimerSuccess() { addTimerSuccess(); }

void JVMessageDNDListViewController::switchCellStatusDidChanged(JVMessageSettingSwitchCell& cell)
{
    setDNDOpen(cell.switchIsOn());
}
