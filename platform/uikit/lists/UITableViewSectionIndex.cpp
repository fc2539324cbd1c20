// UITableView: the section index titles and jumping to their sections.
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

// Keeps the strip in step with the data source. No answer and an empty list both remove it;
// otherwise the existing view is reused and given the new titles.
void UITableView::layoutIndex()
{
    auto ds = dataSource();
    auto titles = ds ? ds->sectionIndexTitlesForTableView(*this) : std::nullopt;
    if (!titles || titles->empty()) {
        if (m_indexView) {
            m_indexView->removeFromSuperview();
            m_indexView.reset();
        }
        return;
    }
    if (!m_indexView) {
        m_indexView = std::make_shared<IndexView>();
        addSubview(m_indexView);
    }
    m_indexView->setTitles(*titles);
}

void UITableView::reloadSectionIndexTitles()
{
    layoutIndex();
    setNeedsLayout();
}

std::shared_ptr<UIView> UITableView::sectionIndexView() const { return m_indexView; }

void UITableView::selectSectionIndexTitle(long index)
{
    auto ds = dataSource();
    // The titles are asked for again so that the index is checked against the present list. Having
    // titles also proves that ds is not null below.
    auto titles = ds ? ds->sectionIndexTitlesForTableView(*this) : std::nullopt;
    if (!titles || index < 0 || index >= long(titles->size()))
        return;
    // Without a mapping from the data source, title n leads to section n.
    long section = ds->tableView_sectionForSectionIndexTitle_atIndex(*this, (*titles)[std::size_t(index)], index).value_or(index);
    // m_sections must be current before the section is checked and its top read.
    ensureData();
    if (section < 0 || section >= long(m_sections.size()))
        return;
    // The inset is taken off so the section starts just below it: a top of 600 with an inset of 64
    // gives 536. The clamp stops a late section from scrolling past the end.
    double y = m_sections[std::size_t(section)].top - adjustedContentInset().top;
    setContentOffset({ contentOffset().x, std::clamp(y, minimumContentOffset().y, maximumContentOffset().y) });
    layoutIfNeeded();
}
