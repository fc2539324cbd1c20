/*
 * Turns section and item counts, sizes and spacings into frames. prepareLayout walks the sections
 * in order, moving one running position along the scrolling axis, and stores the results in
 * m_sections and m_contentSize. The queries only read that store, so they answer for the last
 * prepareLayout and must follow it. The Axes helper lets one algorithm serve both scroll
 * directions.
 */
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"

#include <algorithm>

JV_REGISTER_CLASS(UICollectionViewFlowLayout);

namespace {

// Measures along the scrolling axis ("main") and across it ("cross").
struct Axes {
    bool vertical;
    // With main 100, cross 20 and lengths 44 and 60, vertical scrolling gives x 20, y 100, width
    // 60, height 44; horizontal gives x 100, y 20, width 44, height 60.
    CGRect rect(double main, double cross, double mainLength, double crossLength) const
    {
        return vertical ? CGRectMake(cross, main, crossLength, mainLength) : CGRectMake(main, cross, mainLength, crossLength);
    }
    double mainOf(CGSize s) const { return vertical ? s.height : s.width; }
    double crossOf(CGSize s) const { return vertical ? s.width : s.height; }
};

} // namespace

void UICollectionViewFlowLayout::prepareLayout()
{
    // The old results go before the view check, so a detached layout reports no sections and a
    // zero content size.
    m_sections.clear();
    m_contentSize = {};
    auto* view = collectionView();
    if (!view)
        return;
    Axes ax { m_direction == UICollectionViewScrollDirection::Vertical };
    auto in = view->adjustedContentInset();
    CGSize bounds = view->bounds().size;
    m_preparedFor = bounds;
    double crossExtent = ax.vertical ? bounds.width - in.left - in.right : bounds.height - in.top - in.bottom;
    // The cast gives null when the delegate isn't a flow layout delegate, and the properties then
    // apply to every section. Otherwise each question falls back to its property on its own.
    auto flow = std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(view->collectionDelegate());
    double pos = 0;
    long sections = view->numberOfSections();
    for (long s = 0; s < sections; ++s) {
        SectionLayout sec;
        double start = pos;
        UIEdgeInsets inset = m_sectionInset;
        double lineSpacing = m_lineSpacing, interitem = m_interitemSpacing;
        CGSize headerSize = m_headerSize, footerSize = m_footerSize;
        if (flow) {
            inset = flow->collectionView_layout_insetForSectionAtIndex(*view, *this, s).value_or(inset);
            lineSpacing = flow->collectionView_layout_minimumLineSpacingForSectionAtIndex(*view, *this, s).value_or(lineSpacing);
            interitem = flow->collectionView_layout_minimumInteritemSpacingForSectionAtIndex(*view, *this, s).value_or(interitem);
            headerSize = flow->collectionView_layout_referenceSizeForHeaderInSection(*view, *this, s).value_or(headerSize);
            footerSize = flow->collectionView_layout_referenceSizeForFooterInSection(*view, *this, s).value_or(footerSize);
        }
        double mainStart = ax.vertical ? inset.top : inset.left, mainEnd = ax.vertical ? inset.bottom : inset.right;
        double crossStart = ax.vertical ? inset.left : inset.top, crossEnd = ax.vertical ? inset.right : inset.bottom;
        // A header with no length along the scrolling axis stays unset and takes no room.
        // Otherwise it spans the full cross extent, since the section inset applies to the items
        // only.
        if (ax.mainOf(headerSize) > 0) {
            sec.header = UICollectionViewLayoutAttributes::forSupplementaryView(UICollectionElementKindSectionHeader, { s, 0 },
                ax.rect(pos, 0, ax.mainOf(headerSize), crossExtent));
            pos += ax.mainOf(headerSize);
        }
        pos += mainStart;
        double avail = std::max(0.0, crossExtent - crossStart - crossEnd);
        long count = view->numberOfItemsInSection(s);
        std::vector<std::pair<long, CGSize>> line;
        double lineCross = 0;
        bool anyLine = false;
        // Places the collected line at pos, then empties it for the next one. It works on the
        // enclosing variables by reference.
        auto flush = [&](bool last) {
            if (line.empty())
                return;
            double lineMain = 0, sum = 0;
            for (auto& [i, size] : line) {
                lineMain = std::max(lineMain, ax.mainOf(size));
                sum += ax.crossOf(size);
            }
            // Items 90 wide in 300 available, with a minimum gap of 10, go three to a line: 270 of
            // items leaves 30, so the gaps become 15 and the last item ends at 300. A line of one
            // item takes the minimum, which also avoids dividing by zero.
            double gap = !last && line.size() > 1 ? (avail - sum) / double(line.size() - 1) : interitem;
            double cross = crossStart;
            for (auto& [i, size] : line) {
                // Shorter items are centred in the line: a 40 high item in a 60 high line starts
                // 10 lower.
                double m = pos + (lineMain - ax.mainOf(size)) / 2;
                sec.items.push_back(UICollectionViewLayoutAttributes::forCell({ s, i }, ax.rect(m, cross, ax.mainOf(size), ax.crossOf(size))));
                cross += ax.crossOf(size) + gap;
            }
            pos += lineMain + lineSpacing;
            anyLine = true;
            line.clear();
            lineCross = 0;
        };
        for (long i = 0; i < count; ++i) {
            CGSize size = m_itemSize;
            if (flow)
                size = flow->collectionView_layout_sizeForItemAtIndexPath(*view, *this, { s, i }).value_or(size);
            double c = ax.crossOf(size);
            // The small tolerance keeps rounding errors from breaking a line that fits exactly. An
            // item wider than the available room still gets a line to itself, because an empty
            // line is never flushed.
            if (!line.empty() && lineCross + interitem + c > avail + 0.001)
                flush(false);
            lineCross += (line.empty() ? 0 : interitem) + c;
            line.push_back({ i, size });
        }
        flush(true);
        // Each flush adds spacing after its line, so the last one is taken back: two lines of 50
        // with spacing 10 advance 120, then return to 110. A section without items added none.
        if (anyLine)
            pos -= lineSpacing;
        pos += mainEnd;
        if (ax.mainOf(footerSize) > 0) {
            sec.footer = UICollectionViewLayoutAttributes::forSupplementaryView(UICollectionElementKindSectionFooter, { s, 0 },
                ax.rect(pos, 0, ax.mainOf(footerSize), crossExtent));
            pos += ax.mainOf(footerSize);
        }
        sec.frame = ax.rect(start, 0, pos - start, crossExtent);
        m_sections.push_back(std::move(sec));
    }
    m_contentSize = ax.vertical ? CGSize { crossExtent, pos } : CGSize { pos, crossExtent };
}

