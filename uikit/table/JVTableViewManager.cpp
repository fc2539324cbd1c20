/*
 * Answers a table's questions from a list of section descriptions and carries the user's edits
 * back into that list. Callbacks turn an index or index path into a description through
 * sectionAtIndex and itemAtIndexPath, whose null result for a stale position becomes a blank cell,
 * a minimum height or a plain refusal. Changes made through the add, delete and replace methods
 * touch only the descriptions, so the caller reloads the table afterwards; the edit and reordering
 * modes reload it themselves. Row counts also write each section's index, which finishEdit later
 * sorts by.
 */
#include "uikit/table/JVTableViewManager.h"

#include <algorithm>

#include "foundation/log/JVLogger.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableSectionDefaultView.h"
#include "uikit/theme/JVSmartTheme.h"

JV_REGISTER_CLASS(JVTableViewManager);

namespace {

// Unnamed sections cannot be remembered by name across edit mode; they are
// kept under a key of their own so that finishEdit never drops them.
std::string rememberKey(const JVTableViewSectionItem& section)
{
    if (!section.name().empty())
        return section.name();
    // The address is unique among the remembered sections because the map holds each of them
    // alive, and the leading control character keeps the key apart from ordinary names.
    return "\x01unnamed:" + std::to_string(reinterpret_cast<std::uintptr_t>(&section));
}

} // namespace

std::shared_ptr<JVTableViewManager> JVTableViewManager::initWithTableView(const std::shared_ptr<UITableView>& tableView)
{
    // The manager must already be owned by a shared_ptr when attachTableView asks for one to
    // itself. The table is handed weak pointers only, so the caller has to keep the returned
    // manager alive.
    auto manager = std::make_shared<JVTableViewManager>();
    manager->attachTableView(tableView);
    return manager;
}

void JVTableViewManager::attachTableView(const std::shared_ptr<UITableView>& tableView)
{
    m_tableView = tableView;
    if (tableView) {
        auto self = sharedFromThis<JVTableViewManager>();
        tableView->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
        tableView->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
        tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
        tableView->setShowsVerticalScrollIndicator(false);
        // Zero turns height estimation off in UIKit, so the layout uses the heights that the
        // descriptions give.
        tableView->setEstimatedRowHeight(0);
        tableView->setBackgroundColor(JVSmartTheme::sharedInstance()->listBgColor());
        tableView->setTableFooterView(std::make_shared<UIView>());
    }
}

std::shared_ptr<JVTableViewSectionItem> JVTableViewManager::sectionAtIndex(long index) const
{
    // The negative check has to precede the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= long(m_sections.size()))
        return nullptr;
    return m_sections[std::size_t(index)];
}

std::shared_ptr<JVTableViewSectionItem> JVTableViewManager::sectionWithName(const std::string& name) const
{
    // The first match wins, and an empty name finds the first unnamed section.
    for (const auto& section : m_sections)
        if (section->name() == name)
            return section;
    return nullptr;
}

std::shared_ptr<JVTableViewCellItem> JVTableViewManager::itemAtIndexPath(const NSIndexPath& ip) const
{
    // A folded section's items are still found here, since folding changes only the reported row
    // count.
    auto section = sectionAtIndex(ip.section());
    if (!section || ip.row() < 0 || ip.row() >= long(section->items().size()))
        return nullptr;
    return section->items()[std::size_t(ip.row())];
}

void JVTableViewManager::addSection(const std::shared_ptr<JVTableViewSectionItem>& section)
{
    if (!section)
        return;
    // The section gets the table known at this moment; attachTableView does not go back over
    // sections added earlier.
    section->setTableView(m_tableView);
    if (section->name().empty()) {
        m_sections.push_back(section);
        return;
    }
    // Replacing in place keeps the order: with a, b, c present, adding a new b leaves it second.
    auto it = std::find_if(m_sections.begin(), m_sections.end(), [&](const auto& s) { return s->name() == section->name(); });
    if (it != m_sections.end())
        *it = section;
    else
        m_sections.push_back(section);
}

void JVTableViewManager::addSections(const Sections& sections)
{
    for (const auto& section : sections)
        addSection(section);
}

