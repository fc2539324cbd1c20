/*
 * Builds one JVSegmentCellModel per segment and shows them in a horizontal collection view, with
 * the indicator line inside it. Setters store their values and call reloadData, which rebuilds
 * m_dataSource, the spacing and the scroll positions before the cells are drawn. A selection goes
 * through selectCellAtIndex_selectedType, which updates the models first and then the cells, the
 * delegate and the indicator. A linked content scroll view reports its offset while the user moves
 * it, and this is turned into a page position that blends the two neighbouring segments.
 * m_selectedIndex and m_scrollingTargetIndex tie both paths together.
 */
#include "uikit/segment/JVSegmentedControl.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/text/TextLayout.h"
#include "uikit/segment/JVSegmentAnimator.h"

JV_REGISTER_CLASS(JVSegmentedControl);

namespace {
constexpr const char* kCellIdentifier = "JVSegmentCellIdentifer";
}

JVSegmentedControl::JVSegmentedControl() : JVSegmentedControl(CGRect {}) {}

JVSegmentedControl::JVSegmentedControl(const CGRect& frame)
    : UIView(frame)
    , titleFont(UIFont::systemFontOfSize(15))
    , titleColor(UIColor::blackColor())
    , titleSelectedColor(UIColor::redColor())
    , cellBackgroundSelectedColor(UIColor::clearColor())
    , cellBackgroundUnselectedColor(UIColor::clearColor())
{
}

// The content scroll view is held weakly and may outlive the control, so the observer is taken off
// it here.
JVSegmentedControl::~JVSegmentedControl()
{
    if (auto scroll = m_contentScrollView.lock())
        scroll->removeChangeObservers(this);
}

// The views are created on first use and not in the constructor, because initViews calls
// sharedFromThis, which needs a shared pointer that already owns the control.
void JVSegmentedControl::ensureViews()
{
    if (!m_collectionView)
        initViews();
}

void JVSegmentedControl::initViews()
{
    m_layout = std::make_shared<UICollectionViewFlowLayout>();
    m_layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    m_collectionView = std::make_shared<UICollectionView>(bounds(), m_layout);
    m_collectionView->setBackgroundColor(UIColor::clearColor());
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    m_collectionView->setScrollsToTop(false);
    m_collectionView->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    auto self = sharedFromThis<JVSegmentedControl>();
    // The control owns the collection view, so the links back to it are weak; strong ones would
    // keep both alive for ever.
    m_collectionView->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    m_collectionView->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    m_collectionView->registerClass<JVSegmentCell>(kCellIdentifier);
    addSubview(m_collectionView);
    m_indicatorView = std::make_shared<JVSegmentIndicatorView>(CGRect {});
    m_indicatorView->setVeticalOffset(m_indicatorVerticalOffset);
    // As a subview of the collection view the line scrolls with the cells, and its frames are in
    // the same content coordinates as those from getTargetCellFrame.
    m_collectionView->addSubview(m_indicatorView);
}

// The value is also kept in a member because the indicator may not exist yet; initViews passes it
// on. A line already on screen moves at its next refreshState.
void JVSegmentedControl::setIndicatorVerticalOffset(double v)
{
    m_indicatorVerticalOffset = v;
    if (m_indicatorView)
        m_indicatorView->setVeticalOffset(v);
}

void JVSegmentedControl::setTitles(const std::vector<std::string>& titles)
{
    if (titles.empty())
        return;
    if (superview() && !m_titles.empty()) {
        // Unchanged titles cost no reload (screens set them on every refresh).
        auto joined = [](const std::vector<std::string>& v) { return std::accumulate(v.begin(), v.end(), std::string()); };
        if (joined(titles) == joined(m_titles))
            return;
    }
    m_titles = titles;
    reloadData();
}

// An empty list is ignored and the old names stay. The list may be shorter than the titles:
// segments past its end get an empty image name.
void JVSegmentedControl::setImageNames(const std::vector<std::string>& names)
{
    if (names.empty())
        return;
    m_imageNames = names;
    reloadData();
}

