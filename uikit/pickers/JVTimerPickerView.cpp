/*
 * Sets several wheel columns side by side and fills them from a data source and a delegate. The
 * styling and source setters run refresh, which reuses the columns if their number still fits or
 * makes new ones, and configure then gives each its style and rows. A column's tag is its
 * component number, which links calls by component to a column and a column's report back to the
 * delegate. Selecting a row and reloading one component are put off by 0.1 seconds on the main
 * queue, while reloadAllComponents acts at once.
 */
#include "uikit/pickers/JVTimerPickerView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/constraints/ConstraintMaker.h"

JV_REGISTER_CLASS(JVTimerPickerView);

JVTimerPickerView::JVTimerPickerView() = default;

JVTimerPickerView::JVTimerPickerView(const CGRect& frame) : UIView(frame) {}

std::shared_ptr<UIStackView> JVTimerPickerView::stackView()
{
    if (!m_stackView) {
        m_stackView = std::make_shared<UIStackView>();
        m_stackView->setSpacing(5);
        m_stackView->setAxis(UILayoutConstraintAxis::Horizontal);
        m_stackView->setDistribution(UIStackViewDistribution::FillEqually);
        m_stackView->setAlignment(UIStackViewAlignment::Fill);
        addSubview(m_stackView);
        // sharedFromThis needs a shared_ptr owner, so the stack cannot be made in the constructors
        // and is made on first use.
        auto self = sharedFromThis<UIView>();
        m_stackView->mas_makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(self); });
    }
    return m_stackView;
}

void JVTimerPickerView::setDataSource(std::weak_ptr<JVTimerPickerViewDataSource> ds) { m_dataSource = std::move(ds); refresh(); }
void JVTimerPickerView::setDelegate(std::weak_ptr<JVTimerPickerViewDelegate> d) { m_delegate = std::move(d); refresh(); }
void JVTimerPickerView::setTextFontOfSelectedRow(UIFontPtr f) { m_fontSelected = std::move(f); refresh(); }
void JVTimerPickerView::setTextColorOfSelectedRow(UIColorPtr c) { m_colorSelected = std::move(c); refresh(); }
void JVTimerPickerView::setTextFontOfOtherRow(UIFontPtr f) { m_fontOther = std::move(f); refresh(); }
void JVTimerPickerView::setTextColorOfOtherRow(UIColorPtr c) { m_colorOther = std::move(c); refresh(); }

void JVTimerPickerView::setIsCycleScroll(bool cycle)
{
    m_isCycleScroll = cycle;
    // Applies to the columns present at the moment of the call.
    for (const auto& view : stackView()->subviews())
        if (auto column = std::dynamic_pointer_cast<JVTimerPickerColumnView>(view))
            column->setIsScrollCycle(cycle);
}

std::shared_ptr<JVTimerPickerColumnView> JVTimerPickerView::columnAt(long component)
{
    for (const auto& view : stackView()->subviews())
        if (view->tag() == component)
            return std::dynamic_pointer_cast<JVTimerPickerColumnView>(view);
    return nullptr;
}

void JVTimerPickerView::configure(JVTimerPickerColumnView& column, long c)
{
    auto d = m_delegate.lock();
    auto ds = m_dataSource.lock();
    // The delegate's answer for this component comes first; if it gives none, the picker's common
    // value is used. The same holds for the three lines below.
    column.normalFont = d ? d->pickerView_textFontOfOtherRowInComponent(*this, c).value_or(m_fontOther) : m_fontOther;
    column.normalTextColor = d ? d->pickerView_textColorOfOtherRowInComponent(*this, c).value_or(m_colorOther) : m_colorOther;
    column.selectFont = d ? d->pickerView_textFontOfSelectedRowInComponent(*this, c).value_or(m_fontSelected) : m_fontSelected;
    column.selectTextColor = d ? d->pickerView_textColorOfSelectedRowInComponent(*this, c).value_or(m_colorSelected) : m_colorSelected;
    std::vector<NSAttributedString> rows;
    // Row 0 serves as a test of whether the delegate supplies titles for this component. It is
    // asked before the row count, so the delegate must cope with it even when the component has no
    // rows.
    if (d && ds && d->pickerView_attributedTitleForRow_forComponent(*this, 0, c).has_value()) {
        const long count = ds->pickerView_numberOfRowsInComponent(*this, c);
        for (long i = 0; i < count; ++i)
            rows.push_back(d->pickerView_attributedTitleForRow_forComponent(*this, i, c).value_or(std::nullopt).value_or(NSAttributedString()));
    }
    // Comes last because it reloads the table, and the cells take the fonts and colours set above.
    column.setDatas(std::move(rows));
}