void JVTableViewManager::addItem_atSectionWithName(const std::shared_ptr<JVTableViewCellItem>& item, const std::string& name)
{
    auto section = sectionWithName(name);
    if (!section) {
        section = JVTableViewSectionItem::sectionWithName(name);
        addSection(section);
    }
    section->addItem(item);
}

void JVTableViewManager::deleteItemAtIndexpath(const NSIndexPath& ip)
{
    auto section = sectionAtIndex(ip.section());
    if (!section || ip.row() < 0 || ip.row() >= long(section->items().size()))
        return;
    // Only the description goes; the table still counts the old row until it is reloaded or told
    // of the deletion.
    section->items().erase(section->items().begin() + ip.row());
}

void JVTableViewManager::replaceItemAtIndexPath_toIndexPath(const NSIndexPath& from, const NSIndexPath& to)
{
    // This moves the row and overwrites nothing. Both ends are checked before the first change, so
    // a bad position leaves the lists untouched.
    auto item = itemAtIndexPath(from);
    auto target = sectionAtIndex(to.section());
    if (!item || !target)
        return;
    item->setIndexPath(to);
    auto& source = m_sections[std::size_t(from.section())]->items();
    source.erase(source.begin() + from.row());
    auto& dest = target->items();
    // The insert comes after the erase, so within one section the target row counts positions
    // without the moved row: A B C from 0 to 2 becomes B C and then B C A. The clamp turns a row
    // past the end into an append.
    dest.insert(dest.begin() + std::clamp<long>(to.row(), 0, long(dest.size())), item);
}

bool JVTableViewManager::registerCellClass(const std::string& className)
{
    auto table = tableView();
    if (!table)
        return false;
    // The class name doubles as the reuse identifier, which is why cellForRow can dequeue by the
    // item's cellClass alone. The subclass test runs first, so a class of another kind never
    // reaches the table.
    if (!ClassRegistry::shared().isSubclass(className, JVTableViewCell::kClassName)
        || !table->registerClass_forCellReuseIdentifier(className, className)) {
        JVLogger_impl(3, "OtherModule", __FILE__, __func__, __LINE__, "no table cell class named \"%s\"", className.c_str());
        return false;
    }
    return true;
}

void JVTableViewManager::registerCells(const std::vector<std::string>& classNames)
{
    for (const auto& name : classNames)
        registerCellClass(name);
}

void JVTableViewManager::enterEditStatus()
{
    // Clearing first keeps sections remembered by an earlier edit from returning at the end of
    // this one.
    m_sourceSections.clear();
    for (const auto& section : m_sections)
        m_sourceSections[rememberKey(*section)] = section;
    Sections shown;
    for (const auto& section : m_sections)
        if (section->isDisplayWhenEditing())
            shown.push_back(section);
    m_sections = std::move(shown);
    if (auto table = tableView()) {
        table->reloadData();
        table->setEditing_animated(true, true);
    }
}

void JVTableViewManager::finishEdit()
{
    // The sections now shown overwrite remembered ones with the same key, so a replacement made
    // during editing wins and an added section joins. One removed during editing is still in the
    // map and comes back. The map is not emptied afterwards, so call this only after its
    // enterEditStatus.
    for (const auto& section : m_sections)
        m_sourceSections[rememberKey(*section)] = section;
    Sections all;
    for (const auto& [key, section] : m_sourceSections)
        all.push_back(section);
    // The map yields sections in key order, so their place comes from index(), as last written by
    // tableView_numberOfRowsInSection; equal indexes stay in key order.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->index() < b->index(); });
    m_sections = std::move(all);
    if (auto table = tableView()) {
        table->setEditing_animated(false, true);
        table->reloadData();
    }
}

void JVTableViewManager::beginReordering()
{
    // The flag is set before the post and the reload, because observers may ask for it and the
    // editing style callback answers None by it.
    m_isReordering = true;
    NSNotificationCenter::defaultCenter().post(JVTableViewBeginReorderNotification);
    if (auto table = tableView()) {
        table->reloadData();
        table->setEditing_animated(true, true);
    }
}

void JVTableViewManager::finishReordering()
{
    // Cleared first, so that styles asked for during the reload are the ordinary ones again.
    m_isReordering = false;
    NSNotificationCenter::defaultCenter().post(JVTableViewFinishReorderNotification);
    if (auto table = tableView()) {
        table->setEditing_animated(false, false);
        table->reloadData();
    }
}