// Moves the observer from the old scroll view to the new one; null just detaches. The control must
// already be owned by a shared pointer when a scroll view is passed.
void JVSegmentedControl::setContentScrollView(const std::shared_ptr<UIScrollView>& scrollView)
{
    if (auto old = m_contentScrollView.lock())
        old->removeChangeObservers(this);
    m_contentScrollView = scrollView;
    if (!scrollView)
        return;
    // A tap on the status bar scrolls to the top only when a single scroll view on screen allows
    // it, so this one gives up its claim.
    scrollView->setScrollsToTop(false);
    std::weak_ptr<JVSegmentedControl> weak = sharedFromThis<JVSegmentedControl>();
    scrollView->addChangeObserver(std::weak_ptr<const void>(sharedFromThis<JVSegmentedControl>()),
        [weak](UIScrollView& sv, UIScrollViewChange change) {
            if (auto self = weak.lock())
                self->handleContentScroll(sv, change);
        });
}

void JVSegmentedControl::handleContentScroll(UIScrollView& scrollView, UIScrollViewChange change)
{
    if (change != UIScrollViewChange::ContentOffset)
        return;
    const CGPoint p = scrollView.contentOffset();
    // An offset set in code only moves the memory of where the pages were.
    if (scrollView.isTracking() || scrollView.isDragging() || scrollView.isDecelerating())
        contentOffsetOfContentScrollViewDidChanged(p);
    // Stored after the handler has run, because the handler compares the new offset with the
    // previous one.
    m_lastContentViewContentOffset = p;
}

// A fixed itemWidth wins over measuring. Otherwise segment type 1 takes the image width, type 0
// the title width, and other types the larger of the two: a title of 41.3 beside an image of 30
// gives 42.
double JVSegmentedControl::getCellWidthWithIndex(long index) const
{
    if (itemWidth)
        return *itemWidth;
    double titleWidth = 0;
    if (index >= 0 && index < long(m_titles.size())) {
        NSTextAttributes attributes;
        attributes.font = titleFont;
        TextLayout layout(NSAttributedString(m_titles[std::size_t(index)], attributes), { .numberOfLines = 1, .font = titleFont });
        // Rounding up keeps the title from being cut off. The cast to float first drops tiny
        // excesses of the double, so 42.0000000001 stays 42 and does not become 43.
        titleWidth = std::ceil(float(layout.size().width));
    }
    if (m_segmentType == 1)
        return imageSize.width;
    if (m_segmentType == 0)
        return titleWidth;
    return std::max(titleWidth, imageSize.width);
}

// Sets the normal and selected end values. The current values are chosen from them by the caller,
// so this has to run before those are assigned.
void JVSegmentedControl::applyTitlePropertisWithCellModel(JVSegmentCellModel& model) const
{
    model.titleFont = titleFont;
    model.titleSelectedFont = titleSelectedFont;
    model.titleNormalColor = titleColor;
    model.titleSelectedColor = titleSelectedColor;
    model.titleLabelMaskEnabled = titleLabelMaskEnabled;
    model.titleLabelZoomEnabled = titleLabelZoomEnabled;
    model.titleLabelNormalZoomScale = 1;
    model.titleLabelSelectedZoomScale = m_titleLabelZoomScale;
    model.titleLabelStrokeWidthEnabled = titleLabelStrokeWidthEnabled;
    model.titleLabelNormalStrokeWidth = 0;
    model.titleLabelSelectedStrokeWidth = titleLabelSelectedStrokeWidth;
}

