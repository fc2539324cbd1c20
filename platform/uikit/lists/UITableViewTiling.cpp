// UITableView: tiling the visible rows and reusing cells.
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

using UITableViewParts::kIndexWidth;

// Reuse.

void UITableView::registerCellFactory(std::string identifier, CellFactory factory)
{
    m_cellPool.registerFactory(std::move(identifier), std::move(factory));
}

// An unknown class name registers nothing and returns false; an earlier registration for the
// identifier stays as it was.
bool UITableView::registerClass_forCellReuseIdentifier(std::string_view className, std::string identifier)
{
    auto factory = ReusableViewPool<UITableViewCell>::factoryForClass(className);
    if (factory)
        registerCellFactory(std::move(identifier), std::move(*factory));
    return factory.has_value();
}

void UITableView::registerHeaderFooterFactory(std::string identifier, HeaderFooterFactory factory)
{
    m_headerFooterPool.registerFactory(std::move(identifier), std::move(factory));
}

bool UITableView::registerClass_forHeaderFooterViewReuseIdentifier(std::string_view className, std::string identifier)
{
    auto factory = ReusableViewPool<UITableViewHeaderFooterView>::factoryForClass(className);
    if (factory)
        registerHeaderFooterFactory(std::move(identifier), std::move(*factory));
    return factory.has_value();
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    return m_cellPool.dequeue(identifier, identifier);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier_forIndexPath(const std::string& identifier,
    const NSIndexPath& indexPath)
{
    auto cell = dequeueReusableCellWithIdentifier(identifier);
    // The missing cell is only reported here and null goes back to the caller. If the data source
    // passes that null on, tile puts a blank cell in the row's place.
    if (!cell)
        std::fprintf(stderr, "UITableView: no cell class registered for '%s' (row %s)\n", identifier.c_str(),
            indexPath.description().c_str());
    return cell;
}

std::shared_ptr<UITableViewHeaderFooterView> UITableView::dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier)
{
    return m_headerFooterPool.dequeue(identifier, identifier);
}

std::size_t UITableView::reusePoolSize() const
{
    return m_cellPool.pooledCount();
}

// Layout.

void UITableView::layoutSubviews()
{
    UIScrollView::layoutSubviews();
    layoutVisible();
}

double UITableView::visibleTop() const { return contentOffset().y + adjustedContentInset().top; }

// Brings everything on screen in line with the data and the scroll position: data first, then the
// table's own header and footer, then the rows, and last the section headers and the index, which
// depend on the final row positions.
void UITableView::layoutVisible()
{
    // Setting sizes and calling the data source or delegate during tiling can ask for layout
    // again. Such a nested call returns here, so m_visible is not changed under the loops in tile.
    // The flag must be cleared on the way out or later layouts would do nothing.
    if (m_tiling)
        return;
    m_tiling = true;
    ensureData();
    if (contentSize().width != bounds().width())
        setContentSize({ bounds().width(), m_contentHeight });
    double width = bounds().width();
    // In a scroll view the origin of the bounds is the content offset, so taking the bounds as the
    // frame keeps the background in place while the rows scroll over it.
    if (m_backgroundView)
        m_backgroundView->setFrame(bounds());
    if (m_tableHeaderView) {
        CGRect f = m_tableHeaderView->frame();
        m_tableHeaderView->setFrame(CGRectMake(0, 0, width, f.height()));
    }
    if (m_tableFooterView) {
        CGRect f = m_tableFooterView->frame();
        m_tableFooterView->setFrame(CGRectMake(0, m_contentHeight - f.height(), width, f.height()));
    }
    // Measuring a row as it comes into view moves the rows after it; each
    // round places rows up to the first that changed.
    for (int round = 0; round < 256; ++round) {
        // If ten new rows all turn out to differ from their assumed heights, ten rounds each
        // settle one row and an eleventh finds nothing to change. The limit on rounds ends the
        // loop even if heights keep changing.
        bool changed = false;
        tile(changed);
        if (!changed)
            break;
        // Row tops are worked out again before the next round; tile looks up and places rows by
        // them.
        computeGeometry();
    }
    layoutHeadersFooters();
    if (m_indexView) {
        auto in = adjustedContentInset();
        CGRect b = bounds();
        // Placed relative to the bounds, so the index stays still on screen while the content
        // moves. The height is held at zero when the insets take more than the view has.
        m_indexView->setFrame(CGRectMake(b.maxX() - kIndexWidth, b.minY() + in.top, kIndexWidth,
            std::max(0.0, b.height() - in.top - in.bottom)));
        bringSubviewToFront(m_indexView.get());
    }
    m_tiling = false;
}

