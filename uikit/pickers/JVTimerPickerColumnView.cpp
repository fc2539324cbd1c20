/*
 * Runs one wheel of the picker as a table whose rows are a third of the column's height. The table
 * and the unit label are made on first need by build, which the public setters reach through
 * tableView or middleLabel. Scrolling restyles the visible cells, which marks the one in the
 * middle slot; when the wheel stops, settle reads that mark, centres the row and reports it to the
 * delegate. m_selectedRow is an index into m_datas, without the section, so it means the same in
 * each copy of a cyclic column.
 */
#include "uikit/pickers/JVTimerPickerColumnView.h"

#include <algorithm>

#include "foundation/log/JVLogger.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "uikit/pickers/JVTimerPickerColumnCell.h"

JV_REGISTER_CLASS(JVPickerTimerTableView);
JV_REGISTER_CLASS(JVTimerPickerColumnView);

namespace {
constexpr const char* kCellIdentifier = "JVTimerPickerColumnCell";
// Sections 0 and 21 are the blank ends and 1 to 20 hold the copies.
constexpr long kCycleSections = 22;
// Leaves nine copies above and ten below to turn through. It has to stay between the two blank
// sections.
constexpr long kCentreSection = 10;
} // namespace

JVPickerTimerTableView::JVPickerTimerTableView()
{
    setSeparatorInset({});
    setTableFooterView(std::make_shared<UIView>());
    setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    setBackgroundColor(UIColor::clearColor());
    setScrollsToTop(false);
}

JVTimerPickerColumnView::JVTimerPickerColumnView() : JVTimerPickerColumnView(CGRect {}) {}

// Makes no subviews: build needs sharedFromThis, which works only once a shared_ptr owns the view.
JVTimerPickerColumnView::JVTimerPickerColumnView(const CGRect& frame)
    : UIView(frame)
    , normalFont(UIFont::systemFontOfSize(14))
    , selectFont(UIFont::systemFontOfSize_weight(14, UIFontWeight::Medium))
    , normalTextColor(UIColor::blackColor())
    , selectTextColor(UIColor::blackColor())
{
}

void JVTimerPickerColumnView::build()
{
    if (m_built)
        return;
    m_built = true;
    auto self = sharedFromThis<JVTimerPickerColumnView>();
    m_tableView = std::make_shared<JVPickerTimerTableView>();
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    // The view owns the table, so the table refers back weakly; strong references both ways would
    // keep the two alive for ever.
    m_tableView->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    m_tableView->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    m_tableView->setDecelerationRate(UIScrollViewDecelerationRateFast);
    m_tableView->registerClass<JVTimerPickerColumnCell>(kCellIdentifier);
    addSubview(m_tableView);
    m_tableView->mas_makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(self); });
    m_middleLabel = std::make_shared<UILabel>();
    // Added after the table, and not inside it, so the unit text lies over the rows and stays
    // still while they turn.
    addSubview(m_middleLabel);
    layoutMiddleLabel();
}

std::shared_ptr<JVPickerTimerTableView> JVTimerPickerColumnView::tableView()
{
    build();
    return m_tableView;
}

std::shared_ptr<UILabel> JVTimerPickerColumnView::middleLabel()
{
    build();
    return m_middleLabel;
}

void JVTimerPickerColumnView::layoutMiddleLabel()
{
    // Frames, not constraints: the label's centre sits h right of the
    // column's centre (60 until an offset is set) and its bottom on the
    // bottom of the middle row (2/3 of the height) plus v; at most 40 wide.
    if (!m_middleLabel)
        return;
    const double h = m_horizontalSet ? m_horizontalOffset : 60;
    const CGRect b = bounds();
    CGSize fit = m_middleLabel->sizeThatFits(CGSizeMake(40, b.size.height));
    fit.width = std::min(fit.width, 40.0);
    const double bottom = b.size.height * double(0.6666667f) + m_verticalOffset;
    // In a column 100 wide and 120 high with no offsets set, a 20 by 16 label has its centre at x
    // 110 and its bottom at 80, so its frame starts at (100, 64).
    m_middleLabel->setFrame(CGRectMake(b.size.width / 2 + h - fit.width / 2, bottom - fit.height, fit.width, fit.height));
}