void JVSegmentedControl::reloadDataSource()
{
    if (m_selectedIndex < 0 || m_selectedIndex >= long(m_dataSource.size()))
        m_selectedIndex = 0;
    m_innerCellSpacing = itemSpacing;
    // The zoom scale is the ratio of the two font sizes, for example 18 / 15 = 1.2. The size check
    // keeps the division away from zero.
    m_titleLabelZoomScale = titleLabelZoomEnabled && titleSelectedFont && titleFont && titleFont->pointSize() > 0
        ? titleSelectedFont->pointSize() / titleFont->pointSize()
        : 0;
    m_dataSource.clear();
    // The longest list decides the number of segments. Three titles and two image names make three
    // segments, the third with an empty image name.
    const std::size_t count = std::max({ m_titles.size(), m_imageNames.size(), m_imageUrls.size() });
    auto element = [](const std::vector<std::string>& v, std::size_t i) { return i < v.size() ? v[i] : std::string(); };
    double total = getContentEdgeInsetLeft();
    CGRect selectedFrame = CGRect {};
    for (std::size_t i = 0; i < count; ++i) {
        auto model = std::make_shared<JVSegmentCellModel>();
        model->index = i;
        if (m_segmentType != 1)
            model->title = element(m_titles, i);
        if (m_segmentType != 0) {
            model->imageName = element(m_imageNames, i);
            model->imageUrl = element(m_imageUrls, i);
        }
        model->titleImageSpacing = imageTitleSpacing;
        model->imageSize = imageSize;
        model->cellWidth = getCellWidthWithIndex(long(i)) + itemWidthIncrement;
        model->cellWidthNormalZoomScale = 1;
        model->selectedAnimationEnabled = selectedAnimationEnabled;
        model->selectedAnimationDuration = selectedAnimationDuration;
        model->cellSpacing = m_innerCellSpacing;
        model->showRedPoint = std::find(m_redPoints.begin(), m_redPoints.end(), long(i)) != m_redPoints.end();
        model->sepratorLineShowEnabled = separatorLineShowEnabled;
        model->separatorLineColor = separatorLineColor;
        model->separatorLineSize = separatorLineSize;
        model->backgroundViewMaskFrame = CGRect {};
        model->cellBackgroundColorGradientEnabled = cellBackgroundColorGradientEnabled;
        model->cellBackgroundSelectedColor = cellBackgroundSelectedColor;
        model->cellBackgroundUnselectedColor = cellBackgroundUnselectedColor;
        model->cellLayerRadius = cellLayerRadius;
        model->selected = long(i) == m_selectedIndex;
        model->cellWidthCurrentZoomScale = model->selected ? model->cellWidthSelectedZoomScale : model->cellWidthNormalZoomScale;
        m_dataSource.push_back(model);
        // The last segment is followed by the right inset, the others by the spacing. With insets
        // of 10, spacing 20 and widths 40, 50 and 60 the total is 210.
        total += model->cellWidth + (i + 1 == count ? getContentEdgeInsetRight() : m_innerCellSpacing);
        applyTitlePropertisWithCellModel(*model);
        model->titleCurrentColor = model->selected ? model->titleSelectedColor : model->titleNormalColor;
        model->titleLabelCurrentZoomScale = model->selected ? model->titleLabelSelectedZoomScale : model->titleLabelNormalZoomScale;
        model->titleLabelCurrentStrokeWidth = model->selected ? model->titleLabelSelectedStrokeWidth : model->titleLabelNormalStrokeWidth;
    }
    // getTargetCellFrame adds up the widths in m_dataSource, so it can be asked only once the loop
    // has filled it.
    if (m_selectedIndex < long(count))
        selectedFrame = getTargetCellFrame(m_selectedIndex);
    if (!m_titles.empty() && indicatorStyle == 0) {
        m_indicatorView->setHidden(false);
        m_indicatorView->setIndicatorLineWidth(indicatorWidth);
        m_indicatorView->setIndicatorLineViewColor(indicatorColor);
        JVIndicatorModel indicator;
        indicator.selectedIndex = m_selectedIndex;
        indicator.selectedCellFrame = selectedFrame;
        m_indicatorView->refreshState(indicator);
    } else {
        m_indicatorView->setHidden(true);
    }

    const double width = bounds().size.width;
    // Spreads spare width evenly over the gaps. It is skipped when the segments already fill the
    // control, as there is then nothing to share out.
    if (averageCellSpacingEnabled && total < width && count > 0) {
        double free = width;
        for (const auto& m : m_dataSource)
            free -= m->cellWidth;
        // Starts from one gap per segment; a fixed left inset removes one and a dynamic right
        // inset adds one. Three segments with both insets dynamic have 4 gaps, so 150 points of
        // free width give 37.5 each. With both insets fixed, 2 gaps remain.
        double gaps = double(count);
        if (contentEdgeInsetLeft) {
            free -= *contentEdgeInsetLeft;
            gaps -= 1;
        }
        if (contentEdgeInsetRight)
            free -= *contentEdgeInsetRight;
        else
            gaps += 1;
        // One segment between two fixed insets leaves no gap at all, so the division is avoided
        // and the spacing is 0.
        m_innerCellSpacing = gaps < 1 ? 0 : free / gaps;
        for (const auto& m : m_dataSource)
            m->cellSpacing = m_innerCellSpacing;
    }

    // Added up again, because the averaging above may have changed the spacing.
    total = getContentEdgeInsetLeft();
    double selectedX = m_innerCellSpacing;
    double selectedWidth = 0;
    for (std::size_t i = 0; i < m_dataSource.size(); ++i) {
        if (long(i) < m_selectedIndex)
            selectedX += m_dataSource[i]->cellWidth + m_innerCellSpacing;
        if (long(i) == m_selectedIndex)
            selectedWidth = m_dataSource[i]->cellWidth;
        total += m_dataSource[i]->cellWidth + (i + 1 == m_dataSource.size() ? getContentEdgeInsetRight() : m_innerCellSpacing);
    }
    // Centres the selected segment but stays within the content. For a width of 300, a total of
    // 500 and a selected segment 60 wide at 400, centring asks for 280 and the limit gives 200.
    // Content narrower than the control yields a negative limit, which becomes 0.
    const double x = std::max(0.0, std::min(total - width, selectedX - width / 2 + selectedWidth / 2));
    m_collectionView->setContentOffset(CGPointMake(x, 0));

    if (auto scroll = m_contentScrollView.lock()) {
        // A scroll view with an empty frame has not been laid out, and its width is needed for the
        // page offset below. The nearest ancestor with a real frame is laid out now to provide it.
        if (scroll->frame() == CGRect {}) {
            for (UIView* v = scroll->superviewPointer(); v; v = v->superviewPointer())
                if (v->frame() != CGRect {}) {
                    v->setNeedsLayout();
                    v->layoutIfNeeded();
                    break;
                }
        }
    }
    m_totalWidth = total;
    // Pages are as wide as the scroll view: index 2 at a width of 320 gives 640. The observer sees
    // this change too, but with no finger or deceleration involved it just records the offset.
    if (auto scroll = m_contentScrollView.lock())
        scroll->setContentOffset(CGPointMake(scroll->bounds().size.width * double(m_selectedIndex), 0));
}

