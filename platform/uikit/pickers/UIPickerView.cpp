/*
 * Builds a picker from one table view per component, each scrolling behind a shared selection
 * band. A WheelSource per wheel feeds its table from the picker's data source and delegate, snaps
 * scrolling to whole rows and reports the row it settles on through wheelSettled, which tells the
 * delegate. m_selected holds the chosen rows and m_wheels and m_sources run parallel to it, all
 * indexed by component. Reloads fix the counts and selections at once but leave moving the wheels
 * to layoutSubviews, where heights and insets are known.
 */
#include "platform/uikit/pickers/UIPickerView.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"

JV_REGISTER_CLASS(UIPickerView);

namespace {

// Marks the delegate's own view inside a row, so that it can be found again when the row is
// reused. It replaces whatever tag the delegate gave that view.
constexpr int kCustomViewTag = 0x5049;

// A wheel's row: its title spans the whole row, as a wheel of narrow
// columns needs (a list's margins would leave a two-digit number no room).
class WheelRow : public UITableViewCell {
public:
    void layoutSubviews() override
    {
        // The base class lays the label out with its own margins, so it must run before the label
        // is widened.
        UITableViewCell::layoutSubviews();
        textLabel()->setFrame(contentView()->bounds());
    }
};

} // namespace

// One component's wheel.
class UIPickerView::Wheel : public UITableView {
public:
    Wheel() : UITableView(CGRectMake(0, 0, 100, 216), UITableViewStyle::Plain) {}
};

// Answers a wheel's table questions from the picker's data source and
// delegate, and turns its scrolling into row selection.
class UIPickerView::WheelSource : public UITableViewDataSource, public UITableViewDelegate {
public:
    // The picker keeps this object in m_sources, hence the plain pointer back to it. The component
    // is fixed for life, which is why rebuild adds and removes wheels at the end.
    WheelSource(UIPickerView* picker, long component) : m_picker(picker), m_component(component) {}

    long tableView_numberOfRowsInSection(UITableView&, long) override { return m_picker->numberOfRowsInComponent(m_component); }

    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override
    {
        // A reused row may still hold a custom view or a title from another row, so each path
        // below has to replace both. The delegate's view comes first, then its attributed title,
        // then its plain one.
        auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("row", ip);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        cell->setBackgroundColor(UIColor::clearColor());
        auto content = cell->contentView();
        std::shared_ptr<UIView> old = content->viewWithTag(kCustomViewTag);
        std::shared_ptr<UIView> custom;
        if (auto d = m_picker->delegate())
            custom = d->pickerView_viewForRow_forComponent_reusingView(*m_picker, ip.row(), m_component, old);
        // The delegate was offered the old view for reuse; if it returned another or none, the old
        // one would otherwise stay beneath the new content.
        if (old && old != custom)
            old->removeFromSuperview();
        if (custom) {
            custom->setTag(kCustomViewTag);
            custom->setFrame(content->bounds());
            custom->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
            if (custom->superviewPointer() != content.get())
                content->addSubview(custom);
            // Clears a title left from the row's earlier use, which would show behind the custom
            // view.
            cell->textLabel()->setText("");
            return cell;
        }
        auto label = cell->textLabel();
        label->setFont(UIFont::systemFontOfSize(21));
        label->setTextAlignment(NSTextAlignment::Center);
        auto d = m_picker->delegate();
        if (auto attributed = d ? d->pickerView_attributedTitleForRow_forComponent(*m_picker, ip.row(), m_component) : std::nullopt) {
            label->setAttributedText(*attributed);
            return cell;
        }
        // With a delegate that gives no title the row reads "?"; with no delegate it stays blank.
        label->setText(d ? d->pickerView_titleForRow_forComponent(*m_picker, ip.row(), m_component).value_or("?") : std::string());
        return cell;
    }

    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return m_picker->rowHeight(m_component);
    }

    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override
    {
        table.deselectRowAtIndexPath_animated(ip, false);
        double h = m_picker->rowHeight(m_component);
        CGPoint target { 0, double(ip.row()) * h - table.contentInset().top };
        // Already on the row, so no animation would run and no end callback would come; settle at
        // once instead.
        if (target == table.contentOffset()) {
            settle(table);
            return;
        }
        // Tells this animation from one started by selectRow_inComponent_animated, which ends in
        // the same callback but must not report a choice to the delegate.
        m_settleAfterAnimation = true;
        table.setContentOffset_animated(target, true);
    }

    void scrollViewWillEndDragging_withVelocity_targetContentOffset(UIScrollView& scroll, CGPoint, CGPoint& target) override
    {
        // Moves the end of the fling onto a whole row, so the wheel decelerates straight to it and
        // settle has little or nothing to correct.
        target.y = offsetForRow(scroll, rowAt(scroll, target.y));
    }
    void scrollViewDidEndDragging_willDecelerate(UIScrollView& scroll, bool decelerate) override
    {
        // With deceleration to come, scrollViewDidEndDecelerating settles later; settling now
        // would stop the wheel short.
        if (!decelerate)
            settle(scroll);
    }
    void scrollViewDidEndDecelerating(UIScrollView& scroll) override { settle(scroll); }
    void scrollViewDidEndScrollingAnimation(UIScrollView& scroll) override
    {
        if (m_settleAfterAnimation) {
            m_settleAfterAnimation = false;
            settle(scroll);
        }
    }

    // The row under the band at a given offset, or -1 with no rows. With rows of 36 and a top
    // inset of 90, offset 100 gives 190 / 36 = 5.28, so row 5. Offsets beyond either end, as in a
    // bounce, give the first or last row.
    long rowAt(UIScrollView& scroll, double offsetY) const
    {
        long rows = m_picker->numberOfRowsInComponent(m_component);
        double h = m_picker->rowHeight(m_component);
        if (rows <= 0 || h <= 0)
            return -1;
        return std::clamp(long(std::lround((offsetY + scroll.contentInset().top) / h)), 0L, rows - 1);
    }
    // Inverse of rowAt: row 5 of height 36 with an inset of 90 lies at 180 - 90 = 90, and row 0 at
    // -90. The -1 for an empty wheel counts as row 0.
    double offsetForRow(UIScrollView& scroll, long row) const
    {
        return double(std::max(0L, row)) * m_picker->rowHeight(m_component) - scroll.contentInset().top;
    }

