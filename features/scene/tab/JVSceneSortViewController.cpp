/*
 * Shows the home's rules of one kind in a table that stays in editing mode, where rows are dragged
 * into a new order or deleted. Data flows from loadData through showRules into m_rules, which the
 * table reads by row number, so each change of a row has to reach both m_rules and the table.
 * Drags change only the local order, and save sends the ids from order() in one request. A delete
 * goes to the service at once, and its row leaves when that succeeds. The answers hold the page
 * weakly, so closing it while a request is under way is fine.
 */
#include "features/scene/tab/JVSceneSortViewController.h"

#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/local/JVDelLocalSceneService.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/JVUsageEvent.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/empty/JVEmptyView.h"

JV_REGISTER_CLASS(JVSceneSortViewController);
JV_REGISTER_CLASS(JVSceneSortTableViewCell);

namespace {

constexpr const char* kRowKind = "item";

} // namespace

// Uses the same identifier that the table registers the class under, so a cell made without
// arguments belongs to the same reuse pool.
JVSceneSortTableViewCell::JVSceneSortTableViewCell() : JVSceneSortTableViewCell(UITableViewCellStyle::Default, kRowKind) {}

JVSceneSortTableViewCell::JVSceneSortTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    // A row is only dragged or deleted here, so a tap should not leave it highlighted.
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(16));
    m_title->setTextColor(JV_HexColor(0x22242C));
    contentView()->addSubview(m_title);
}

void JVSceneSortTableViewCell::setRule(const JarvoSmartSceneModel& rule)
{
    m_title->setText(rule.name);
    setAccessibilityIdentifier("scenesort_list");
}

void JVSceneSortTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    // The name starts 16 points in and stops 32 short of the right edge: a content width of 320
    // leaves 272 for it. The floor of 0 matters for a cell laid out before it has a size, where 0
    // - 48 would give a negative width.
    m_title->setFrame(CGRect::make(16, 0, std::max(0.0, b.size.width - 16 - 32), b.size.height));
}

void JVSceneSortViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    // The page leaves through "done"; while there is none (loading, a
    // failed load, nothing left to order) "cancel" takes its place on the
    // left, as a page sheet here cannot be pulled down.
    setRightButtonWithShow(false);
    // The title is chosen once, here, so setEditAutomations has to be called before the view
    // loads.
    setJv_naviBarCenterItem(*this,
        JVNavigationBarItem::centerItem(jv_localized(m_automations ? "jv_automatic" : "scene_ui_one_click_excute")));
    m_table = std::make_shared<UITableView>(
        CGRect::make(0, JV_NaviBarHeight(), JV_ScreenWidth(), JV_ScreenHeight() - JV_NaviBarHeight()), UITableViewStyle::Plain);
    // Registered before the first reload, because cellForRow dequeues by this identifier and
    // expects a cell of this class.
    m_table->registerClass<JVSceneSortTableViewCell>(kRowKind);
    m_table->setRowHeight(kRowHeight);
    m_table->setSectionHeaderHeight(9);
    m_table->setDataSource(sharedFromThis<JVSceneSortViewController>());
    m_table->setDelegate(sharedFromThis<JVSceneSortViewController>());
    m_table->setEditing(true);
    view()->addSubview(m_table);
    m_empty = std::make_shared<JVEmptyView>();
    m_empty->setImage(UIImage::imageNamed(imageNameForEmptyView().value_or("jv_list_empty")));
    m_empty->setTitle(titleForEmptyView().value_or(""));
    setJv_emptyView(*view(), m_empty);
    // Comes last because the answers use m_table and the empty view, which have to exist by then.
    loadData();
}

std::optional<std::string> JVSceneSortViewController::titleForEmptyView()
{
    return jv_localized(m_automations ? "jv_no_smart" : "jv_no_manual");
}