// Works out a segment's frame from the models, so it also answers for segments that have no cell
// on screen. With a left inset of 10, spacing 20 and widths 40, 50 and 60, index 2 starts at 140
// and is 60 wide. An index past the end gives zero width.
CGRect JVSegmentedControl::getTargetCellFrame(long index) const
{
    double x = getContentEdgeInsetLeft();
    for (long i = 0; i < index && i < long(m_dataSource.size()); ++i)
        x += m_dataSource[std::size_t(i)]->cellWidth + m_innerCellSpacing;
    double width = index >= 0 && index < long(m_dataSource.size()) ? m_dataSource[std::size_t(index)]->cellWidth : 0;
    return CGRectMake(x, 0, width, bounds().size.height);
}

// The order matters: the layout asks this object for sizes, insets and spacing, so the models must
// be rebuilt before the layout is invalidated.
void JVSegmentedControl::reloadData()
{
    ensureViews();
    reloadDataSource();
    m_layout->invalidateLayout();
    m_collectionView->reloadData();
}

// Reloads on every layout pass, because cell heights, averaged spacing and the centred offset
// depend on the bounds. This also sets m_totalWidth, which the alignment below needs.
void JVSegmentedControl::layoutSubviews()
{
    UIView::layoutSubviews();
    ensureViews();
    reloadData();
    const double width = bounds().size.width;
    if (m_totalWidth < width && contentAlignment != 0) {
        // The collection view shrinks to its content and is shifted. With 200 points of content in
        // 300, alignment 1 places it at 50 and other non-zero values at 100.
        const double x = contentAlignment == 1 ? std::floor((width - m_totalWidth) / 2) : std::floor(width - m_totalWidth);
        m_collectionView->setFrame(CGRectMake(x, 0, m_totalWidth, bounds().size.height));
    } else {
        m_collectionView->setFrame(CGRectMake(0, 0, width, std::floor(bounds().size.height)));
    }
}