// The result is in ascending order of section and row. tile depends on that for its binary
// searches.
std::vector<NSIndexPath> UITableView::indexPathsForRowsInRect(const CGRect& rect)
{
    ensureData();
    std::vector<NSIndexPath> out;
    double top = rect.minY(), bottom = rect.maxY();
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const auto& sec = m_sections[s];
        // Edges that only touch do not count: a section ending exactly at the top of the rectangle
        // is left out.
        if (sec.bottom <= top || sec.top >= bottom || sec.rows == 0)
            continue;
        // The first row that ends below the top edge.
        auto it = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), top);
        // The search finds the first row starting below the top edge, and the one before it may
        // reach across that edge. With row tops 0, 44, 88 and a top of 50 it finds index 2, so the
        // scan starts at row 1. A rectangle that begins above the first row starts at row 0.
        std::size_t r = it == sec.rowTops.begin() ? 0 : std::size_t(it - sec.rowTops.begin()) - 1;
        // Rows of zero height are passed over, so no cell is requested for them.
        for (; r < std::size_t(sec.rows) && sec.rowTops[r] < bottom; ++r)
            if (sec.rowTops[r] + sec.heights[r] > top && sec.heights[r] > 0)
                out.push_back({ long(s), long(r) });
    }
    return out;
}

// Makes m_visible match the rows in view. Sets heightsChanged and may stop early when a measured
// row differs from its assumed height; the caller must then compute the geometry and call again.
void UITableView::tile(bool& heightsChanged)
{
    CGRect visible = bounds();
    auto needed = indexPathsForRowsInRect(visible);
    // The row being moved keeps its cell even when scrolled out of view, otherwise the cell would
    // go to the pool in the middle of the move. It goes in at its sorted place to keep the
    // searches below valid.
    if (m_movingRow && validRow(*m_movingRow) && !std::binary_search(needed.begin(), needed.end(), *m_movingRow))
        needed.insert(std::lower_bound(needed.begin(), needed.end(), *m_movingRow), *m_movingRow);
    // Cells that left the view are pooled before new rows ask for theirs, so a scroll can reuse
    // them at once.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!std::binary_search(needed.begin(), needed.end(), it->first)) {
            // Copies are needed because erase destroys the map entry while both are still to be
            // used.
            auto ip = it->first;
            auto cell = it->second;
            it = m_visible.erase(it);
            enqueueCell(ip, cell);
        } else {
            ++it;
        }
    }
    auto ds = dataSource();
    auto d = tableDelegate();
    // Rows stack by their order, the upper one above, however they came
    // into view.
    auto stack = [&](const NSIndexPath& ip, const std::shared_ptr<UITableViewCell>& cell) {
        // The row being stacked is not in m_visible yet, so the two searches find its true
        // neighbours: the next row first, then the previous one.
        auto next = m_visible.upper_bound(ip);
        if (next != m_visible.end() && next->second->superviewPointer() == this) {
            insertSubview_aboveSubview(cell, next->second.get());
            return;
        }
        auto prev = m_visible.lower_bound(ip);
        if (prev != m_visible.begin() && std::prev(prev)->second->superviewPointer() == this) {
            insertSubview_belowSubview(cell, std::prev(prev)->second.get());
            return;
        }
        // Without a neighbour in the table the cell goes to the bottom, just above the background
        // view if there is one.
        insertSubviewAtIndex(cell, m_backgroundView ? 1 : 0);
    };
    auto show = [&](const NSIndexPath& ip) {
        std::shared_ptr<UITableViewCell> cell = ds ? ds->tableView_cellForRowAtIndexPath(*this, ip) : nullptr;
        if (!cell) {
            std::fprintf(stderr, "UITableView: the data source gave no cell for row %s\n", ip.description().c_str());
            cell = std::make_shared<UITableViewCell>();
        }
        auto& sec = m_sections[std::size_t(ip.section())];
        // A height is settled once per row; until then the section holds an assumed one. The flag
        // is set even if the value proves equal, so the row is not measured again.
        if (!sec.exact[std::size_t(ip.row())]) {
            std::optional<double> h;
            if (d)
                h = d->tableView_heightForRowAtIndexPath(*this, ip);
            if (!h)
                h = m_rowHeight;
            // The delegate's height comes first, then m_rowHeight, and a negative value from
            // either means the cell is measured. Zero is a real height and hides the row from
            // later lookups.
            double height = *h >= 0 ? *h : measureCell(*cell);
            sec.exact[std::size_t(ip.row())] = true;
            if (height != sec.heights[std::size_t(ip.row())]) {
                sec.heights[std::size_t(ip.row())] = height;
                heightsChanged = true;
            }
        }
        if (cell->superviewPointer() != this)
            stack(ip, cell);
        m_visible[ip] = cell;
        // State and frame are set before the delegate hears of the cell, so changes made in
        // willDisplayCell are the last to apply.
        configureCell(ip, *cell);
        placeCell(ip, *cell);
        if (d)
            d->tableView_willDisplayCell_forRowAtIndexPath(*this, *cell, ip);
    };
    bool measures = std::any_of(needed.begin(), needed.end(), [&](const NSIndexPath& ip) {
        return !m_visible.contains(ip) && !m_sections[std::size_t(ip.section())].exact[std::size_t(ip.row())];
    });
    // Going from the bottom up is possible only if no new row needs measuring, since a changed
    // height would move rows already placed below it.
    if (!measures && m_cellPool.pooledCount() > 0) {
        // A reload hands the pool its cells top to bottom, and the pool gives
        // the last one back first: asking from the bottom up gives each row
        // the cell that showed it, so a row drawn again with the same look
        // paints nothing. New cells are asked for top down.
        for (auto& ip : needed)
            if (auto found = m_visible.find(ip); found != m_visible.end())
                placeCell(ip, *found->second);
        for (auto it = needed.rbegin(); it != needed.rend(); ++it)
            if (!m_visible.contains(*it))
                show(*it);
        return;
    }
    for (auto& ip : needed) {
        auto found = m_visible.find(ip);
        if (found != m_visible.end()) {
            placeCell(ip, *found->second);
            continue;
        }
        show(ip);
        // The rows after a measured one moved: place them again first.
        if (heightsChanged)
            return;
    }
}

