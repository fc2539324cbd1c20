#pragma once
// JVTimerPickerView: a multi-column wheel picker built from tables, so a
// column can turn cyclically and show its selected row larger and in
// another colour, with a unit text beside the middle row. Columns and rows
// come from a data source and delegate shaped like the platform picker's.
//
//   picker->setDataSource(self);    // 2 columns: hours, minutes
//   picker->setDelegate(self);      // titles, "h" / "min" unit texts
//   picker->setIsCycleScroll(true);
//   picker->selectRow_inComponent_animated(7, 0, false);   // lands 0.1 s later
//
// Thread-safety: main thread only; delayed selections run on the main queue.

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/controls/UIStackView.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "uikit/pickers/JVTimerPickerColumnView.h"

class JVTimerPickerView;

class JVTimerPickerViewDataSource {
public:
    virtual ~JVTimerPickerViewDataSource() = default;
    virtual long numberOfComponentsInPickerView(JVTimerPickerView& picker) = 0;
    virtual long pickerView_numberOfRowsInComponent(JVTimerPickerView& picker, long component) = 0;
};

// Every method is optional: nullopt means "not answered".
class JVTimerPickerViewDelegate {
public:
    virtual ~JVTimerPickerViewDelegate() = default;
    // The outer optional: answered; the inner: a title (nil gives an empty row).
    virtual std::optional<std::optional<NSAttributedString>> pickerView_attributedTitleForRow_forComponent(JVTimerPickerView&, long, long)
    {
        return std::nullopt;
    }
    virtual bool respondsToDidSelect() const { return false; }
    virtual void pickerView_didSelectRow_inComponent(JVTimerPickerView&, long, long) {}
    virtual std::optional<std::string> pickerView_middleTextForcomponent(JVTimerPickerView&, long) { return std::nullopt; }
    virtual std::optional<double> pickerView_middleTextHorizontalOffsetForcomponent(JVTimerPickerView&, long) { return std::nullopt; }
    virtual std::optional<double> pickerView_middleTextVerticalOffsetForcomponent(JVTimerPickerView&, long) { return std::nullopt; }
    virtual std::optional<UIFontPtr> pickerView_textFontOfSelectedRowInComponent(JVTimerPickerView&, long) { return std::nullopt; }
    virtual std::optional<UIFontPtr> pickerView_textFontOfOtherRowInComponent(JVTimerPickerView&, long) { return std::nullopt; }
    virtual std::optional<UIColorPtr> pickerView_textColorOfSelectedRowInComponent(JVTimerPickerView&, long) { return std::nullopt; }
    virtual std::optional<UIColorPtr> pickerView_textColorOfOtherRowInComponent(JVTimerPickerView&, long) { return std::nullopt; }
};

class JVTimerPickerView : public UIView, public JVDFTimerPickerColumnViewDelegate {
    JV_CLASS(JVTimerPickerView, UIView)
public:
    JVTimerPickerView();
    explicit JVTimerPickerView(const CGRect& frame);

    void setDataSource(std::weak_ptr<JVTimerPickerViewDataSource> ds);
    void setDelegate(std::weak_ptr<JVTimerPickerViewDelegate> d);
    void setTextFontOfSelectedRow(UIFontPtr f);
    void setTextColorOfSelectedRow(UIColorPtr c);
    void setTextFontOfOtherRow(UIFontPtr f);
    void setTextColorOfOtherRow(UIColorPtr c);
    void setMiddleTextFont(UIFontPtr f) { m_middleTextFont = std::move(f); }
    void setMiddleTextColor(UIColorPtr c) { m_middleTextColor = std::move(c); }
    bool isCycleScroll() const { return m_isCycleScroll; }
    void setIsCycleScroll(bool cycle);
    long numberOfComponents() const { return m_numberOfComponents; }

    std::shared_ptr<UIStackView> stackView();
    std::shared_ptr<JVTimerPickerColumnView> columnAt(long component);

    void selectRow_inComponent_animated(long row, long component, bool animated)
    {
        selectRow_inComponent_animated_callDelegate(row, component, animated, true);
    }
    void selectRow_inComponent_animated_callDelegate(long row, long component, bool animated, bool callDelegate);
    long selectedRowInComponent(long component);
    void reloadAllComponents();
    void reloadComponent(long component) { reloadComponent_refresh(component, false); }
    void reloadComponent_refresh(long component, bool refresh);

    void pickerColumnView_didSelectRow(JVTimerPickerColumnView& column, long row) override;
    void refresh();

private:
    void configure(JVTimerPickerColumnView& column, long index);

    std::weak_ptr<JVTimerPickerViewDataSource> m_dataSource;
    std::weak_ptr<JVTimerPickerViewDelegate> m_delegate;
    UIFontPtr m_fontSelected, m_fontOther, m_middleTextFont;
    UIColorPtr m_colorSelected, m_colorOther, m_middleTextColor;
    std::shared_ptr<UIStackView> m_stackView;
    long m_numberOfComponents { 0 };
    bool m_isCycleScroll { false };
};