private:
    // Ends a turn by the user: puts the wheel exactly on the nearest row, then reports it.
    // wheelSettled drops the report if the row is the one already selected.
    void settle(UIScrollView& scroll)
    {
        long row = rowAt(scroll, scroll.contentOffset().y);
        if (row < 0)
            return;
        CGPoint exact { 0, offsetForRow(scroll, row) };
        if (scroll.contentOffset() != exact)
            scroll.setContentOffset(exact);
        m_picker->wheelSettled(m_component, row, true);
    }

    UIPickerView* m_picker;
    long m_component;
    bool m_settleAfterAnimation { false };
};

UIPickerView::UIPickerView() : UIView(CGRectMake(0, 0, 320, 216)) { setup(); }

UIPickerView::UIPickerView(const CGRect& frame) : UIView(frame) { setup(); }

UIPickerView::~UIPickerView() = default;

void UIPickerView::setup()
{
    setBackgroundColor(UIColor::whiteColor());
    setClipsToBounds(true);
    m_selectionBand = std::make_shared<UIView>();
    // The band lies over the wheels, so it must let touches through for them to be turned.
    m_selectionBand->setUserInteractionEnabled(false);
    m_selectionBand->setBackgroundColor(UIColor::colorWithWhite(0.5, 0.12));
    addSubview(m_selectionBand);
}

void UIPickerView::setDataSource(std::weak_ptr<UIPickerViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    reloadAllComponents();
}

void UIPickerView::setDelegate(std::weak_ptr<UIPickerViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
    reloadAllComponents();
}

long UIPickerView::numberOfComponents()
{
    auto ds = dataSource();
    return ds ? std::max(0L, ds->numberOfComponentsInPickerView(*this)) : 0;
}

// Gives 0 for a missing source or an unknown component and never a negative count, so callers can
// test for rows == 0 alone.
long UIPickerView::numberOfRowsInComponent(long component)
{
    auto ds = dataSource();
    if (!ds || component < 0 || component >= numberOfComponents())
        return 0;
    return std::max(0L, ds->pickerView_numberOfRowsInComponent(*this, component));
}

