#pragma once
// JVLoginTextView: the one input field of the account screens: a text
// field with an underline, an optional red error line, a clear icon and,
// for passwords, a show/hide icon. It trims what was typed (white space at
// both ends, then every format character, \p{Cf}), classifies it (0 phone
// number, 1 e-mail, 2 valid password, 3 none), reports every change to its
// owner with the raw text, and shakes with a haptic tap when the owner
// rejects the input. It makes no requests and stores nothing.
//
//   auto field = JVLoginTextView::initWithNeedErrorLabel(true, true);
//   field->textChanged([weak](const std::string&) { ... });
//   field->returnType(0, [](const std::string&) { return true; });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/view/UIView.h"

class UIImageView;
class UILabel;

class JVLoginTextView : public UIView, public UITextFieldDelegate {
    JV_CLASS(JVLoginTextView, UIView)
public:
    enum Content : long { Phone = 0, Email = 1, Password = 2, Invalid = 3 };

    explicit JVLoginTextView(bool needErrorLabel = false, bool isPassword = false);
    static std::shared_ptr<JVLoginTextView> initWithNeedErrorLabel(bool needErrorLabel, bool isPassword);

    bool needErrorLabel() const { return m_needErrorLabel; }
    bool isPassword() const { return m_isPassword; }

    // Non-zero: Next; zero: Done, enabled only with text.
    void returnType(long type, std::function<bool(const std::string&)> shouldReturn);
    void textChanged(std::function<void(const std::string&)> changed);
    long verifyContent() const;
    void shakeTextField();
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    static std::string removeLeftAndRightUnreadCharacters(const std::string& text);

    // The trimmed text; setting it runs the change handling.
    std::string text() const;
    void setText(const std::string& text);
    std::string placeholder() const;
    void setPlaceholder(const std::string& placeholder);
    std::string errorMessage() const;
    void setErrorMessage(const std::string& message);
    // Also names the inner field, so tests and journeys type into it.
    void setFieldIdentifier(const std::string& identifier);

    std::shared_ptr<UITextField> textField() const { return m_textField; }
    std::shared_ptr<UIImageView> clearView() const { return m_clearView; }
    std::shared_ptr<UIImageView> showPswdView() const { return m_showPswdView; }
    std::shared_ptr<UILabel> errorLabel() const { return m_errorLabel; }

    // UITextFieldDelegate.
    std::optional<bool> textFieldShouldReturn(UITextField& field) override;
    void textFieldDidBeginEditing(UITextField& field) override;
    void textFieldDidEndEditing(UITextField& field) override;

    void handleTextChanged();
    void handelClear();
    void handelShowPswd();

private:
    void build();

    bool m_needErrorLabel;
    bool m_isPassword;
    bool m_built { false };
    std::function<bool(const std::string&)> m_shouldReturn;
    // Done (the last field): the key does nothing while the field is empty.
    bool m_returnNeedsText { false };
    std::function<void(const std::string&)> m_changedBlock;
    std::shared_ptr<UITextField> m_textField;
    std::shared_ptr<UIView> m_line;
    std::shared_ptr<UIView> m_animateLine;
    std::shared_ptr<UILabel> m_errorLabel;
    std::shared_ptr<UIImageView> m_clearView;
    std::shared_ptr<UIImageView> m_showPswdView;
};