void JVTableViewManager::invokeActionWithName(const std::string& name, const Value& param)
{
    auto d = delegate();
    auto table = tableView();
    // An action without a listener is dropped silently. respondsToInvokeAction is false by
    // default, so a delegate has to override it along with the action method to be called.
    if (d && table && d->respondsToInvokeAction())
        d->tableView_invokeActionWithName_param(*table, name, param);
}

// Data source.

long JVTableViewManager::numberOfSectionsInTableView(UITableView&)
{
    // While the template flag is set the table looks empty, yet the descriptions stay in place for
    // when it is cleared.
    return m_isLoadTemplate ? 0 : long(m_sections.size());
}

long JVTableViewManager::tableView_numberOfRowsInSection(UITableView&, long s)
{
    auto section = sectionAtIndex(s);
    if (!section)
        return 0;
    // A needed side effect: the section learns its current position here. A folded section reports
    // no rows but keeps its items.
    section->setIndex(s);
    return section->isFold() ? 0 : long(section->items().size());
}

std::shared_ptr<UITableViewCell> JVTableViewManager::tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& ip)
{
    auto item = itemAtIndexPath(ip);
    // The data source has to return a cell in any case, so a missing item or unregistered class
    // gets an empty one of zero height.
    auto blank = [] {
        auto cell = std::make_shared<UITableViewCell>();
        cell->setFrame(CGRectMake(0, 0, JV_ScreenWidth(), 0));
        return cell;
    };
    if (!item)
        return blank();
    item->setIndexPath(ip);
    auto cell = std::dynamic_pointer_cast<JVTableViewCell>(tableView.dequeueReusableCellWithIdentifier(item->cellClass()));
    if (!cell) {
        JVLogger_impl(3, "OtherModule", __FILE__, __func__, __LINE__, "row %s: cell class \"%s\" is not registered",
            ip.description().c_str(), item->cellClass().c_str());
        return blank();
    }
    // A dequeued cell may have served another row, so each property below is set anew for this
    // one. The views must exist before the item is applied, and cellWillAppear runs last so that
    // it finds the item, manager and reorder control settings in place.
    cell->jv_initViewIfNeeded();
    cell->setAccessibilityIdentifier(item->accessibilityIdentifier());
    cell->setItem(item);
    item->setTableViewCell(cell);
    cell->setManager(weakFromThis<JVTableViewManager>());
    cell->setReorderControlImage(m_reorderControlImage);
    const auto& id = item->accessibilityIdentifier();
    // An empty name is passed on purpose when the suffix or the row's identifier is missing, since
    // it clears what a reused cell carried. Identifier "room" with suffix "_move" gives
    // "room_move".
    cell->setReorderControlIdentifier(m_reorderControlSuffix.empty() || id.empty() ? std::string() : id + m_reorderControlSuffix);
    cell->setReorderControlPlacement(m_reorderControlPlacement);
    cell->cellWillAppear();
    return cell;
}

std::optional<bool> JVTableViewManager::tableView_canEditRowAtIndexPath(UITableView&, const NSIndexPath& ip)
{
    auto item = itemAtIndexPath(ip);
    // A missing item gives a definite false, not an empty optional.
    return item && item->isEditable();
}

std::optional<bool> JVTableViewManager::tableView_canMoveRowAtIndexPath(UITableView&, const NSIndexPath& ip)
{
    auto item = itemAtIndexPath(ip);
    return item && item->isMoveable();
}

void JVTableViewManager::tableView_commitEditingStyle_forRowAtIndexPath(UITableView&, UITableViewCellEditingStyle style,
    const NSIndexPath& ip)
{
    auto item = itemAtIndexPath(ip);
    if (!item || style == UITableViewCellEditingStyle::None)
        return;
    item->setIndexPath(ip);
    // Any style that gets this far and is not Delete counts as an insert. The row stays in its
    // section unless the block removes it, and the local shared_ptr keeps the item alive if it
    // does.
    const auto& block = style == UITableViewCellEditingStyle::Delete ? item->deleteBlock() : item->insertBlock();
    if (block)
        block(item);
}

