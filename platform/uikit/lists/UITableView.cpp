// UITableView: construction, settings, the data source's counts, geometry queries and scrolling to a row.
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

JV_REGISTER_CLASS(UITableView);

UITableView::UITableView() { setup(); }

UITableView::UITableView(const CGRect& frame, UITableViewStyle style) : UIScrollView(frame), m_style(style) { setup(); }

UITableView::~UITableView() = default;

// Both constructors call this once m_style is set, because the background colour depends on the
// style.
void UITableView::setup()
{
    setBackgroundColor(m_style == UITableViewStyle::Plain ? UIColor::whiteColor() : UIColor::colorWithHex(0xF2F2F7));
    setAlwaysBounceVertical(true);
    m_swipePan = std::make_shared<SwipePan>();
    // The callback finds the table through the recognizer's view instead of capturing this, so the
    // recognizer holds no pointer of its own to the table. The static_cast relies on this target
    // being added to a pan recognizer only.
    m_swipePan->addTarget([](UIGestureRecognizer& g) {
        if (auto* t = dynamic_cast<UITableView*>(g.view()))
            t->handleSwipePan(static_cast<UIPanGestureRecognizer&>(g));
    });
    addGestureRecognizer(m_swipePan);
}

void UITableView::setDataSource(std::weak_ptr<UITableViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    reloadData();
}

void UITableView::setDelegate(std::weak_ptr<UITableViewDelegate> delegate)
{
    auto strong = delegate.lock();
    m_tableDelegate = std::move(delegate);
    // The scroll view base gets the same object for its own callbacks. An expired or empty
    // delegate locks to null and so reaches the base as an empty pointer.
    UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(strong));
    reloadData();
}

// Sizes and appearance.

void UITableView::setRowHeight(double height)
{
    // Row heights are cached per section, so a new value needs a full reload, which also clears
    // the selection.
    m_rowHeight = height;
    reloadData();
}

void UITableView::setEstimatedRowHeight(double height)
{
    m_estimatedRowHeight = height;
    reloadData();
}

void UITableView::setSectionHeaderHeight(double height)
{
    m_sectionHeaderHeight = height;
    reloadData();
}

void UITableView::setSectionFooterHeight(double height)
{
    m_sectionFooterHeight = height;
    reloadData();
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> view)
{
    if (m_tableHeaderView)
        m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = std::move(view);
    if (m_tableHeaderView)
        addSubview(m_tableHeaderView);
    // With a reload pending, loadData will compute the geometry anyway, and the cached sections
    // may no longer match the data.
    if (!m_needsReload)
        computeGeometry();
    setNeedsLayout();
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> view)
{
    if (m_tableFooterView)
        m_tableFooterView->removeFromSuperview();
    m_tableFooterView = std::move(view);
    if (m_tableFooterView)
        addSubview(m_tableFooterView);
    if (!m_needsReload)
        computeGeometry();
    setNeedsLayout();
}

void UITableView::setSeparatorStyle(UITableViewCellSeparatorStyle style)
{
    m_separatorStyle = style;
    // Separators don't change any height, so the cells on show are updated in place and the
    // selection survives.
    for (auto& [ip, cell] : m_visible)
        configureCell(ip, *cell);
}

void UITableView::setSeparatorColor(UIColorPtr color)
{
    m_separatorColor = std::move(color);
    for (auto& [ip, cell] : m_visible)
        configureCell(ip, *cell);
}

void UITableView::setSeparatorInset(const UIEdgeInsets& inset)
{
    m_separatorInset = inset;
    for (auto& [ip, cell] : m_visible)
        configureCell(ip, *cell);
}

void UITableView::setBackgroundView(std::shared_ptr<UIView> view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView)
        insertSubviewAtIndex(m_backgroundView, 0);
    setNeedsLayout();
}

// Data.

void UITableView::reloadData()
{
    // Only marks the data stale; the data source is asked at the next layout pass or by the next
    // query that calls ensureData. Several calls in a row therefore cost one load.
    m_needsReload = true;
    setNeedsLayout();
}

void UITableView::ensureData()
{
    if (m_needsReload)
        loadData();
}