void JVTimerPickerColumnView::setHorizontalOffset(double h)
{
    m_horizontalOffset = h;
    // Tells an offset of 0 that was asked for from one never set, which stands for 60.
    m_horizontalSet = true;
    build();
    layoutMiddleLabel();
}

void JVTimerPickerColumnView::setVerticalOffset(double v)
{
    m_verticalOffset = v;
    build();
    layoutMiddleLabel();
}

void JVTimerPickerColumnView::layoutSubviews()
{
    UIView::layoutSubviews();
    layoutMiddleLabel();
    const double height = bounds().size.height;
    // The reload below is needed only for a new height. While there is no table m_laidOutHeight is
    // left alone, so the first pass after build still does the work.
    if (height == m_laidOutHeight || !m_tableView)
        return;
    m_laidOutHeight = height;
    const long row = m_selectedRow;
    m_tableView->reloadData();
    // The rows must be laid out at their new height before the scroll position is worked out from
    // them.
    m_tableView->layoutIfNeeded();
    // A plain column has its only copy in section 1, after the blank row.
    const long section = m_isScrollCycle ? kCentreSection : 1;
    if (section < m_tableView->numberOfSections() && row < m_tableView->numberOfRowsInSection(section))
        m_tableView->scrollToRowAtIndexPath_atScrollPosition_animated({ section, row }, UITableViewScrollPosition::Middle, false);
}

void JVTimerPickerColumnView::setMiddleText(const std::string& text)
{
    middleLabel()->setText(text);
    // The label's frame depends on the size of its text, so new text needs a new layout.
    setNeedsLayout();
}
void JVTimerPickerColumnView::setMiddleTextFont(UIFontPtr font) { if (font) middleLabel()->setFont(std::move(font)); }
void JVTimerPickerColumnView::setMiddleTextColor(UIColorPtr color) { if (color) middleLabel()->setTextColor(std::move(color)); }

void JVTimerPickerColumnView::setDatas(std::vector<NSAttributedString> datas)
{
    m_datas = std::move(datas);
    // One or two rows cannot fill a cycle; the request is kept for later data.
    m_isScrollCycle = m_datas.size() == 1 || m_datas.size() == 2 ? false : m_originalCycleScroll;
    reloadDatas();
}

void JVTimerPickerColumnView::setIsScrollCycle(bool cycle)
{
    m_isScrollCycle = cycle;
    // Remembers the request apart from the value in use, so setDatas can bring it back after a
    // short list has switched cycling off.
    m_originalCycleScroll = cycle;
    reloadDatas();
}

void JVTimerPickerColumnView::reloadDatas()
{
    auto table = tableView();
    table->reloadData();
    // The first centring happens once; later reloads leave the wheel where it is. The flag is set
    // only when section 10 has rows, so a reload with an empty list does not use it up.
    if (m_isScrollCycle && !m_hasScrollToSection && table->numberOfSections() > kCentreSection
        && table->numberOfRowsInSection(kCentreSection) > 0) {
        m_hasScrollToSection = true;
        JVLogger_impl(0, "OtherModule", __FILE__, __func__, __LINE__, "scroll to center section");
        // Puts the last row of section 10 in the bottom slot; with 60 rows that leaves row 58 in
        // the middle.
        table->scrollToRowAtIndexPath_atScrollPosition_animated({ kCentreSection, table->numberOfRowsInSection(kCentreSection) - 1 },
            UITableViewScrollPosition::Bottom, false);
    }
}

// Scrolls to a row and, if asked, reports it. A row out of range becomes 0. m_selectedRow changes
// only together with a delegate call, and after it, so selectedRow() still gives the old row
// inside the callback.
void JVTimerPickerColumnView::selectRow_animated_callDelegate(long row, bool animated, bool callDelegate)
{
    if (row < 0 || row >= long(m_datas.size()))
        row = 0;
    auto table = tableView();
    const long section = m_isScrollCycle ? kCentreSection : 1;
    // With an empty list the section has no row 0, and scrolling to it must be skipped.
    if (section < table->numberOfSections() && row < table->numberOfRowsInSection(section))
        table->scrollToRowAtIndexPath_atScrollPosition_animated({ section, row }, UITableViewScrollPosition::Middle, animated);
    if (callDelegate) {
        if (auto d = m_delegate.lock()) {
            d->pickerColumnView_didSelectRow(*this, row);
            m_selectedRow = row;
        }
    }
}