void JVTableViewManager::tableView_moveRowAtIndexPath_toIndexPath(UITableView& tableView, const NSIndexPath& from, const NSIndexPath& to)
{
    auto source = sectionAtIndex(from.section());
    auto dest = sectionAtIndex(to.section());
    auto item = itemAtIndexPath(from);
    if (!source || !dest || !item)
        return;
    item->setIsMoved(true);
    auto& rows = source->items();
    // The item is taken out before the insert, matching how the table counts the target row: A B C
    // D from 3 to 1 becomes A B C, then A D B C.
    rows.erase(std::find(rows.begin(), rows.end(), item));
    auto& target = dest->items();
    target.insert(target.begin() + std::clamp<long>(to.row(), 0, long(target.size())), item);
    // The screen hears of moves only if its delegate object also derives from
    // JVTableViewManagerReorderDelegate. It is told after the lists have changed, so it can read
    // the new order from them.
    if (auto reorder = std::dynamic_pointer_cast<JVTableViewManagerReorderDelegate>(delegate()))
        reorder->JVtableView_moveRowAtIndexPath_toIndexPath(tableView, from, to);
}

// Delegate.

std::optional<double> JVTableViewManager::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& ip)
{
    auto item = itemAtIndexPath(ip);
    return item ? item->height() : JVTableSectionMinimumHeight;
}

std::optional<double> JVTableViewManager::tableView_heightForHeaderInSection(UITableView&, long s)
{
    auto section = sectionAtIndex(s);
    return section ? section->headerHeight() : JVTableSectionMinimumHeight;
}

std::optional<double> JVTableViewManager::tableView_heightForFooterInSection(UITableView&, long s)
{
    auto section = sectionAtIndex(s);
    return section ? section->footerHeight() : JVTableSectionMinimumHeight;
}

std::shared_ptr<UIView> JVTableViewManager::sectionView(long s, bool header)
{
    auto section = sectionAtIndex(s);
    if (!section)
        return nullptr;
    // The default class is written into the section itself, so later requests find it set. A class
    // that is set but unknown gets no default: it is logged and the section shows no view.
    if (header && section->headerClass().empty())
        section->setHeaderClass(JVTableSectionDefaultView::kClassName);
    if (!header && section->footerClass().empty())
        section->setFooterClass(JVTableSectionFooterView::kClassName);
    const auto& cls = header ? section->headerClass() : section->footerClass();
    auto view = ClassRegistry::shared().createAs<JVTableSectionView>(cls);
    if (!view) {
        JVLogger_impl(3, "OtherModule", __FILE__, __func__, __LINE__, "no section view class named \"%s\"", cls.c_str());
        return nullptr;
    }
    // The view is made afresh for each request and needs its section before willAppear runs.
    view->setSectionItem(section);
    view->willAppear();
    return view;
}

std::shared_ptr<UIView> JVTableViewManager::tableView_viewForHeaderInSection(UITableView&, long s)
{
    return sectionView(s, true);
}

std::shared_ptr<UIView> JVTableViewManager::tableView_viewForFooterInSection(UITableView&, long s)
{
    return sectionView(s, false);
}

std::optional<UITableViewCellEditingStyle> JVTableViewManager::tableView_editingStyleForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& ip)
{
    auto item = itemAtIndexPath(ip);
    if (m_isReordering || !item)
        return UITableViewCellEditingStyle::None;
    // The clamp keeps the number within UIKit's None, Delete and Insert (0 to 2), so 5 becomes
    // Insert and -1 becomes None.
    auto style = UITableViewCellEditingStyle(std::clamp<long>(item->editStyle(), 0, 2));
    // Outside editing, a row offers its style only if canDeteleNotEdit allows it.
    if (item->canDeteleNotEdit() || tableView.isEditing())
        return style;
    return UITableViewCellEditingStyle::None;
}

std::optional<bool> JVTableViewManager::tableView_shouldIndentWhileEditingRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return false;
}

std::optional<std::string> JVTableViewManager::tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView&,
    const NSIndexPath& ip)
{
    auto item = itemAtIndexPath(ip);
    if (!item)
        return std::nullopt;
    return item->deleteTitle();
}

std::optional<std::string> JVTableViewManager::tableView_identifierForDeleteConfirmationButtonForRowAtIndexPath(UITableView&,
    const NSIndexPath& ip)
{
    auto item = itemAtIndexPath(ip);
    if (!item || item->accessibilityIdentifier().empty())
        return std::nullopt;
    // The same suffix as on the swipe action's delete button, so a row's delete control has one
    // name whichever way it is shown.
    return item->accessibilityIdentifier() + "_delete";
}