void UITableView::placeCell(const NSIndexPath& ip, UITableViewCell& cell)
{
    // The moving row's frame is left alone here, so that tiling does not pull it back to its slot.
    if (m_movingRow && *m_movingRow == ip)
        return;
    const auto& sec = m_sections[std::size_t(ip.section())];
    CGRect f = CGRectMake(0, sec.rowTops[std::size_t(ip.row())], bounds().width(), sec.heights[std::size_t(ip.row())]);
    if (cell.frame() != f)
        cell.setFrame(f);
    cell.setHidden(false);
}

void UITableView::configureCell(const NSIndexPath& ip, UITableViewCell& cell)
{
    // Outside the plain style the last row of a section has no separator.
    bool lastInGroup = m_style != UITableViewStyle::Plain && validRow(ip) && ip.row() == m_sections[std::size_t(ip.section())].rows - 1;
    cell.setSeparatorShown(m_separatorStyle == UITableViewCellSeparatorStyle::SingleLine && !lastInGroup, m_separatorColor);
    if (m_separatorInset)
        cell.setSeparatorInset(*m_separatorInset);
    bool selected = m_selected.contains(ip);
    // A reused cell still carries the selection of its former row, so it is compared with this
    // row's and written only on a difference.
    if (cell.isSelected() != selected)
        cell.setSelected(selected);
    cell.setEditing(m_editing);
    applyEditingState(ip, cell);
}

void UITableView::enqueueCell(const NSIndexPath& ip, const std::shared_ptr<UITableViewCell>& cell)
{
    cell->removeFromSuperview();
    if (auto d = tableDelegate())
        d->tableView_didEndDisplayingCell_forRowAtIndexPath(*this, *cell, ip);
    // The cell is pooled after the delegate's callback, so a dequeue made from that callback
    // cannot hand out the same cell. A cell without a reuse identifier is not pooled.
    if (!cell->reuseIdentifier().empty())
        m_cellPool.enqueue(cell->reuseIdentifier(), cell);
}