// The index is not checked against the segments: one out of range is remembered and shows its dot
// once such a segment exists.
void JVSegmentedControl::showRedPointAtIndex(long index)
{
    if (std::find(m_redPoints.begin(), m_redPoints.end(), index) != m_redPoints.end())
        return;
    m_redPoints.push_back(index);
    reloadData();
}

void JVSegmentedControl::hideRedPointAtIndex(long index)
{
    auto it = std::find(m_redPoints.begin(), m_redPoints.end(), index);
    if (it == m_redPoints.end())
        return;
    m_redPoints.erase(it);
    reloadData();
}

// Adds all indexes first and reloads once, where repeated single calls would reload for each new
// one.
void JVSegmentedControl::showRedPointAtIndexs(const std::vector<long>& indexes)
{
    for (long i : indexes)
        if (std::find(m_redPoints.begin(), m_redPoints.end(), i) == m_redPoints.end())
            m_redPoints.push_back(i);
    reloadData();
}

// A segment that is scrolled out of view has no cell and is skipped. Its model already holds the
// new state and is drawn when a cell is next made for it.
void JVSegmentedControl::reloadCellAt(long index)
{
    if (index < 0 || index >= long(m_dataSource.size()) || !m_collectionView)
        return;
    if (auto cell = std::dynamic_pointer_cast<JVSegmentCell>(m_collectionView->cellForItemAtIndexPath({ 0, index })))
        cell->reloadData(m_dataSource[std::size_t(index)]);
}

// Puts both models straight into their end state. For a selection that animates, the cell's blocks
// then overwrite the current values step by step. The second model may be null when there was no
// valid earlier selection.
void JVSegmentedControl::refreshSelectedCellModel_unselectedCellModel(JVSegmentCellModel& selected, JVSegmentCellModel* unselected)
{
    selected.selected = true;
    selected.titleCurrentColor = selected.titleSelectedColor;
    selected.titleLabelCurrentZoomScale = selected.titleLabelSelectedZoomScale;
    selected.titleLabelCurrentStrokeWidth = selected.titleLabelSelectedStrokeWidth;
    selected.cellWidthCurrentZoomScale = selected.cellWidthSelectedZoomScale;
    if (!unselected)
        return;
    unselected->selected = false;
    unselected->titleCurrentColor = unselected->titleNormalColor;
    unselected->titleLabelCurrentZoomScale = unselected->titleLabelNormalZoomScale;
    unselected->titleLabelCurrentStrokeWidth = unselected->titleLabelNormalStrokeWidth;
    unselected->cellWidthCurrentZoomScale = unselected->cellWidthNormalZoomScale;
}