// A delegate's height counts if it is above zero; otherwise the default applies, which keeps a
// zero or negative height out of the offset arithmetic.
double UIPickerView::rowHeight(long component)
{
    if (auto d = delegate())
        if (auto h = d->pickerView_rowHeightForComponent(*this, component); h && *h > 0)
            return *h;
    return kDefaultRowHeight;
}

CGSize UIPickerView::rowSizeForComponent(long component)
{
    // Brings pending layout up to date first, because the widths are set in layoutSubviews.
    layoutIfNeeded();
    if (component < 0 || component >= long(m_wheels.size()))
        return {};
    return { m_wheels[std::size_t(component)]->bounds().width(), rowHeight(component) };
}

void UIPickerView::rebuild()
{
    // Cleared before the data source is asked for anything: if it reads a selection while
    // answering, selectedRowInComponent would otherwise start another rebuild inside this one.
    m_needsRebuild = false;
    long n = numberOfComponents();
    // Wheels that remain are kept with their selections, and the surplus goes from the end, so
    // index and component still match. m_sources must shrink in step with m_wheels.
    while (long(m_wheels.size()) > n) {
        m_wheels.back()->removeFromSuperview();
        m_wheels.pop_back();
        m_sources.pop_back();
    }
    while (long(m_wheels.size()) < n) {
        long c = long(m_wheels.size());
        auto wheel = std::make_shared<Wheel>();
        auto source = std::make_shared<WheelSource>(this, c);
        wheel->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
        wheel->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
        wheel->setShowsVerticalScrollIndicator(false);
        wheel->setBackgroundColor(UIColor::clearColor());
        wheel->setScrollsToTop(false);
        wheel->setAccessibilityIdentifier("picker_component_" + std::to_string(c));
        wheel->registerClass<WheelRow>("row");
        wheel->setDataSource(source);
        wheel->setDelegate(source);
        // Placed below the band so that the band's tint lies over the rows.
        insertSubview_belowSubview(wheel, m_selectionBand.get());
        m_wheels.push_back(wheel);
        m_sources.push_back(source);
    }
    m_selected.resize(std::size_t(n), 0);
    for (long c = 0; c < n; ++c) {
        long rows = numberOfRowsInComponent(c);
        auto& sel = m_selected[std::size_t(c)];
        // Keeps the selection where it can: row 11 becomes 7 when 8 rows are left, and an empty
        // wheel has -1, which turns into row 0 once rows return. The delegate is not told of such
        // a change.
        sel = rows == 0 ? -1 : std::clamp(sel, 0L, rows - 1);
        m_wheels[std::size_t(c)]->reloadData();
    }
    // The wheels still stand at their old offsets; this makes the next layout move them to the
    // selected rows even if no frame or inset has changed.
    m_needsOffsetSync = true;
    setNeedsLayout();
}

void UIPickerView::reloadAllComponents()
{
    m_needsRebuild = true;
    rebuild();
}

// Refreshes one wheel without asking again how many components there are; a changed number needs
// reloadAllComponents.
void UIPickerView::reloadComponent(long component)
{
    if (m_needsRebuild)
        rebuild();
    if (component < 0 || component >= long(m_wheels.size()))
        return;
    long rows = numberOfRowsInComponent(component);
    auto& sel = m_selected[std::size_t(component)];
    sel = rows == 0 ? -1 : std::clamp(sel, 0L, rows - 1);
    m_wheels[std::size_t(component)]->reloadData();
    m_needsOffsetSync = true;
    setNeedsLayout();
}

long UIPickerView::selectedRowInComponent(long component)
{
    if (m_needsRebuild)
        rebuild();
    if (component < 0 || component >= long(m_selected.size()))
        return -1;
    return m_selected[std::size_t(component)];
}

// A row out of range is ignored, not clamped. The delegate is not told, which lets UIDatePicker
// show a date without sending itself a change.
void UIPickerView::selectRow_inComponent_animated(long row, long component, bool animated)
{
    if (m_needsRebuild)
        rebuild();
    if (component < 0 || component >= long(m_wheels.size()))
        return;
    long rows = numberOfRowsInComponent(component);
    if (row < 0 || row >= rows)
        return;
    // Stored before the layout below, because a pending offset sync there would place the wheel on
    // the old row. It also means a read during the animation already gives the target row.
    m_selected[std::size_t(component)] = row;
    auto& wheel = *m_wheels[std::size_t(component)];
    // The next line uses the wheel's content inset, which layoutSubviews sets from the current
    // bounds.
    layoutIfNeeded();
    wheel.setContentOffset_animated({ 0, double(row) * rowHeight(component) - wheel.contentInset().top }, animated);
}

