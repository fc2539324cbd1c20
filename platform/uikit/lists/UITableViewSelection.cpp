// UITableView: row selection, by call and by touch.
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

// Selection.

std::optional<NSIndexPath> UITableView::indexPathForSelectedRow() const
{
    if (m_selected.empty())
        return std::nullopt;
    // With several rows selected, this is the first in the set's order, not the latest one chosen.
    return *m_selected.begin();
}

std::vector<NSIndexPath> UITableView::indexPathsForSelectedRows() const { return { m_selected.begin(), m_selected.end() }; }

// Selection by call: the delegate's select and deselect methods are not called here, unlike in
// selectFromTouch. A missing index path clears the whole selection, even when multiple selection
// is allowed.
void UITableView::selectRowAtIndexPath_animated_scrollPosition(const std::optional<NSIndexPath>& indexPath, bool animated,
    UITableViewScrollPosition position)
{
    ensureData();
    bool multiple = m_editing ? m_allowsMultipleSelectionDuringEditing : m_allowsMultipleSelection;
    if (!indexPath || !multiple) {
        // The copy is needed because deselecting erases from m_selected during the loop. The
        // requested row is skipped, so it is not switched off and on again.
        for (auto& ip : std::set(m_selected))
            if (!indexPath || ip != *indexPath)
                deselectRowAtIndexPath_animated(ip, animated);
    }
    if (!indexPath || !validRow(*indexPath))
        return;
    m_selected.insert(*indexPath);
    // m_selected is the record of what is selected. A cell is updated only while its row is
    // visible.
    if (auto it = m_visible.find(*indexPath); it != m_visible.end())
        it->second->setSelected_animated(true, animated);
    if (position != UITableViewScrollPosition::None)
        scrollToRowAtIndexPath_atScrollPosition_animated(*indexPath, position, animated);
}

void UITableView::deselectRowAtIndexPath_animated(const NSIndexPath& indexPath, bool animated)
{
    m_selected.erase(indexPath);
    if (auto it = m_visible.find(indexPath); it != m_visible.end())
        it->second->setSelected_animated(false, animated);
}

// Selection by touch, with the delegate asked before and told after each change. A will-method may
// return nothing to refuse, or another row to act on instead.
void UITableView::selectFromTouch(const NSIndexPath& ip)
{
    // The delegate's callbacks may drop the last outside reference to the table, so this one keeps
    // it alive until the method ends.
    auto keep = sharedFromThis<UITableView>();
    auto d = tableDelegate();
    bool multiple = m_editing ? m_allowsMultipleSelectionDuringEditing : m_allowsMultipleSelection;
    auto deselect = [&](const NSIndexPath& which) {
        auto target = d ? d->tableView_willDeselectRowAtIndexPath(*this, which) : std::optional(which);
        if (!target)
            return;
        deselectRowAtIndexPath_animated(*target, false);
        if (d)
            d->tableView_didDeselectRowAtIndexPath(*this, *target);
    };
    // With multiple selection, a tap on a selected row switches it off. With single selection, it
    // passes through the select calls again.
    if (multiple && m_selected.contains(ip)) {
        deselect(ip);
        return;
    }
    auto target = d ? d->tableView_willSelectRowAtIndexPath(*this, ip) : std::optional(ip);
    // The delegate may have named a different row, so that row is checked before anything changes.
    if (!target || !validRow(*target))
        return;
    // The other rows are deselected before the new one is added. A row the delegate refuses to
    // deselect stays selected beside it.
    if (!multiple)
        for (auto& other : std::set(m_selected))
            if (other != *target)
                deselect(other);
    m_selected.insert(*target);
    if (auto it = m_visible.find(*target); it != m_visible.end())
        it->second->setSelected(true);
    if (d)
        d->tableView_didSelectRowAtIndexPath(*this, *target);
}

// Starts a tap by highlighting the row under the finger. Selection waits for touchesEnded, which
// needs m_highlightedRow to be set here.
void UITableView::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    (void)event;
    if (touches.empty())
        return;
    if (m_swipe) {
        // A touch anywhere closes open swipe actions and does nothing else.
        closeSwipeActions();
        // Tells touchesEnded to ignore the end of this same touch.
        m_touchClosedSwipe = true;
        return;
    }
    bool allowed = m_editing ? m_allowsSelectionDuringEditing : m_allowsSelection;
    auto ip = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (!allowed || !ip)
        return;
    auto d = tableDelegate();
    // Only an explicit false stops the highlight, and with it the selection. No answer counts as
    // yes.
    if (d)
        if (auto answer = d->tableView_shouldHighlightRowAtIndexPath(*this, *ip); answer && !*answer)
            return;
    m_highlightedRow = ip;
    if (auto it = m_visible.find(*ip); it != m_visible.end())
        it->second->setHighlighted(true);
    if (d)
        d->tableView_didHighlightRowAtIndexPath(*this, *ip);
}

// Moving leaves the highlight as it is; where the finger lifts decides whether the row is
// selected.
void UITableView::touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    (void)touches, (void)event;
}

void UITableView::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    (void)event;
    if (m_touchClosedSwipe) {
        m_touchClosedSwipe = false;
        return;
    }
    if (!m_highlightedRow || touches.empty())
        return;
    // The row is copied out and the member cleared before the delegate is called, so the touch is
    // already finished when its code runs.
    auto ip = *m_highlightedRow;
    m_highlightedRow.reset();
    if (auto it = m_visible.find(ip); it != m_visible.end())
        it->second->setHighlighted(false);
    if (auto d = tableDelegate())
        d->tableView_didUnhighlightRowAtIndexPath(*this, ip);
    // The finger must lift over the row it pressed. Lifting elsewhere only removes the highlight.
    auto now = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (now && *now == ip)
        selectFromTouch(ip);
}

void UITableView::touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    (void)touches, (void)event;
    // A cancelled touch gets no touchesEnded, so the flag is cleared here too; left set, it would
    // swallow the next tap.
    m_touchClosedSwipe = false;
    if (!m_highlightedRow)
        return;
    // The highlight is undone as in touchesEnded, but nothing is selected.
    auto ip = *m_highlightedRow;
    m_highlightedRow.reset();
    if (auto it = m_visible.find(ip); it != m_visible.end())
        it->second->setHighlighted(false);
    if (auto d = tableDelegate())
        d->tableView_didUnhighlightRowAtIndexPath(*this, ip);
}