void JVSegmentedControl::selectCellAtIndex_selectedType(long n, unsigned long type)
{
    ensureViews();
    if (n < 0 || n >= long(m_dataSource.size()))
        return;
    // The delegate hears of taps alone; selections by code or by scrolling are not reported.
    auto tellDelegate = [&] {
        if (type != JVSegmentSelectedTypeClick)
            return;
        if (auto d = m_delegate.lock())
            d->segmentedControl_didSelectAtIndex(*this, n);
    };
    // Tapping the selected segment again still reaches the delegate, but nothing is redrawn or
    // moved.
    if (n == m_selectedIndex) {
        tellDelegate();
        m_scrollingTargetIndex = -1;
        return;
    }
    const long previous = m_selectedIndex;
    auto fresh = m_dataSource[std::size_t(n)];
    JVSegmentCellModel* old = previous >= 0 && previous < long(m_dataSource.size()) ? m_dataSource[std::size_t(previous)].get() : nullptr;
    // The kind must be stored before the cells reload, since they decide from it whether to
    // animate.
    fresh->selectedType = type;
    if (old)
        old->selectedType = type;
    refreshSelectedCellModel_unselectedCellModel(*fresh, old);
    reloadCellAt(previous);
    reloadCellAt(n);
    // A drag may have left a third segment partly blended towards the selected look. If the
    // selection goes elsewhere, that segment is returned to its normal state.
    if (m_scrollingTargetIndex != -1 && m_scrollingTargetIndex != n && m_scrollingTargetIndex < long(m_dataSource.size())) {
        auto& target = *m_dataSource[std::size_t(m_scrollingTargetIndex)];
        target.selected = false;
        target.selectedType = type;
        refreshSelectedCellModel_unselectedCellModel(*fresh, &target);
        reloadCellAt(m_scrollingTargetIndex);
    }
    m_collectionView->scrollToItemAtIndexPath_atScrollPosition_animated({ 0, n }, UICollectionViewScrollPositionCenteredHorizontally, true);
    // Updated before the delegate is told, so that the delegate sees the new index if it asks.
    m_selectedIndex = n;
    tellDelegate();
    m_scrollingTargetIndex = -1;
    JVIndicatorModel indicator;
    indicator.lastSelectedIndex = previous;
    indicator.selectedIndex = n;
    indicator.selectedCellFrame = getTargetCellFrame(n);
    indicator.selectedType = type;
    m_indicatorView->selectedCell(indicator);
    reloadCellAt(n);
}

// Turns the content offset into a page position r and decides from it what is selected. Offsets
// beyond the first or last page, as in a bounce, are ignored, and so is staying at rest on either
// end page.
void JVSegmentedControl::contentOffsetOfContentScrollViewDidChanged(CGPoint offset)
{
    auto scroll = m_contentScrollView.lock();
    if (!scroll)
        return;
    const double w = scroll->bounds().size.width;
    const long c = long(m_dataSource.size());
    if (w <= 0 || c == 0)
        return;
    double r = offset.x / w;
    if (r < 0 || r > double(c - 1))
        return;
    if (offset.x == 0 && m_selectedIndex == 0 && m_lastContentViewContentOffset.x == 0)
        return;
    const double maxX = scroll->contentSize().width - w;
    if (offset.x == maxX && m_selectedIndex == c - 1 && m_lastContentViewContentOffset.x == maxX)
        return;
    r = std::clamp(r, 0.0, double(c - 1));
    const long b = long(std::floor(float(r)));
    const double f = r - double(b);
    // Exactly on a page: that page is selected, unless it already is and the offset has not moved.
    if (f == 0) {
        if (!(m_lastContentViewContentOffset.x == offset.x && b == m_selectedIndex))
            scrollSelectItemAtIndex(b);
    } else {
        // The drag has gone more than one page from the selection, so the selection catches up to
        // the nearer side. From 0 at r = 1.2 it moves to 1; from 3 at r = 1.5 it moves to 2.
        if (std::fabs(r - double(m_selectedIndex)) > 1)
            scrollSelectItemAtIndex(r < double(m_selectedIndex) ? b + 1 : b);
        // Remembers the neighbour on the other side of the selection. At r = 1.5 it is 2 when 1 is
        // selected, and 1 when 2 is selected.
        m_scrollingTargetIndex = b == m_selectedIndex ? b + 1 : b;
    }
    contentOffsetForIndicatorViewDidChange(offset);
}

