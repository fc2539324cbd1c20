// UITableView: section headers and footers: placing, making and recycling them.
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

// Works out which sections need a header or footer in the visible bounds, then makes the shown
// views match. It relies on the tops, bottoms and heights that computeGeometry has stored in
// m_sections.
void UITableView::layoutHeadersFooters()
{
    CGRect visible = bounds();
    double top = visibleTop();
    std::set<long> wantHeaders, wantFooters;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const auto& sec = m_sections[s];
        // A section that only touches an edge of the visible bounds does not count as visible.
        if (sec.bottom <= visible.minY() || sec.top >= visible.maxY())
            continue;
        if (sec.headerHeight > 0)
            wantHeaders.insert(long(s));
        // A footer is wanted once its resting top is above the lower edge, so a long section can
        // show its header well before its footer.
        if (sec.footerHeight > 0 && sec.bottom - sec.footerHeight < visible.maxY())
            wantFooters.insert(long(s));
    }
    auto sync = [&](std::map<long, std::shared_ptr<UIView>>& shown, const std::set<long>& want, bool header) {
        for (auto it = shown.begin(); it != shown.end();) {
            if (!want.contains(it->first)) {
                // Recycling comes before erasing because it works on the pointer held in the map
                // entry. The iterator then continues from what erase returns.
                recycleHeaderFooter(it->second);
                it = shown.erase(it);
            } else {
                ++it;
            }
        }
        for (long s : want) {
            auto it = shown.find(s);
            if (it == shown.end()) {
                auto view = makeHeaderFooter(s, header);
                // A height without a view is normal: an untitled grouped section still gets its
                // spacing. The gap stays empty, and the next layout asks again.
                if (!view)
                    continue;
                it = shown.emplace(s, view).first;
                addSubview(view);
                // The delegate hears of a view only when it is newly added, not each time it is
                // placed again.
                if (auto d = tableDelegate()) {
                    if (header)
                        d->tableView_willDisplayHeaderView_forSection(*this, *view, s);
                    else
                        d->tableView_willDisplayFooterView_forSection(*this, *view, s);
                }
            }
            // Placing runs for views already shown too, since a pinned header needs a new y as the
            // table scrolls.
            const auto& sec = m_sections[std::size_t(s)];
            double y;
            if (header) {
                y = sec.top;
                // Plain tables keep a section's header at the top while its rows scroll under it.
                if (m_style == UITableViewStyle::Plain)
                    y = std::max(sec.top, std::min(top, sec.bottom - sec.footerHeight - sec.headerHeight));
            } else {
                y = sec.bottom - sec.footerHeight;
                // A plain footer is lifted to stay above the bottom inset, but not over its own
                // header. Resting at 472 with height 28, a lower edge at 480 and no inset, it
                // moves to 452.
                if (m_style == UITableViewStyle::Plain)
                    y = std::min(y, std::max(sec.top + sec.headerHeight, visible.maxY() - adjustedContentInset().bottom - sec.footerHeight));
            }
            it->second->setFrame(CGRectMake(0, y, bounds().width(), header ? sec.headerHeight : sec.footerHeight));
            // Rows are siblings of these views, so a pinned one must be in front for them to pass
            // beneath it.
            bringSubviewToFront(it->second.get());
        }
    };
    sync(m_headers, wantHeaders, true);
    sync(m_footers, wantFooters, false);
}

// A delegate's view is used as it is; otherwise a title from the data source is put into a pooled
// or new view. With neither, the result is null and the caller shows nothing.
std::shared_ptr<UIView> UITableView::makeHeaderFooter(long section, bool header)
{
    auto d = tableDelegate();
    std::shared_ptr<UIView> view;
    if (d)
        view = header ? d->tableView_viewForHeaderInSection(*this, section) : d->tableView_viewForFooterInSection(*this, section);
    if (view)
        return view;
    auto ds = dataSource();
    std::optional<std::string> title;
    if (ds)
        title = header ? ds->tableView_titleForHeaderInSection(*this, section) : ds->tableView_titleForFooterInSection(*this, section);
    if (!title)
        return nullptr;
    auto pooled = dequeueReusableHeaderFooterViewWithIdentifier("");
    auto hf = pooled ? pooled : std::make_shared<UITableViewHeaderFooterView>("");
    bool grouped = m_style != UITableViewStyle::Plain;
    // The style is set before textLabel() is called, so a label made there gets the right font at
    // once.
    hf->setGroupedAppearance(grouped);
    std::string text = *title;
    // The cast to unsigned char matters because toupper is undefined for negative values, which
    // the bytes of non-ASCII text can be.
    if (grouped && header)
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    hf->textLabel()->setText(text);
    return hf;
}

void UITableView::recycleHeaderFooter(const std::shared_ptr<UIView>& view)
{
    view->removeFromSuperview();
    // Only views of this class go to the pool. For another kind of view, the table just gives up
    // its reference.
    if (auto hf = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(view))
        m_headerFooterPool.enqueue(hf->reuseIdentifier(), hf);
}
