// UITableView: row, header and footer heights and the section geometry they add up to.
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

using UITableViewParts::kGroupedSpacing;
using UITableViewParts::kGroupedTitleHeight;
using UITableViewParts::kPlainTitleHeight;

// The delegate's height comes first, then m_rowHeight. A negative value from either means the row
// sizes itself: the result is an estimate unless measureNow asks for a real cell to be built and
// measured.
double UITableView::rowHeightFor(const NSIndexPath& ip, bool measureNow)
{
    std::optional<double> h;
    if (auto d = tableDelegate())
        h = d->tableView_heightForRowAtIndexPath(*this, ip);
    if (!h)
        h = m_rowHeight;
    if (*h >= 0)
        return *h;
    if (!measureNow)
        return m_estimatedRowHeight > 0 ? m_estimatedRowHeight : 44;
    auto ds = dataSource();
    auto cell = ds ? ds->tableView_cellForRowAtIndexPath(*this, ip) : nullptr;
    if (!cell)
        return 44;
    double measured = measureCell(*cell);
    // The cell made for measuring is offered for reuse. One with a superview is in use elsewhere
    // and must stay out of the pool, and one without an identifier could not be asked for again.
    if (!cell->reuseIdentifier().empty() && !cell->superviewPointer())
        m_cellPool.enqueue(cell->reuseIdentifier(), cell);
    return measured;
}

double UITableView::measureCell(UITableViewCell& cell)
{
    double width = bounds().width();
    // The width is set and the cell laid out first, because the content view's width, read below,
    // depends on it.
    cell.setFrame(CGRectMake(0, 0, width, cell.frame().height()));
    cell.layoutSubviews();
    auto content = cell.contentView();
    double contentWidth = content->bounds().width();
    double fitted = 0;
    // The content is measured on its own in a scratch tree: held to its
    // frame it could only ever fit the height it has now.
    if (!cell.superviewPointer()) {
        // One host is made on first need and kept for later measurements.
        if (!m_measuringHost)
            m_measuringHost = std::make_shared<UIView>(CGRectMake(0, 0, width, 10000));
        auto keep = cell.sharedFromThis<UITableViewCell>();
        m_measuringHost->addSubview(keep);
        // This is off only while measuring, so that the constraints inside decide the height and
        // not the present frame.
        content->setTranslatesAutoresizingMaskIntoConstraints(false);
        fitted = content->systemLayoutSizeFittingSize({ contentWidth, 0 }).height;
        content->setTranslatesAutoresizingMaskIntoConstraints(true);
        // Taking the cell out again also matters to rowHeightFor, which pools only cells without a
        // superview.
        keep->removeFromSuperview();
    }
    // Rounding up keeps content from being cut: 43.2 becomes 44. A cell already in a tree, or
    // content that gives no height, is measured by sizeThatFits instead.
    if (fitted > 0)
        return std::ceil(fitted);
    return cell.sizeThatFits({ width, 0 }).height;
}

// A delegate's zero is a real answer and hides the header, while a negative one falls through to
// m_sectionHeaderHeight and then to the defaults. Those depend on a title: 28 or 0 in a plain
// table, 38 or 18 in a grouped one.
double UITableView::headerHeightFor(long section)
{
    if (auto d = tableDelegate())
        if (auto h = d->tableView_heightForHeaderInSection(*this, section); h && *h >= 0)
            return *h;
    if (m_sectionHeaderHeight >= 0)
        return m_sectionHeaderHeight;
    auto ds = dataSource();
    bool titled = ds && ds->tableView_titleForHeaderInSection(*this, section).has_value();
    if (m_style == UITableViewStyle::Plain)
        return titled ? kPlainTitleHeight : 0;
    return titled ? kGroupedTitleHeight : kGroupedSpacing;
}

// Follows the same order as headerHeightFor, with the footer's own delegate call, property and
// title.
double UITableView::footerHeightFor(long section)
{
    if (auto d = tableDelegate())
        if (auto h = d->tableView_heightForFooterInSection(*this, section); h && *h >= 0)
            return *h;
    if (m_sectionFooterHeight >= 0)
        return m_sectionFooterHeight;
    auto ds = dataSource();
    bool titled = ds && ds->tableView_titleForFooterInSection(*this, section).has_value();
    if (m_style == UITableViewStyle::Plain)
        return titled ? kPlainTitleHeight : 0;
    return titled ? kGroupedTitleHeight : kGroupedSpacing;
}

// Turns heights into positions with one running y. The sections' heights must be filled in first,
// with one entry per row. With no table header, a 28-point section header and two 44-point rows
// give row tops 28 and 72 and a bottom of 116, where the next section starts.
void UITableView::computeGeometry()
{
    double y = m_tableHeaderView ? m_tableHeaderView->frame().height() : 0;
    for (auto& sec : m_sections) {
        sec.top = y;
        y += sec.headerHeight;
        sec.rowTops.resize(std::size_t(sec.rows));
        for (std::size_t r = 0; r < std::size_t(sec.rows); ++r) {
            sec.rowTops[r] = y;
            y += sec.heights[r];
        }
        y += sec.footerHeight;
        sec.bottom = y;
    }
    if (m_tableFooterView)
        y += m_tableFooterView->frame().height();
    m_contentHeight = y;
    setContentSize({ bounds().width(), y });
}