void UITableView::loadData()
{
    // Cleared first, because the data source and delegate may query the table while it loads, and
    // ensureData would otherwise start loadData again from inside itself.
    m_needsReload = false;
    closeSwipeActions();
    // Loops over a copy, so the loop holds even if enqueueCell changes m_visible.
    for (auto& [ip, cell] : std::map(m_visible))
        enqueueCell(ip, cell);
    m_visible.clear();
    for (auto& [s, v] : m_headers)
        recycleHeaderFooter(v);
    for (auto& [s, v] : m_footers)
        recycleHeaderFooter(v);
    m_headers.clear();
    m_footers.clear();
    m_selected.clear();
    m_highlightedRow.reset();
    m_sections.clear();
    auto ds = dataSource();
    // A missing data source or a negative count gives an empty table.
    long count = ds ? std::max(0L, ds->numberOfSectionsInTableView(*this)) : 0;
    for (long s = 0; s < count; ++s)
        m_sections.push_back(loadSection(s));
    // Geometry needs the heights of all sections, so it comes after the loop.
    computeGeometry();
    layoutIndex();
}

// Asks for one section's row count and heights. Each row ends up with either an estimate, marked
// as not exact, or a real height.
UITableView::Section UITableView::loadSection(long s)
{
    Section sec;
    auto ds = dataSource();
    sec.rows = ds ? std::max(0L, ds->tableView_numberOfRowsInSection(*this, s)) : 0;
    sec.headerHeight = headerHeightFor(s);
    sec.footerHeight = footerHeightFor(s);
    sec.heights.resize(std::size_t(sec.rows));
    sec.exact.resize(std::size_t(sec.rows));
    auto d = tableDelegate();
    for (long r = 0; r < sec.rows; ++r) {
        NSIndexPath ip { s, r };
        std::optional<double> estimate;
        if (d)
            estimate = d->tableView_estimatedHeightForRowAtIndexPath(*this, ip);
        // The delegate's estimate wins over the property, even when it is zero: with a property of
        // 44 and a delegate answer of 0, the row is measured.
        if (!estimate && m_estimatedRowHeight > 0)
            estimate = m_estimatedRowHeight;
        if (estimate && *estimate > 0) {
            sec.heights[std::size_t(r)] = *estimate;
            sec.exact[std::size_t(r)] = false;
        } else {
            // Heights without estimates are all known before anything shows,
            // so measured rows are measured now.
            sec.heights[std::size_t(r)] = rowHeightFor(ip, true);
            sec.exact[std::size_t(r)] = true;
        }
    }
    return sec;
}

long UITableView::numberOfSections()
{
    ensureData();
    return long(m_sections.size());
}

long UITableView::numberOfRowsInSection(long section)
{
    ensureData();
    // An unknown section counts as having no rows.
    return section >= 0 && section < long(m_sections.size()) ? m_sections[std::size_t(section)].rows : 0;
}

// Checks against the cached counts without loading them, so callers run ensureData first. The
// section is tested before it is used as an index.
bool UITableView::validRow(const NSIndexPath& ip) const
{
    return ip.section() >= 0 && ip.section() < long(m_sections.size()) && ip.row() >= 0
        && ip.row() < m_sections[std::size_t(ip.section())].rows;
}

// Geometry queries.

CGRect UITableView::rectForSection(long section)
{
    ensureData();
    if (section < 0 || section >= long(m_sections.size()))
        return {};
    const auto& sec = m_sections[std::size_t(section)];
    // The rect is in content coordinates and includes the section's header and footer.
    return CGRectMake(0, sec.top, bounds().width(), sec.bottom - sec.top);
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& ip)
{
    ensureData();
    if (!validRow(ip))
        return {};
    const auto& sec = m_sections[std::size_t(ip.section())];
    // For a row whose exact flag is still false, this height is the estimate, so the rect can
    // change once the row is measured.
    return CGRectMake(0, sec.rowTops[std::size_t(ip.row())], bounds().width(), sec.heights[std::size_t(ip.row())]);
}