std::shared_ptr<UISwipeActionsConfiguration> JVTableViewManager::tableView_trailingSwipeActionsConfigurationForRowAtIndexPath(
    UITableView&, const NSIndexPath& ip)
{
    auto item = itemAtIndexPath(ip);
    if (!item || !item->multiSwipeAction())
        return nullptr;
    // The actions can outlive the row or the manager, so they hold both weakly and check before
    // use.
    std::weak_ptr<JVTableViewCellItem> weakItem = item;
    auto weakSelf = weakFromThis<JVTableViewManager>();
    auto remove = UIContextualAction::contextualActionWithStyle(UIContextualActionStyle::Destructive, item->deleteTitle(),
        [weakItem, ip](UIContextualAction&, UIView&, UIContextualAction::CompletionHandler done) {
            if (auto row = weakItem.lock()) {
                row->setIndexPath(ip);
                if (row->deleteBlock())
                    row->deleteBlock()(row);
            }
            // Completion is reported even when the row is gone, because the table waits for it to
            // end the swipe.
            done(true);
        });
    auto more = UIContextualAction::contextualActionWithStyle(UIContextualActionStyle::Normal, item->moreTitle(),
        [weakItem, weakSelf, ip](UIContextualAction&, UIView&, UIContextualAction::CompletionHandler done) {
            auto row = weakItem.lock();
            // The button has two roles, chosen when it is pressed: a row flagged for ordering
            // starts reordering and its moreActionBlock is not run; other rows run the block if
            // there is one.
            if (row && row->moreForTableOrder()) {
                if (auto self = weakSelf.lock())
                    self->beginReordering();
            } else if (row) {
                row->setIndexPath(ip);
                if (row->moreActionBlock())
                    row->moreActionBlock()(row);
            }
            done(true);
        });
    // A named row's buttons are named after it, so tests and journeys find one row's.
    if (const auto& id = item->accessibilityIdentifier(); !id.empty()) {
        remove->setAccessibilityIdentifier(id + "_delete");
        more->setAccessibilityIdentifier(id + (item->moreForTableOrder() ? "_reorder" : "_more"));
    }
    return UISwipeActionsConfiguration::configurationWithActions({ remove, more });
}

void JVTableViewManager::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& ip)
{
    // Deselecting comes first so the highlight goes away even when there is no item or handler.
    tableView.deselectRowAtIndexPath_animated(ip, true);
    auto item = itemAtIndexPath(ip);
    if (!item)
        return;
    item->setIndexPath(ip);
    // The item's block takes precedence; the cell's own didSelectRow runs only without one, and
    // only if the table still has a cell for that row.
    if (item->selectBlock()) {
        item->selectBlock()(item);
        return;
    }
    if (auto cell = std::dynamic_pointer_cast<JVTableViewCell>(tableView.cellForRowAtIndexPath(ip)))
        cell->didSelectRow();
}

std::optional<NSIndexPath> JVTableViewManager::tableView_targetIndexPathForMoveFromRowAtIndexPath_toProposedIndexPath(UITableView&,
    const NSIndexPath& from, const NSIndexPath& proposed)
{
    // A drag into another section is turned back to where it began.
    if (proposed.section() != from.section())
        return from;
    // Rows that do not move before or after the movable ones stay where they are.
    auto section = sectionAtIndex(from.section());
    if (!section)
        return proposed;
    const auto& items = section->items();
    // These become the first and last movable rows. Fixed rows between them do not narrow the
    // span.
    long first = -1, last = -1;
    for (long i = 0; i < long(items.size()); ++i)
        if (items[std::size_t(i)] && items[std::size_t(i)]->isMoveable()) {
            if (first < 0)
                first = i;
            last = i;
        }
    // Without this exit the clamp below would return row -1.
    if (first < 0)
        return proposed;
    // With rows fixed, movable, movable, fixed the span is 1 to 2, so a proposed 0 becomes 1 and a
    // proposed 3 becomes 2.
    return NSIndexPath(from.section(), std::clamp(proposed.row(), first, last));
}
