#pragma once
// JVAFeedbackAlertView: the dialog in which a user says why pairing
// failed: three reasons of the failed mode (any number), a text of 2 to 50
// characters and Submit. Submit turns the answers into question codes and
// one content text (JVAFeedbackAlertView::answers) for the failure page,
// which sends them to the cloud ("jarvo.council.feedback.add"). It slides
// up from under the screen in 0.25 s over a dim cover and back down when
// closed; closing keeps what was chosen and typed for the next show.
//
// Thread rule: main queue.

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "features/pairing/feedback/JVActivatorFeedbackItemView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"

class JVAFeedbackAlertView : public UIView, public UITextFieldDelegate {
    JV_CLASS(JVAFeedbackAlertView, UIView)
public:
    static constexpr std::size_t kInputLimit = 50;
    static constexpr double kSlide = 0.25;
    static constexpr const char* kCloseEvent = "3992670eed87bf8e4dfc7ae1d4a3ceef";
    static constexpr const char* kCloseIcon = "Activator.bundle/jv_search_activator_closeIcon";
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
    const std::vector<std::shared_ptr<JVActivatorFeedbackItemView>>& itemViews() const { return m_items; }
    std::shared_ptr<UIButton> cancleBtn() const { return m_close; }
    std::shared_ptr<UIButton> commitBtn() const { return m_commit; }
    std::shared_ptr<UITextField> textField() const { return m_field; }
    void layoutSubviews() override;

    // A change that inserts nothing always goes; any other only while the
    // text stays within 50 (UTF-16 units): a longer paste is refused whole.
    std::optional<bool> textField_shouldChangeCharactersInRange_replacementString(UITextField& field, NSRange range,
        const std::string& replacement) override;
    std::optional<bool> textFieldShouldReturn(UITextField& field) override;

private:
    void build();
    void textDidChange();
    void commit();
    void cancleBtnClick();
    void touchWithItemView(JVActivatorFeedbackItemView& item);
    void setCommitColor(bool enough);
    double contentHeight() const;

    int m_linkMode { 0 };
    double m_width { 0 };
    bool m_isShow { false };
    std::string m_inputStr;
    std::vector<std::shared_ptr<JVActivatorFeedbackItemView>> m_items;
    std::shared_ptr<UIControl> m_cover;
    std::shared_ptr<UIView> m_line;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIButton> m_close;
    std::shared_ptr<UITextField> m_field;
    std::shared_ptr<UIButton> m_commit;
    std::function<void(const Answers&)> m_onSubmit;
};