void JVTimerPickerView::refresh()
{
    auto ds = m_dataSource.lock();
    const long n = ds ? ds->numberOfComponentsInPickerView(*this) : m_numberOfComponents;
    // With no components the existing columns are left as they are.
    if (n == 0)
        return;
    auto stack = stackView();
    if (long(stack->subviews().size()) == n) {
        long index = 0;
        for (const auto& view : stack->subviews())
            if (auto column = std::dynamic_pointer_cast<JVTimerPickerColumnView>(view)) {
                configure(*column, index++);
                stack->addArrangedSubview(column);
            }
    } else {
        // Walks a copy, since removing a view changes the list being walked.
        for (const auto& view : std::vector(stack->subviews()))
            view->removeFromSuperview();
        for (long i = 0; i < n; ++i) {
            auto column = std::make_shared<JVTimerPickerColumnView>();
            column->setDelegate(std::weak_ptr<JVDFTimerPickerColumnViewDelegate>(sharedFromThis<JVTimerPickerView>()));
            // columnAt and pickerColumnView_didSelectRow depend on this tag being the component
            // number.
            column->setTag(int(i));
            configure(*column, i);
            stack->addArrangedSubview(column);
        }
    }
    auto d = m_delegate.lock();
    // Component 0 decides for all: without a middle text there, no column gets its text or offsets
    // updated.
    if (!d || !d->pickerView_middleTextForcomponent(*this, 0).has_value())
        return;
    long index = 0;
    for (const auto& view : stack->subviews()) {
        auto column = std::dynamic_pointer_cast<JVTimerPickerColumnView>(view);
        if (!column) {
            ++index;
            continue;
        }
        // An offset of 0 counts as not given, so the column keeps the position it had, at first 60
        // right of its centre.
        if (auto h = d->pickerView_middleTextHorizontalOffsetForcomponent(*this, index); h && *h != 0)
            column->setHorizontalOffset(*h);
        if (auto v = d->pickerView_middleTextVerticalOffsetForcomponent(*this, index); v && *v != 0)
            column->setVerticalOffset(*v);
        // A later component without a text has its label cleared.
        column->setMiddleText(d->pickerView_middleTextForcomponent(*this, index).value_or(""));
        column->setMiddleTextColor(m_middleTextColor);
        column->setMiddleTextFont(m_middleTextFont);
        ++index;
    }
}

// The column is looked up now but turned 0.1 seconds later, so selectedRowInComponent still gives
// the old row right after this call. The weak pointer lets the request lapse if the column is gone
// by then, and the row is checked against the data held at that time.
void JVTimerPickerView::selectRow_inComponent_animated_callDelegate(long row, long component, bool animated, bool callDelegate)
{
    auto column = columnAt(component);
    if (!column)
        return;
    std::weak_ptr<JVTimerPickerColumnView> weak = column;
    DispatchQueue::main()->after(0.1, [weak, row, animated, callDelegate] {
        if (auto c = weak.lock())
            c->selectRow_animated_callDelegate(row, animated, callDelegate);
    });
}

long JVTimerPickerView::selectedRowInComponent(long component)
{
    auto column = columnAt(component);
    // An unknown component also gives 0, the same as a first row selected.
    return column ? column->selectedRow() : 0;
}

void JVTimerPickerView::reloadAllComponents()
{
    long index = 0;
    for (const auto& view : stackView()->subviews())
        if (auto column = std::dynamic_pointer_cast<JVTimerPickerColumnView>(view)) {
            configure(*column, index++);
            // Every column returns to its first row, and the delegate hears of each one.
            column->selectRow_animated_callDelegate(0, false, true);
        }
}

void JVTimerPickerView::reloadComponent_refresh(long component, bool refresh)
{
    std::weak_ptr<JVTimerPickerView> weak = sharedFromThis<JVTimerPickerView>();
    DispatchQueue::main()->after(0.1, [weak, component, refresh] {
        auto self = weak.lock();
        if (!self)
            return;
        const auto& views = self->stackView()->subviews();
        // Checked when the delayed block runs, because the number of columns may have changed
        // since the call.
        if (component < 0 || component >= long(views.size()))
            return;
        auto column = std::dynamic_pointer_cast<JVTimerPickerColumnView>(views[std::size_t(component)]);
        if (!column)
            return;
        // Read before configure replaces the rows.
        const long remembered = column->selectedRow();
        self->configure(*column, component);
        long row = refresh ? 0 : remembered;
        // A remembered row survives only if the new list still has it: row 30 falls back to 0 when
        // 28 rows are left, while row 20 is kept.
        if (row >= long(column->datas().size()))
            row = 0;
        column->selectRow_animated_callDelegate(row, false, true);
    });
}

void JVTimerPickerView::pickerColumnView_didSelectRow(JVTimerPickerColumnView& column, long row)
{
    if (auto d = m_delegate.lock(); d && d->respondsToDidSelect())
        d->pickerView_didSelectRow_inComponent(*this, row, column.tag());
}
