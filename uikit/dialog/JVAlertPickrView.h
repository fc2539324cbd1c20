#pragma once
// JVAlertPickrView: the hybrid-page picker's panel (265 points high in
// use): a title band, a one-column wheel and cancel / confirm buttons side
// by side at the bottom.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIView.h"

class UIButton;
class UILabel;
class UIPickerView;

class JVAlertPickrView : public UIView {
    JV_CLASS(JVAlertPickrView, UIView)
public:
    explicit JVAlertPickrView(const CGRect& frame = {});

    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UIPickerView> pickerView() const { return m_pickerView; }
    std::shared_ptr<UIButton> cancelButton() const { return m_cancelButton; }
    std::shared_ptr<UIButton> confirmButton() const { return m_confirmButton; }

    void addTitleView();
    void addPickerView();
    void addCancelButton();
    void addConfirmButton();

private:
    std::shared_ptr<UIButton> makeButton(const CGRect& frame);

    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIPickerView> m_pickerView;
    std::shared_ptr<UIButton> m_cancelButton;
    std::shared_ptr<UIButton> m_confirmButton;
};
