#pragma once
// JVRCTPicker: the "JVRCTPicker" component's view: a one-column wheel of
// `items` ({"label", "value", "textColor"} each) that sends "onChange"
// {"newIndex", "newValue"} when the user settles on a row. The four font
// properties each change one attribute of the current font, so they
// combine in any order; rows are the font's size plus 19 points tall.
//
// Thread rule: main queue.
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/pickers/UIPickerView.h"

class JVRCTPicker : public UIPickerView, public UIPickerViewDataSource, public UIPickerViewDelegate {
    JV_CLASS(JVRCTPicker, UIPickerView)
public:
    static constexpr double kDefaultFontSize = 21;
    static std::shared_ptr<JVRCTPicker> make();

    void setItems(Value items);
    const Value& items() const { return m_items; }
    // Kept, so an index that came before its rows is applied when they come.
    void setSelectedIndex(std::int64_t index);
    std::int64_t selectedIndex() const { return m_selectedIndex; }
    void setColor(UIColorPtr color) { m_color = color ? color : UIColor::blackColor(), reloadAllComponents(); }
    void setTextAlign(NSTextAlignment align) { m_align = align, reloadAllComponents(); }
    // Removed (nil) size or family fall back to the default font's.
    void setFontSize(const Value& size);
    void setFontWeight(const std::string& weight);
    void setFontStyle(const std::string& style);
    void setFontFamily(const std::string& family);
    UIFontPtr font() const;

    long numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    long pickerView_numberOfRowsInComponent(UIPickerView&, long) override { return long(m_items.count()); }
    std::shared_ptr<UIView> pickerView_viewForRow_forComponent_reusingView(UIPickerView& picker, long row, long component,
        const std::shared_ptr<UIView>& reusing) override;
    std::optional<double> pickerView_rowHeightForComponent(UIPickerView&, long) override { return m_size + 19; }
    void pickerView_didSelectRow_inComponent(UIPickerView& picker, long row, long component) override;

private:
    void showSelectedIndex();
    Value m_items = Value::array();
    std::int64_t m_selectedIndex { 0 };
    UIColorPtr m_color { UIColor::blackColor() };
    NSTextAlignment m_align { NSTextAlignment::Center };
    double m_size { kDefaultFontSize };
    bool m_bold { false };
    bool m_italic { false };
    std::string m_family;
};
