#pragma once
// FeedbackViewController: writes one message into a feedback thread: a
// description of at most 300 characters (UTF-16 units, with a live
// counter) and an optional contact e-mail. Send checks the text, sends it
// through the feedback facade and, once the cloud accepted it, tells the
// other feedback screens, closes itself and, in the "without refresh"
// mode, opens the thread's talk list. A refused or failed send keeps what
// was typed and shows why.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/settings/feedback/JVFeedbackKey.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/controls/UITextView.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JarvoSmartFeedback;
class JVTextView;
class UIButton;
class UILabel;
class UIScrollView;

class FeedbackViewController : public JXBaseViewController, public UITextViewDelegate, public UITextFieldDelegate {
    JV_CLASS(FeedbackViewController, JXBaseViewController)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr std::size_t kTextLimit = 300;

    // The key must parse (JVFeedbackKey); callers check it first.
    explicit FeedbackViewController(const JVFeedbackKey& key);
    static std::shared_ptr<FeedbackViewController> initWithKey(const JVFeedbackKey& key);
    static std::shared_ptr<FeedbackViewController> initWithoutRefreshWithKey(const JVFeedbackKey& key);
    ~FeedbackViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void remainTextCount();
    bool isLowModel() const;
    void rightBtnAction();
    void sendSuccess();

    void textViewDidChange(UITextView& textView) override;
    std::optional<bool> textView_shouldChangeTextInRange_replacementText(UITextView& textView, NSRange range,
        const std::string& text) override;
    std::optional<bool> textFieldShouldReturn(UITextField& field) override;

    bool withoutRefresh() const { return m_withoutRefresh; }
    const std::string& hdId() const { return m_hdId; }
    std::int32_t hdType() const { return m_hdType; }
    const std::string& feedbackKey() const { return m_feedbackKey; }
    std::shared_ptr<JVTextView> textView() const { return m_textView; }
    std::shared_ptr<UIScrollView> textScrollView() const { return m_textScroll; }
    static constexpr double kTextBoxHeight = 200;
    std::shared_ptr<UITextField> emailInputField() const { return m_emailInputField; }
    std::shared_ptr<UILabel> textLimit() const { return m_textLimit; }
    std::shared_ptr<JarvoSmartFeedback> feedBack();

private:
    void keepCaretInView();
    bool m_withoutRefresh { false };
    std::int32_t m_hdType { 0 };
    std::string m_hdId;
    std::string m_feedbackKey;
    std::shared_ptr<JVTextView> m_textView;
    std::shared_ptr<UIScrollView> m_textScroll;
    std::shared_ptr<UITextField> m_emailInputField;
    std::shared_ptr<UIView> m_textWrap;
    std::shared_ptr<UILabel> m_textLimit;
    std::shared_ptr<UIScrollView> m_scrollView;
    std::shared_ptr<UIButton> m_sendButton;
    std::shared_ptr<JarvoSmartFeedback> m_feedBack;
};
