#pragma once
// JVAuthCodeView: the six-box entry of a verification code. An invisible
// text field behind the boxes owns the keyboard, so typing, pasting and
// deleting all go through one text (kept to six characters). A complete
// code is reported once, 0.1 s after the sixth character. Under the boxes:
// an error line, and a line saying where the code went that counts down 60
// seconds on the platform clock before a new code may be asked for; then
// the resend words in that line become a link ("reget://") that calls the
// owner's action and clears the code. The link sits in the text, so it
// stays inside the view however long the "sent to" text is.
//
// Thread-safety: main thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/view/UIView.h"

class JVLinkTextView;

class JVAuthCodeLabel : public UILabel {
    JV_CLASS(JVAuthCodeLabel, UILabel)
public:
    JVAuthCodeLabel();
    void setSelect(bool selected);
    bool isSelect() const { return m_selected; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> m_line;
    bool m_selected { false };
};

class JVAuthCodeView : public UIView, public UITextFieldDelegate {
    JV_CLASS(JVAuthCodeView, UIView)
public:
    static constexpr std::size_t kCodeLength = 6;
    static constexpr long kCountDownSeconds = 60;
    static constexpr const char* kResendLink = "reget://";

    static std::shared_ptr<JVAuthCodeView> make();

    void authCodeCompleted(std::function<void(const std::string&)> completed) { m_completed = std::move(completed); }
    bool becomeFirstResponder() override;
    void retryButtonStartCountDown();
    void retryButtonReset();
    void retryButtonAddTarget(std::function<void()> action) { m_resendAction = std::move(action); }
    void shakeCodeViewWithCompletion(std::function<void()> completion);

    std::string errorMessage() const { return m_errorLabel->text(); }
    void setErrorMessage(const std::string& message) { m_errorLabel->setText(message); }
    const std::string& successMessage() const { return m_successMessage; }
    void setSuccessMessage(const std::string& message) { m_successMessage = message; }
    std::string authCode() const { return m_codeTextField->text(); }
    void setAuthCode(const std::string& code);

    long remainingTime() const { return m_remainingTime; }
    bool resendOffered() const;
    std::string sentLineText() const;
    std::shared_ptr<JVLinkTextView> successTextView() const { return m_successTextView; }
    const std::array<std::shared_ptr<JVAuthCodeLabel>, kCodeLength>& labels() const { return m_labels; }
    std::shared_ptr<UITextField> codeTextField() const { return m_codeTextField; }

    std::optional<bool> textField_shouldChangeCharactersInRange_replacementString(UITextField& field, NSRange range,
        const std::string& replacement) override;
    void handleTextChanged();
    void checkAuthCodeLabel();
    void refreshCountDown();
    void tapResend();

private:
    void build();
    void toggleComplete();
    void retryButtonCountDount();

    std::shared_ptr<UITextField> m_codeTextField;
    std::shared_ptr<UILabel> m_errorLabel;
    std::shared_ptr<JVLinkTextView> m_successTextView;
    std::array<std::shared_ptr<JVAuthCodeLabel>, kCodeLength> m_labels;
    std::function<void(const std::string&)> m_completed;
    std::function<void()> m_resendAction;
    std::shared_ptr<NSTimer> m_timer;
    long m_remainingTime { 0 };
    bool m_executeCompletion { false };
    std::string m_successMessage;
};
