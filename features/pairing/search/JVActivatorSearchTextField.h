#pragma once
// JVActivatorSearchTextField: the product search's field: a blank left
// margin with the icon button in it (the magnifier, the back arrow from
// the first edit on), its own grey placeholder label that hides while the
// field holds text, and the clear image while editing with text.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UITextField.h"

class UIButton;
class UILabel;

class JVActivatorSearchTextField : public UITextField {
    JV_CLASS(JVActivatorSearchTextField, UITextField)
public:
    static constexpr const char* kSearchIcon = "Activator.bundle/jv_activator_search";
    static constexpr const char* kBackIcon = "Activator.bundle/jv_activator_left_arrow";
    static constexpr const char* kClearIcon = "Activator.bundle/jv_activator_search_cancle";

    JVActivatorSearchTextField();
    bool becomeFirstResponder() override;
    void layoutSubviews() override;
    // The placeholder and the clear image follow the text.
    void textChanged();

    const std::shared_ptr<UILabel>& placeHolderLabel() const { return m_placeholder; }
    const std::shared_ptr<UIButton>& iconBtn() const { return m_icon; }
    const std::shared_ptr<UIButton>& clearBtn() const { return m_clear; }
    const std::shared_ptr<UIView>& byleftView() const { return m_left; }

private:
    std::shared_ptr<UILabel> m_placeholder;
    std::shared_ptr<UIButton> m_icon;
    std::shared_ptr<UIButton> m_clear;
    std::shared_ptr<UIView> m_left;
};