// Puts one button on the bar at a time: "cancel" on the left, or "done" on the right, with an
// eraser item on the other side. Both items are made on first need and kept, so switching back and
// forth reuses them and their actions.
void JVSceneSortViewController::setRightButtonWithShow(bool show)
{
    m_doneShown = show;
    if (!show) {
        setJv_naviBarRightItem(*this, JVNavigationBarItem::eraserItem());
        if (!m_cancel) {
            m_cancel = JVNavigationBarItem::itemWithTitle(jv_localized("cancel"));
            m_cancel->setAccessibilityIdentifier("scenesort_cancel");
            m_cancel->setTargetAction(sharedFromThis<JVSceneSortViewController>(), &JVSceneSortViewController::cancelItemAction);
        }
        setJv_topBarBackItem(*this, m_cancel);
        return;
    }
    setJv_topBarBackItem(*this, JVNavigationBarItem::eraserItem());
    if (!m_save) {
        m_save = JVNavigationBarItem::itemWithTitle(jv_localized("done"));
        m_save->setAccessibilityIdentifier("scenesort_save");
        if (auto theme = JVTheme::theme())
            m_save->setNormalTintColor(theme->primary_button_bg_color());
        m_save->setTargetAction(sharedFromThis<JVSceneSortViewController>(), &JVSceneSortViewController::saveItemAction);
    }
    setJv_naviBarRightItem(*this, m_save);
}

void JVSceneSortViewController::cancelItemAction(JVNavigationBarItem&)
{
    // When the page sits in a navigation controller, that controller is what gets dismissed; a
    // page presented on its own dismisses itself.
    if (auto nav = navigationController())
        nav->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}

void JVSceneSortViewController::loadData()
{
    showLoadingView();
    std::weak_ptr<JVSceneSortViewController> weak = weakFromThis<JVSceneSortViewController>();
    JarvoSmartSceneManager::sharedInstance()->getSceneListWithHomeId(JVSmartSceneHomeBiz::sharedInstance()->homeId(),
        [weak](const std::vector<std::shared_ptr<JarvoSmartSceneModel>>& scenes, bool) {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideLoadingView();
            // The answer holds both kinds of rule in one list. JVSceneLists::split is also what
            // the tab's index page uses, so both screens agree on which rule belongs where.
            auto pages = JVSceneLists::split(scenes);
            self->showRules(self->m_automations ? pages.automations : pages.scenes);
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideLoadingView();
            // m_rules is not touched on failure; only the bar goes back to "cancel", so the user
            // has a way out.
            self->setRightButtonWithShow(false);
            JXProgressUtils::showError(error);
        });
}

void JVSceneSortViewController::showRules(std::vector<std::shared_ptr<JarvoSmartSceneModel>> rules)
{
    // Null entries go first, since the cells and order() dereference each rule without a check.
    std::erase(rules, nullptr);
    m_rules = std::move(rules);
    bool any = !m_rules.empty();
    setRightButtonWithShow(any);
    m_table->setHidden(!any);
    if (any)
        jv_hideEmptyView(*view(), false);
    else
        jv_showEmptyView(*view(), false);
    // Reloads only after m_rules holds the new list, because the row count and the cells are read
    // from it.
    m_table->reloadData();
}

long JVSceneSortViewController::tableView_numberOfRowsInSection(UITableView&, long) { return long(m_rules.size()); }

std::shared_ptr<UITableViewCell> JVSceneSortViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVSceneSortTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(kRowKind, indexPath));
    if (cell && indexPath.row() < long(m_rules.size()))
        cell->setRule(*m_rules[std::size_t(indexPath.row())]);
    return cell;
}

std::optional<bool> JVSceneSortViewController::tableView_canMoveRowAtIndexPath(UITableView&, const NSIndexPath&) { return true; }

std::optional<bool> JVSceneSortViewController::tableView_canEditRowAtIndexPath(UITableView&, const NSIndexPath&) { return true; }

// The target is the place after the removal, as the table counts it. With A B C D, moving 0 to 2
// first leaves B C D and then inserts A at 2, giving B C A D. Moving to the last index inserts at
// the end. Callers check both indexes beforehand.
void JVSceneSortViewController::moveRule(std::size_t from, std::size_t to)
{
    auto rule = m_rules[from];
    m_rules.erase(m_rules.begin() + std::ptrdiff_t(from));
    m_rules.insert(m_rules.begin() + std::ptrdiff_t(to), rule);
}