// Gives the delegate's own view if the row has one, else the whole cell, and null when the table
// has no cell for the row.
std::shared_ptr<UIView> UIPickerView::viewForRow_forComponent(long row, long component)
{
    if (component < 0 || component >= long(m_wheels.size()))
        return nullptr;
    auto cell = m_wheels[std::size_t(component)]->cellForRowAtIndexPath({ 0, row });
    if (!cell)
        return nullptr;
    if (auto custom = cell->contentView()->viewWithTag(kCustomViewTag))
        return custom;
    return cell;
}

std::shared_ptr<UITableView> UIPickerView::wheelForComponent(long component)
{
    if (m_needsRebuild)
        rebuild();
    if (component < 0 || component >= long(m_wheels.size()))
        return nullptr;
    return m_wheels[std::size_t(component)];
}

void UIPickerView::wheelSettled(long component, long row, bool tellDelegate)
{
    if (component < 0 || component >= long(m_selected.size()) || m_selected[std::size_t(component)] == row)
        return;
    // Updated before the delegate hears of it, since a delegate may read the selections back at
    // once, as UIDatePicker::wheelsChanged does.
    m_selected[std::size_t(component)] = row;
    if (tellDelegate)
        if (auto d = delegate())
            d->pickerView_didSelectRow_inComponent(*this, row, component);
}

void UIPickerView::layoutSubviews()
{
    if (m_needsRebuild)
        rebuild();
    CGRect b = bounds();
    std::size_t n = m_wheels.size();
    std::vector<double> widths(n, 0);
    double fixed = 0;
    std::size_t flexible = 0;
    auto d = delegate();
    for (std::size_t c = 0; c < n; ++c) {
        if (auto w = d ? d->pickerView_widthForComponent(*this, long(c)) : std::nullopt; w && *w > 0) {
            widths[c] = *w;
            fixed += *w;
        } else {
            ++flexible;
        }
    }
    // Components without a width of their own share what is left: in 320 points with one fixed at
    // 100, two others get 110 each. If the fixed widths use up the room, the share is 0.
    double share = flexible ? std::max(0.0, b.width() - fixed) / double(flexible) : 0;
    double x = 0;
    for (std::size_t c = 0; c < n; ++c) {
        double w = widths[c] > 0 ? widths[c] : share;
        auto& wheel = *m_wheels[c];
        double h = rowHeight(long(c));
        // The inset lets the first and last rows reach the middle: at a height of 216 with rows of
        // 36 it is 90 above and below.
        double pad = std::max(0.0, (b.height() - h) / 2);
        CGRect frame = CGRectMake(x, 0, w, b.height());
        UIEdgeInsets inset { pad, 0, pad, 0 };
        // Compared before the new frame and inset are set; afterwards they would always match.
        bool moved = wheel.frame() != frame || wheel.contentInset() != inset;
        wheel.setFrame(frame);
        wheel.setContentInset(inset);
        // Only a new geometry or new data puts the wheel back on its row;
        // otherwise it may be mid-turn.
        if ((moved || m_needsOffsetSync) && !wheel.isDragging() && !wheel.isDecelerating() && !wheel.isTracking()) {
            // An empty wheel has -1 selected and rests where row 0 would be.
            long sel = std::max(0L, m_selected[c]);
            CGPoint want { 0, double(sel) * h - pad };
            if (wheel.contentOffset() != want)
                wheel.setContentOffset(want);
        }
        x += w;
    }
    m_needsOffsetSync = false;
    // One band serves all the wheels, so its height follows the first component's rows.
    double h = n ? rowHeight(0) : kDefaultRowHeight;
    m_selectionBand->setFrame(CGRectMake(0, std::round((b.height() - h) / 2), b.width(), h));
    bringSubviewToFront(m_selectionBand.get());
}

// The height is fixed at 216 whatever is offered; a width of zero or less falls back to 320.
CGSize UIPickerView::sizeThatFits(CGSize size) const { return { size.width > 0 ? size.width : 320, 216 }; }