std::vector<UICollectionViewLayoutAttributes> UICollectionViewFlowLayout::layoutAttributesForElementsInRect(const CGRect& rect) const
{
    std::vector<UICollectionViewLayoutAttributes> out;
    for (auto& sec : m_sections) {
        // Skips whole sections outside the rect. A section with an empty frame stays in when its
        // origin is inside, and its elements are still tested one by one.
        if (!sec.frame.intersects(rect) && !(sec.frame.isEmpty() && rect.contains(sec.frame.origin)))
            continue;
        if (sec.header && sec.header->frame.intersects(rect))
            out.push_back(*sec.header);
        for (auto& a : sec.items)
            if (a.frame.intersects(rect))
                out.push_back(a);
        if (sec.footer && sec.footer->frame.intersects(rect))
            out.push_back(*sec.footer);
    }
    return out;
}

std::optional<UICollectionViewLayoutAttributes> UICollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const NSIndexPath& ip) const
{
    // The range is checked before the cast, as a negative index would turn into a huge unsigned
    // one.
    if (ip.section() < 0 || ip.section() >= long(m_sections.size()))
        return std::nullopt;
    const auto& items = m_sections[std::size_t(ip.section())].items;
    if (ip.item() < 0 || ip.item() >= long(items.size()))
        return std::nullopt;
    return items[std::size_t(ip.item())];
}

std::optional<UICollectionViewLayoutAttributes> UICollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind_atIndexPath(
    const std::string& kind, const NSIndexPath& ip) const
{
    if (ip.section() < 0 || ip.section() >= long(m_sections.size()))
        return std::nullopt;
    const auto& sec = m_sections[std::size_t(ip.section())];
    // Only the section of the index path counts here. The result is empty when that section has no
    // header or footer, or the kind is another one.
    if (kind == UICollectionElementKindSectionHeader)
        return sec.header;
    if (kind == UICollectionElementKindSectionFooter)
        return sec.footer;
    return std::nullopt;
}

bool UICollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const CGRect& newBounds) const
{
    // Scrolling changes only the bounds origin, so comparing sizes avoids a new layout at each
    // scroll step.
    return newBounds.size != m_preparedFor;
}