CGRect UITableView::rectForHeaderInSection(long section)
{
    ensureData();
    if (section < 0 || section >= long(m_sections.size()))
        return {};
    const auto& sec = m_sections[std::size_t(section)];
    return CGRectMake(0, sec.top, bounds().width(), sec.headerHeight);
}

CGRect UITableView::rectForFooterInSection(long section)
{
    ensureData();
    if (section < 0 || section >= long(m_sections.size()))
        return {};
    const auto& sec = m_sections[std::size_t(section)];
    // The footer is placed back from the section's end: with bottom 400 and height 30 it starts at
    // 370.
    return CGRectMake(0, sec.bottom - sec.footerHeight, bounds().width(), sec.footerHeight);
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point)
{
    if (point.x < 0 || point.x >= bounds().width())
        return std::nullopt;
    // A very thin rect at the point's height reuses the rect search. A point on a header, a footer
    // or empty space finds no row, and if two rows are touched the first is taken.
    auto found = indexPathsForRowsInRect(CGRectMake(0, point.y, 1, 0.0001));
    if (found.empty())
        return std::nullopt;
    return found.front();
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell& cell)
{
    // Pending layout runs first, so m_visible matches the current data and offset. The cell is
    // then found by address; one that is not on show gives no result.
    layoutIfNeeded();
    for (auto& [ip, c] : m_visible)
        if (c.get() == &cell)
            return ip;
    return std::nullopt;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& indexPath)
{
    layoutIfNeeded();
    auto it = m_visible.find(indexPath);
    // Rows that are not on show give null; the data source is not asked for a new cell.
    return it == m_visible.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells()
{
    layoutIfNeeded();
    std::vector<std::shared_ptr<UITableViewCell>> out;
    for (auto& [ip, c] : m_visible)
        out.push_back(c);
    return out;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows()
{
    layoutIfNeeded();
    std::vector<NSIndexPath> out;
    for (auto& [ip, c] : m_visible)
        out.push_back(ip);
    return out;
}

std::shared_ptr<UIView> UITableView::headerViewForSection(long section)
{
    layoutIfNeeded();
    auto it = m_headers.find(section);
    return it == m_headers.end() ? nullptr : it->second;
}

std::shared_ptr<UIView> UITableView::footerViewForSection(long section)
{
    layoutIfNeeded();
    auto it = m_footers.find(section);
    return it == m_footers.end() ? nullptr : it->second;
}

void UITableView::scrollToRowAtIndexPath_atScrollPosition_animated(const NSIndexPath& indexPath, UITableViewScrollPosition position,
    bool animated)
{
    ensureData();
    if (!validRow(indexPath))
        return;
    CGRect row = rectForRowAtIndexPath(indexPath);
    auto in = adjustedContentInset();
    double viewHeight = bounds().height() - in.top - in.bottom;
    // In plain style the section header can stick to the top edge, so room for it is kept above
    // the row.
    double header = m_style == UITableViewStyle::Plain ? m_sections[std::size_t(indexPath.section())].headerHeight : 0;
    double y = contentOffset().y;
    switch (position) {
    // With the row at 500, a header of 30 and a top inset of 20, the offset is 450: the visible
    // area starts at 470 and the header fills the space down to the row.
    case UITableViewScrollPosition::Top: y = row.minY() - header - in.top; break;
    case UITableViewScrollPosition::Middle: y = row.midY() - in.top - viewHeight / 2; break;
    case UITableViewScrollPosition::Bottom: y = row.maxY() - in.top - viewHeight; break;
    case UITableViewScrollPosition::None:
        // None moves as little as possible, and not at all when the row is fully in view. The top
        // edge is tested first, so a row that is cut off at both ends is aligned to its top.
        if (row.minY() - header < y + in.top)
            y = row.minY() - header - in.top;
        else if (row.maxY() > y + in.top + viewHeight)
            y = row.maxY() - in.top - viewHeight;
        break;
    }
    // Keeps rows near either end from scrolling past the content, so they may not reach the
    // position asked for.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset_animated({ contentOffset().x, y }, animated);
    // Without animation the new offset applies at once, so its rows are laid out before returning.
    if (!animated)
        layoutIfNeeded();
}
