#pragma once
// JVTimerPickerColumnView: one wheel of JVTimerPickerView: a table three
// rows high whose middle row is the selection slot, with a fixed unit text
// beside it. A cyclic column shows 20 copies of its rows (sections 1-20,
// centred once on section 10); a plain one shows one copy; both have a
// blank row at each end. Columns of 1 or 2 rows are never cyclic.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/text/NSAttributedString.h"

class JVTimerPickerColumnView;

class JVDFTimerPickerColumnViewDelegate {
public:
    virtual ~JVDFTimerPickerColumnViewDelegate() = default;
    virtual void pickerColumnView_didSelectRow(JVTimerPickerColumnView& column, long row) = 0;
};

// The wheel's table: no separators, clear, no scroll-to-top.
class JVPickerTimerTableView : public UITableView {
    JV_CLASS(JVPickerTimerTableView, UITableView)
public:
    JVPickerTimerTableView();
};

class JVTimerPickerColumnView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVTimerPickerColumnView, UIView)
public:
    JVTimerPickerColumnView();
    explicit JVTimerPickerColumnView(const CGRect& frame);

    void setDelegate(std::weak_ptr<JVDFTimerPickerColumnViewDelegate> d) { m_delegate = std::move(d); }
    const std::vector<NSAttributedString>& datas() const { return m_datas; }
    void setDatas(std::vector<NSAttributedString> datas);
    bool isScrollCycle() const { return m_isScrollCycle; }
    void setIsScrollCycle(bool cycle);
    long selectedRow() const { return m_selectedRow; }
    UIFontPtr normalFont;
    UIFontPtr selectFont;
    UIColorPtr normalTextColor;
    UIColorPtr selectTextColor;

    void setMiddleText(const std::string& text);
    void setMiddleTextFont(UIFontPtr font);
    void setMiddleTextColor(UIColorPtr color);
    double horizontalOffset() const { return m_horizontalOffset; }
    void setHorizontalOffset(double h);
    double verticalOffset() const { return m_verticalOffset; }
    void setVerticalOffset(double v);

    std::shared_ptr<JVPickerTimerTableView> tableView();
    std::shared_ptr<UILabel> middleLabel();

    void reloadDatas();
    void selectRow_animated(long row, bool animated) { selectRow_animated_callDelegate(row, animated, true); }
    void selectRow_animated_callDelegate(long row, bool animated, bool callDelegate);

    // Table.
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& ip) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& ip) override;
    void tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView, UITableViewCell& cell, const NSIndexPath& ip) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& ip) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    // Picks the row in the middle slot, centres it and tells the delegate.
    void settle();
    // Rows are a third of the column's height: a new height re-lays them.
    void layoutSubviews() override;

private:
    void build();
    void layoutMiddleLabel();

    std::weak_ptr<JVDFTimerPickerColumnViewDelegate> m_delegate;
    std::vector<NSAttributedString> m_datas;
    std::shared_ptr<JVPickerTimerTableView> m_tableView;
    std::shared_ptr<UILabel> m_middleLabel;
    std::vector<std::shared_ptr<NSLayoutConstraint>> m_middleConstraints;
    double m_horizontalOffset { 0 };
    double m_verticalOffset { 0 };
    double m_laidOutHeight { 0 };
    bool m_horizontalSet { false };
    long m_selectedRow { 0 };
    bool m_isScrollCycle { false };
    bool m_originalCycleScroll { false };
    bool m_hasScrollToSection { false };
    bool m_built { false };
};
