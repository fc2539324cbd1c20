#pragma once
// The five row types of a developer settings screen (JVDebugBaseCell):
//
//   1 JVDebugBoolCell       a switch; status: a bool, stored under "key"
//   2 JVDebugActionCell     a tap (status nil), optional arrow, detail text,
//                           red dot and a screen class pushed by name
//   3 JVDebugTextFieldCell  a field; status: its text when an edit ends
//   4 JVDebugLabelCell      a name and a detail text
//   5 JVDebugTextViewCell   a text view; status: its text when an edit
//                           ends, passed to the row's method, never stored;
//                           a text taller than the row scrolls, from its
//                           end when the row asks ("scrollToBottom")
//
// Switch and field mirror their status into the screen property named by
// "bindStatus" after it loads and after every change.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/diagnostics/netdiag/devtools/JVDebugBaseCell.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/controls/UITextView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UIScrollView;
class UISwitch;
class UIView;

class JVDebugBoolCell : public JVDebugBaseCell {
    JV_CLASS(JVDebugBoolCell, JVDebugBaseCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    JVDebugBoolCell();
    void initView() override;
    void statusDidLoad() override;
    void parseSpecialProperty(const Value& row) override;
    void setStatus(Value status) override;
    void switchAction();

    std::shared_ptr<UISwitch> sw();
    std::string bindStatus;

private:
    std::shared_ptr<UISwitch> m_switch;
};

class JVDebugActionCell : public JVDebugBaseCell {
    JV_CLASS(JVDebugActionCell, JVDebugBaseCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    JVDebugActionCell();
    void initView() override;
    void parseSpecialProperty(const Value& row) override;
    void layoutSubviews() override;
    // What a tap on the row does: report, then push `pushVC` when it names a class.
    void didSelect();

    std::shared_ptr<UILabel> detailLabel();
    std::shared_ptr<UIView> redDot();
    std::string pushVC;

private:
    std::shared_ptr<UILabel> m_detailLabel;
    std::shared_ptr<UIView> m_redDot;
    bool m_showArrow { false };
};

class JVDebugLabelCell : public JVDebugBaseCell {
    JV_CLASS(JVDebugLabelCell, JVDebugBaseCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    JVDebugLabelCell();
    void initView() override;
    void parseSpecialProperty(const Value& row) override;
    void layoutSubviews() override;
    std::shared_ptr<UILabel> detailLabel();

private:
    std::shared_ptr<UILabel> m_detailLabel;
};

class JVDebugTextFieldCell : public JVDebugBaseCell, public UITextFieldDelegate {
    JV_CLASS(JVDebugTextFieldCell, JVDebugBaseCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    JVDebugTextFieldCell();
    void initView() override;
    void statusDidLoad() override;
    void parseSpecialProperty(const Value& row) override;
    void setStatus(Value status) override;
    void layoutSubviews() override;
    void textFieldDidEndEditing(UITextField& field) override;

    std::shared_ptr<UITextField> textField();
    std::string bindStatus;

private:
    std::shared_ptr<UITextField> m_textField;
};

class JVDebugTextViewCell : public JVDebugBaseCell, public UITextViewDelegate {
    JV_CLASS(JVDebugTextViewCell, JVDebugBaseCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr double kDefaultHeight = 44;

    JVDebugTextViewCell();
    void initView() override;
    void parseSpecialProperty(const Value& row) override;
    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;
    void textViewDidEndEditing(UITextView& view) override;
    void textViewDidChange(UITextView& view) override;

    std::shared_ptr<UITextView> textView();
    // Holds the text view, sized to its whole text.
    std::shared_ptr<UIScrollView> scrollView();
    double textViewHeight() const { return m_height; }

protected:
    // The text view is the whole cell: no name label.
    void _initNameLabel() override { }

private:
    // The platform's text view draws only what fits its frame.
    void fitText();

    std::shared_ptr<UIScrollView> m_scrollView;
    std::shared_ptr<UITextView> m_textView;
    double m_height { kDefaultHeight };
    bool m_scrollToBottom { false };
};
