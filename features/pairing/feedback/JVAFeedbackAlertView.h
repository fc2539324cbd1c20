#pragma once
// JVAFeedbackAlertView: the dialog in which a user says why pairing
// failed: three reasons of the failed mode (any number), a text of 2 to 50
// characters and Submit. Submit turns the answers into question codes and
// one content text (JVAFeedbackAlertView::answers) for the failure page,
// which sends them to the cloud ("jarvo.council.feedback.add").
//
// Thread rule: main queue.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"

class JVAFeedbackAlertView : public UIView {
    JV_CLASS(JVAFeedbackAlertView, UIView)
public:
    static constexpr std::size_t kInputLimit = 50;
    struct Answers {
        std::vector<int> codes;
        std::string content;
    };
    // The codes and text for the chosen reasons (indices into the mode's
    // three) and the typed text: codes [0] when none has one.
    static Answers answers(int linkMode, const std::vector<std::size_t>& selected, const std::string& text);
    // The mode's reasons as localisation keys, and their codes.
    static std::vector<std::pair<std::string, int>> options(int linkMode);

    static std::shared_ptr<JVAFeedbackAlertView> make(double width, int linkMode);
    void setOnSubmit(std::function<void(const Answers&)> submit) { m_onSubmit = std::move(submit); }
    void showFeedbackView();
    void dismissFromSuperview();
    void updateUIToOriginStatus();
    bool isShow() const { return m_isShow; }
    const std::string& inputStr() const { return m_inputStr; }
    void layoutSubviews() override;

private:
    void build();
    void textDidChange();
    void commit();

    int m_linkMode { 0 };
    double m_width { 0 };
    bool m_isShow { false };
    std::string m_inputStr;
    std::vector<std::shared_ptr<UIButton>> m_items;
    std::shared_ptr<UIView> m_cover;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIButton> m_close;
    std::shared_ptr<UITextField> m_field;
    std::shared_ptr<UIButton> m_commit;
    std::function<void(const Answers&)> m_onSubmit;
};