void JVSceneSortViewController::tableView_moveRowAtIndexPath_toIndexPath(UITableView&, const NSIndexPath& from,
    const NSIndexPath& to)
{
    // Negative rows are ruled out before the casts, since -1 as a size_t would become a huge
    // index.
    if (from.row() < 0 || to.row() < 0 || std::size_t(from.row()) >= m_rules.size() || std::size_t(to.row()) >= m_rules.size())
        return;
    moveRule(std::size_t(from.row()), std::size_t(to.row()));
    jv_usageEvent(kEventRowMoved);
}

void JVSceneSortViewController::move(std::size_t from, std::size_t to)
{
    // Equal indexes leave nothing to do, so neither the list nor the table is touched.
    if (from >= m_rules.size() || to >= m_rules.size() || from == to)
        return;
    // The list changes first, so a table that asks for rows during the move already finds the new
    // order.
    moveRule(from, to);
    m_table->moveRowAtIndexPath_toIndexPath(NSIndexPath(0, long(from)), NSIndexPath(0, long(to)));
}

void JVSceneSortViewController::tableView_commitEditingStyle_forRowAtIndexPath(UITableView&,
    UITableViewCellEditingStyle style, const NSIndexPath& indexPath)
{
    if (style == UITableViewCellEditingStyle::Delete && indexPath.row() >= 0)
        deleteScene(std::size_t(indexPath.row()));
}

void JVSceneSortViewController::deleteScene(std::size_t row)
{
    if (row >= m_rules.size())
        return;
    // Keeps the rule itself and not its row number, which may be out of date when the service
    // answers.
    auto rule = m_rules[row];
    m_delete = std::make_shared<JVDelLocalSceneService>();
    std::weak_ptr<JVSceneSortViewController> weak = weakFromThis<JVSceneSortViewController>();
    m_delete->deleteSceneWithSceneModel_success_failure(rule,
        [weak, rule] {
            // Sent before the page is looked up, so other screens hear of the delete even when
            // this one has been closed.
            NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneListUpdate);
            auto self = weak.lock();
            if (!self)
                return;
            // The row may have moved while the delete was under way.
            auto it = std::find(self->m_rules.begin(), self->m_rules.end(), rule);
            // The search compares pointers, so a rule whose object is no longer in the list, for
            // example after a reload, has no row to take away.
            if (it == self->m_rules.end())
                return;
            long index = long(it - self->m_rules.begin());
            // Removed from the list before the table is told, so that the row count it reads
            // already matches the deletion.
            self->m_rules.erase(it);
            self->m_table->deleteRowsAtIndexPaths_withRowAnimation({ NSIndexPath(0, index) }, UITableViewRowAnimation::Fade);
            // With the last rule gone, showRules swaps the table for the empty view and "done" for
            // "cancel".
            if (self->m_rules.empty())
                self->showRules({});
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVSceneSortViewController::saveItemAction(JVNavigationBarItem&) { save(); }

std::vector<std::string> JVSceneSortViewController::order() const
{
    std::vector<std::string> ids;
    for (const auto& rule : m_rules)
        ids.push_back(rule->sceneId);
    return ids;
}

void JVSceneSortViewController::save()
{
    // One order on its way at a time: a second tap would send it twice.
    if (m_saving || m_rules.empty())
        return;
    // Set before the request, so an answer that arrives within the call still clears it. Both
    // answers reset it; otherwise "done" would stay dead after a refused order.
    m_saving = true;
    std::weak_ptr<JVSceneSortViewController> weak = weakFromThis<JVSceneSortViewController>();
    JVSmartSceneHomeBiz::sharedInstance()->sort(order(),
        [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_saving = false;
            NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneListUpdate);
            if (auto nav = self->navigationController())
                nav->dismissViewControllerAnimated(true);
            else
                self->dismissViewControllerAnimated(true);
        },
        [weak](const NSError& error) {
            // A refused order only frees "done" again; the rows keep the user's order for another
            // try. The error is shown even if the page has gone.
            if (auto self = weak.lock())
                self->m_saving = false;
            JXProgressUtils::showError(error);
        });
}