// Finds the two segments around the page position and how far it lies between them. An offset of
// 720 at a width of 320 is 2.25: left 2, right 3, percent 0.25.
void JVSegmentedControl::contentOffsetForIndicatorViewDidChange(CGPoint offset)
{
    auto scroll = m_contentScrollView.lock();
    const double w = scroll ? scroll->bounds().size.width : 0;
    const long c = long(m_dataSource.size());
    if (w <= 0 || c == 0)
        return;
    double r = offset.x / w;
    if (r < 0 || r > double(c - 1))
        return;
    r = std::clamp(r, 0.0, double(c - 1));
    const long left = long(std::floor(float(r)));
    const long right = left + 1;
    // The last page has no right neighbour to blend with; the line reaches it through the
    // selection instead.
    if (right >= c)
        return;
    JVIndicatorModel indicator;
    indicator.selectedIndex = m_selectedIndex;
    indicator.leftIndex = left;
    indicator.leftCellFrame = getTargetCellFrame(left);
    indicator.rightIndex = right;
    indicator.rightCellFrame = getTargetCellFrame(right);
    indicator.percent = r - double(left);
    if (indicator.percent != 0) {
        auto& l = *m_dataSource[std::size_t(left)];
        auto& rt = *m_dataSource[std::size_t(right)];
        // Marks both models as scrolling, so the reloads below draw the blended values at once and
        // start no timed animation.
        l.selectedType = JVSegmentSelectedTypeScrolling;
        rt.selectedType = JVSegmentSelectedTypeScrolling;
        refreshLeftCellModel_rightCellModel_ratio(l, rt, indicator.percent);
        reloadCellAt(left);
        reloadCellAt(right);
    }
    m_indicatorView->contentScrollViewDidScroll(indicator);
}

// At t = 0 the left segment has the full selected look and at t = 1 the right one has, whichever
// way the drag goes. Each property is blended only if its option is on; the others keep the values
// they had.
void JVSegmentedControl::refreshLeftCellModel_rightCellModel_ratio(JVSegmentCellModel& left, JVSegmentCellModel& right, double t)
{
    using A = JVSegmentAnimator;
    if (itemWidthZoomScrollGradientEnabled) {
        auto blendInto = [&](JVSegmentCellModel& m, const UIColorPtr& from, const UIColorPtr& to) {
            auto colour = A::interpolationColorFrom_to_percent(from, to, t);
            // The cell picks its background field by the selected flag, so the blend goes into the
            // field it will read. The other field is set back to the control's plain colour, which
            // clears an earlier blend.
            if (m.selected) {
                m.cellBackgroundSelectedColor = colour;
                m.cellBackgroundUnselectedColor = cellBackgroundUnselectedColor;
            } else {
                m.cellBackgroundUnselectedColor = colour;
                m.cellBackgroundSelectedColor = cellBackgroundSelectedColor;
            }
        };
        blendInto(left, cellBackgroundSelectedColor, cellBackgroundUnselectedColor);
        blendInto(right, cellBackgroundUnselectedColor, cellBackgroundSelectedColor);
    }
    if (titleLabelZoomEnabled && titleLabelZoomScrollGradientEnabled) {
        // The 1 is the normal zoom scale that applyTitlePropertisWithCellModel stores in each
        // model.
        left.titleLabelCurrentZoomScale = A::interpolationFrom_to_percent(m_titleLabelZoomScale, 1, t);
        right.titleLabelCurrentZoomScale = A::interpolationFrom_to_percent(1, m_titleLabelZoomScale, t);
    }
    if (titleLabelStrokeWidthEnabled) {
        left.titleLabelCurrentStrokeWidth = A::interpolationFrom_to_percent(left.titleLabelSelectedStrokeWidth, left.titleLabelNormalStrokeWidth, t);
        right.titleLabelCurrentStrokeWidth =
            A::interpolationFrom_to_percent(right.titleLabelNormalStrokeWidth, right.titleLabelSelectedStrokeWidth, t);
    }
    if (titleColorGradientEnabled) {
        left.titleCurrentColor = A::interpolationColorFrom_to_percent(titleSelectedColor, titleColor, t);
        right.titleCurrentColor = A::interpolationColorFrom_to_percent(titleColor, titleSelectedColor, t);
    }
}