long JVTimerPickerColumnView::numberOfSectionsInTableView(UITableView&)
{
    return m_isScrollCycle ? kCycleSections : 3;
}

long JVTimerPickerColumnView::tableView_numberOfRowsInSection(UITableView& table, long section)
{
    // The single blank row at each end lets the first and the last real row reach the middle slot.
    if (section == 0 || section == numberOfSectionsInTableView(table) - 1)
        return 1;
    return long(m_datas.size());
}

std::shared_ptr<UITableViewCell> JVTimerPickerColumnView::tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& ip)
{
    auto cell = std::dynamic_pointer_cast<JVTimerPickerColumnCell>(table.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, ip));
    if (!cell)
        return std::make_shared<UITableViewCell>();
    const bool blank = ip.section() == 0 || ip.section() == numberOfSectionsInTableView(table) - 1;
    // Cells are reused, so style and text are set afresh each time. The row starts in the normal
    // style and tableView_willDisplayCell_forRowAtIndexPath then blends it for its position.
    cell->normalFont = normalFont;
    cell->selectFont = selectFont;
    cell->setNormalTextColor(normalTextColor);
    cell->setSelectTextColor(selectTextColor);
    // Only the plain text is used; font and colours come from the column's own fields.
    cell->label()->setText(!blank && ip.row() < long(m_datas.size()) ? m_datas[std::size_t(ip.row())].string() : std::string());
    cell->label()->setFont(normalFont);
    cell->label()->setTextColor(normalTextColor);
    return cell;
}

std::optional<double> JVTimerPickerColumnView::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    // This is 0 until the column has a size, which is why layoutSubviews reloads on a new height.
    return bounds().size.height / 3;
}

void JVTimerPickerColumnView::tableView_willDisplayCell_forRowAtIndexPath(UITableView& table, UITableViewCell& cell, const NSIndexPath&)
{
    if (auto row = dynamic_cast<JVTimerPickerColumnCell*>(&cell))
        row->cellOffsetOnTableView(table);
}

void JVTimerPickerColumnView::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& ip)
{
    // A tap only clears the table's own selection; it neither turns the wheel nor changes
    // m_selectedRow.
    table.deselectRowAtIndexPath_animated(ip, true);
}

void JVTimerPickerColumnView::scrollViewDidScroll(UIScrollView&)
{
    if (!m_tableView)
        return;
    for (const auto& cell : m_tableView->visibleCells())
        if (auto row = std::dynamic_pointer_cast<JVTimerPickerColumnCell>(cell))
            row->cellOffsetOnTableView(*m_tableView);
}

void JVTimerPickerColumnView::scrollViewDidEndDragging_willDecelerate(UIScrollView&, bool decelerate)
{
    // A drag released without speed stops here. With speed, the wheel runs on and
    // scrollViewDidEndDecelerating settles it instead, so settling waits for the end.
    if (!decelerate)
        settle();
}

void JVTimerPickerColumnView::scrollViewDidEndDecelerating(UIScrollView&)
{
    settle();
}

void JVTimerPickerColumnView::settle()
{
    auto table = tableView();
    auto visible = table->indexPathsForVisibleRows();
    if (visible.empty())
        return;
    // Sorted from top to bottom, so the upper row wins when the wheel stops exactly between two.
    // With rows 40 high and offset 20, the rows at 40 and 80 are both marked selected and the one
    // at 40 is chosen. If none is marked, the first visible row is taken.
    std::sort(visible.begin(), visible.end());
    NSIndexPath chosen = visible.front();
    for (const auto& ip : visible)
        if (auto cell = std::dynamic_pointer_cast<JVTimerPickerColumnCell>(table->cellForRowAtIndexPath(ip)); cell && cell->cellSelected()) {
            chosen = ip;
            break;
        }
    // Stored before the delegate is called, so selectedRow() is already right inside the callback,
    // and stored again after it, so this row stands whatever the callback selected.
    m_selectedRow = chosen.row();
    table->scrollToRowAtIndexPath_atScrollPosition_animated(chosen, UITableViewScrollPosition::Middle, true);
    if (auto d = m_delegate.lock()) {
        d->pickerColumnView_didSelectRow(*this, chosen.row());
        m_selectedRow = chosen.row();
    }
}
