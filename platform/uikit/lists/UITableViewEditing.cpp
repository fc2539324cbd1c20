// UITableView: editing mode: insert and delete controls, accessory taps and reordering rows.
// One of the files that implement UITableView (UITableView.h), one job each.

#include "platform/uikit/lists/UITableView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/lists/UITableViewParts.h"
#include "platform/uikit/view/UIWindow.h"

// Editing.

bool UITableView::isRowEditable(const NSIndexPath& ip)
{
    // The data source's own answer wins. Without one, a row is editable just when the data source
    // handles commits, since an edit could not be carried out otherwise.
    auto ds = dataSource();
    if (!ds || !validRow(ip))
        return false;
    if (auto answer = ds->tableView_canEditRowAtIndexPath(*this, ip))
        return *answer;
    return ds->respondsToCommitEditingStyle();
}

// A row can move only if the data source takes move calls. Given that, a missing answer for the
// row counts as yes, so data sources opt rows out, not in.
bool UITableView::isRowMovable(const NSIndexPath& ip)
{
    auto ds = dataSource();
    if (!ds || !ds->respondsToMoveRow() || !validRow(ip))
        return false;
    return ds->tableView_canMoveRowAtIndexPath(*this, ip).value_or(true);
}

UITableViewCellEditingStyle UITableView::editingStyleFor(const NSIndexPath& ip)
{
    // This check comes before the delegate is asked, so a delegate's style cannot make an
    // uneditable row show a control.
    if (!isRowEditable(ip))
        return UITableViewCellEditingStyle::None;
    if (auto d = tableDelegate())
        if (auto style = d->tableView_editingStyleForRowAtIndexPath(*this, ip))
            return *style;
    return UITableViewCellEditingStyle::Delete;
}

void UITableView::applyEditingState(const NSIndexPath& ip, UITableViewCell& cell)
{
    if (!m_editing) {
        cell.setEditingStyleShown(UITableViewCellEditingStyle::None);
        cell.setReorderShown(false);
        return;
    }
    cell.setEditingStyleShown(editingStyleFor(ip));
    cell.setReorderShown(isRowMovable(ip));
}

void UITableView::setEditing_animated(bool editing, bool animated)
{
    (void)animated;
    if (editing == m_editing)
        return;
    closeSwipeActions();
    // The flag must change before the cells are visited, because applyEditingState reads it.
    m_editing = editing;
    // Selection does not carry over between the modes. The loop runs over a copy because each
    // deselect call erases from m_selected.
    for (auto& ip : std::set(m_selected))
        deselectRowAtIndexPath_animated(ip, false);
    for (auto& [ip, cell] : m_visible) {
        cell->setEditing(editing);
        applyEditingState(ip, *cell);
    }
    setNeedsLayout();
}

// Works from the style the cell shows now. Insert commits at once, while Delete opens the row's
// swipe actions and commits nothing here.
void UITableView::cellEditingControlTapped(UITableViewCell& cell)
{
    auto ip = indexPathForCell(cell);
    if (!ip)
        return;
    if (cell.editingStyleShown() == UITableViewCellEditingStyle::Insert) {
        if (auto ds = dataSource())
            ds->tableView_commitEditingStyle_forRowAtIndexPath(*this, UITableViewCellEditingStyle::Insert, *ip);
    } else if (cell.editingStyleShown() == UITableViewCellEditingStyle::Delete) {
        openSwipeActions(*ip, true);
    }
}

void UITableView::cellAccessoryButtonTapped(UITableViewCell& cell)
{
    if (auto ip = indexPathForCell(cell))
        if (auto d = tableDelegate())
            d->tableView_accessoryButtonTappedForRowWithIndexPath(*this, *ip);
}

// m_movingRow marks a drag in progress: Began sets it and the later phases need it, so a drag
// refused at the start is ignored to its end.
void UITableView::cellReorderPan(UITableViewCell& cell, UIPanGestureRecognizer& pan)
{
    auto keep = sharedFromThis<UITableView>();
    switch (pan.state()) {
    case UIGestureRecognizerState::Began: {
        auto ip = indexPathForCell(cell);
        if (!ip || !m_editing)
            return;
        m_movingRow = ip;
        m_moveTarget = ip;
        m_moveStartY = cell.center().y;
        bringSubviewToFront(&cell);
        break;
    }
    case UIGestureRecognizerState::Changed: {
        if (!m_movingRow)
            return;
        CGPoint c = cell.center();
        // The translation counts from the start of the drag, so it is added to the saved centre
        // and not the current one: a start of 110 and a translation of 90 give 200.
        c.y = m_moveStartY + pan.translationInView(this).y;
        cell.setCenter(c);
        // With x fixed at 1, sideways drift does not matter. Over no row, the last target stands.
        auto proposed = indexPathForRowAtPoint({ 1, c.y });
        if (!proposed)
            return;
        auto d = tableDelegate();
        auto target = d ? d->tableView_targetIndexPathForMoveFromRowAtIndexPath_toProposedIndexPath(*this, *m_movingRow, *proposed)
                        : std::nullopt;
        m_moveTarget = target.value_or(*proposed);
        break;
    }
    default: {
        if (!m_movingRow)
            return;
        auto from = *m_movingRow, to = m_moveTarget.value_or(from);
        // The drag state is cleared before the callbacks, so code they run finds no move in
        // progress.
        m_movingRow.reset();
        m_moveTarget.reset();
        // A cancelled drag, or one that ends where it began, changes no order. The delegate may
        // have redirected the target, so it is checked as a row again here.
        if (pan.state() == UIGestureRecognizerState::Ended && from != to && validRow(to)) {
            // The data source hears of the move before the table moves its own row, so cells asked
            // for afterwards can match the new order.
            if (auto ds = dataSource())
                ds->tableView_moveRowAtIndexPath_toIndexPath(*this, from, to);
            moveRowAtIndexPath_toIndexPath(from, to);
        }
        setNeedsLayout();
        layoutIfNeeded();
        break;
    }
    }
}