// Collection view.

long JVSegmentedControl::collectionView_numberOfItemsInSection(UICollectionView&, long)
{
    return long(m_dataSource.size());
}

std::shared_ptr<UICollectionViewCell> JVSegmentedControl::collectionView_cellForItemAtIndexPath(UICollectionView& view, const NSIndexPath& ip)
{
    auto cell = std::dynamic_pointer_cast<JVSegmentCell>(view.dequeueReusableCellWithReuseIdentifier_forIndexPath(kCellIdentifier, ip));
    if (cell && ip.item() < long(m_dataSource.size()))
        cell->reloadData(m_dataSource[std::size_t(ip.item())]);
    if (cell && ip.item() < long(m_itemIdentifiers.size())) {
        cell->setAccessibilityIdentifier(m_itemIdentifiers[std::size_t(ip.item())]);
        cell->redPoint()->setAccessibilityIdentifier(m_itemIdentifiers[std::size_t(ip.item())] + "_dot");
    } else if (cell) {
        // A reused cell must not keep another segment's name.
        cell->setAccessibilityIdentifier("jv_segment");
    }
    // Set in every case, and emptied when no label is given, so a reused cell does not announce
    // another segment.
    if (cell)
        cell->setAccessibilityLabel(ip.item() < long(m_itemLabels.size()) ? m_itemLabels[std::size_t(ip.item())] : "");
    return cell;
}

std::optional<CGSize> JVSegmentedControl::collectionView_layout_sizeForItemAtIndexPath(UICollectionView& view, UICollectionViewLayout&,
    const NSIndexPath& ip)
{
    const double w = ip.item() < long(m_dataSource.size()) ? m_dataSource[std::size_t(ip.item())]->cellWidth : 0;
    return CGSizeMake(w, view.bounds().size.height);
}

// These insets and the spacing below must agree with getTargetCellFrame, or the line would no
// longer sit under the cells.
std::optional<UIEdgeInsets> JVSegmentedControl::collectionView_layout_insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, long)
{
    return UIEdgeInsets { 0, getContentEdgeInsetLeft(), 0, getContentEdgeInsetRight() };
}

// In a horizontal flow layout the line spacing is the gap between columns, so this is the value
// that separates the segments.
std::optional<double> JVSegmentedControl::collectionView_layout_minimumLineSpacingForSectionAtIndex(UICollectionView&,
    UICollectionViewLayout&, long)
{
    return m_innerCellSpacing;
}

std::optional<double> JVSegmentedControl::collectionView_layout_minimumInteritemSpacingForSectionAtIndex(UICollectionView&,
    UICollectionViewLayout&, long)
{
    return m_innerCellSpacing;
}

// While any segment is still animating its selection the tap is dropped, so a new selection cannot
// cut into a running one.
void JVSegmentedControl::collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& ip)
{
    for (const auto& m : m_dataSource)
        if (m->isTransitionAnimating())
            return;
    clickSelectItemAtIndex(ip.item());
}

void JVSegmentedControl::collectionView_willDisplayCell_forItemAtIndexPath(UICollectionView&, UICollectionViewCell& cell,
    const NSIndexPath& ip)
{
    if (ip.item() >= long(m_dataSource.size()))
        return;
    auto model = m_dataSource[std::size_t(ip.item())];
    // A cell that comes into view should show its state at once. Storing the scrolling kind before
    // the reload keeps a past tap or code selection from playing its animation again.
    model->selectedType = JVSegmentSelectedTypeScrolling;
    if (auto segment = dynamic_cast<JVSegmentCell*>(&cell))
        segment->reloadData(model);
}
