#pragma once
// JVSpeechViewController: voice control, a dark blurred layer over what
// the user was doing. It shows example phrases from the cloud, takes a
// held press on its round control as one utterance (recorded while held,
// sent when released, thrown away when the press is cancelled), then what
// was heard and the reply. A help list of phrases and the home-screen
// shortcut dialog (tag 9527 on the key window) open from its buttons.
//
// Recognition goes through the voice engine registered for JVVoiceProtocol,
// or, for accounts of region "AY", straight through JVSmartSpeechService.
// The phrase pulses of the original design are left out: endless
// animations would keep the screen from ever settling.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "modulekit/services/JVVoiceProtocol.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVSpeechControllerService;
class UIButton;
class UIImageView;
class UILabel;
class UIGestureRecognizer;

inline constexpr const char* JV_EVENT_SPEECH_SHOWN = "15e7d4b13ddda6bee698c8d1c1d7cc18";
inline constexpr const char* JV_EVENT_SPEECH_ADD_DESK = "1dfcbe8e61a15a45da513c5e944d0183";

class JVSpeechViewController : public JXBaseViewController, public JVVoiceServiceDelegate, public UITableViewDataSource,
                               public UITableViewDelegate {
    JV_CLASS(JVSpeechViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr int kAddDeskTag = 9527;

    void viewDidLoad() override;

    void showAnimation();
    void closeAction();
    void helpPressed();
    void addDeskAction();
    void hideAddToDesk();
    void commitAddToDeskAction();
    // The press on the round control, by the recogniser's state.
    void longPressToDo(UIGestureRecognizer& press);

    void onHandleResults(const std::string& text) override;
    void onExecuteSuccessResults(const std::string& text) override;
    void onExecuteFailureResults(const std::string& text) override;
    void voiceKeepSession(bool keep) override;

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
        const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // The guide's phrases as shown on a screen this high.
    static std::string guideText(const Value& voiceList, double screenHeight);
    // The shortcut page's query pairs (devName encoded once, by the builder).
    static Value addDeskParams(const std::string& scheme, const std::string& language);

    // For tests.
    bool guideReady() const { return m_guideReady; }
    bool firstShow() const { return m_firstShow; }
    bool chineseAccount() const { return m_chineseAccount; }
    double iPadOffset() const { return m_iPadOffset; }
    const Value& helpList() const { return m_dataArray; }
    std::shared_ptr<UILabel> outputLabel() const { return m_outputLabel; }
    std::shared_ptr<UILabel> resultLabel() const { return m_resultLabel; }
    std::shared_ptr<UILabel> hearingLabel() const { return m_hearingLabel; }
    std::shared_ptr<UILabel> hintLabel() const { return m_hintLabel; }
    const std::vector<std::shared_ptr<UIImageView>>& hintArrows() const { return m_hintArrows; }
    std::shared_ptr<UILabel> guideContentLabel() const { return m_guideContentLabel; }
    std::shared_ptr<UIButton> helpButton() const { return m_helpButton; }
    std::shared_ptr<UIView> touchView() const { return m_touchView; }
    std::shared_ptr<UIView> circleView() const { return m_circleView; }
    std::shared_ptr<UIView> contentView() const { return m_contentView; }
    std::shared_ptr<UITableView> helpTableView() const { return m_helpTableView; }

private:
    void initView();
    void loadData();
    void checkReachability();
    void askMicrophone();
    void guideAnimation();
    void animLabel(const std::shared_ptr<UIView>& label, bool show);
    void showHelp(bool show);
    void returnCircle(double duration);
    void startListening();
    void finishSpeaking();
    void cancelListening();
    std::shared_ptr<JVVoiceProtocol> engine() const;

    bool m_firstShow { true };
    bool m_chineseAccount { false };
    bool m_guideReady { false };
    double m_iPadOffset { 0 };
    Value m_dataArray { Value::array() };
    std::shared_ptr<JVSpeechControllerService> m_service;
    CGRect m_circleFrame {};
    CGRect m_hearingFrame {};

    std::shared_ptr<UIView> m_contentView, m_circleView, m_touchView, m_hintPanel, m_animPanel;
    std::vector<std::shared_ptr<UIImageView>> m_hintArrows;
    std::shared_ptr<UILabel> m_guideTitleLabel, m_guideContentLabel, m_hintLabel, m_hearingLabel, m_outputLabel,
        m_lastLabel, m_resultLabel, m_helpTitleLabel;
    std::shared_ptr<UIButton> m_helpButton, m_closeButton, m_addDeskButton;
    std::shared_ptr<UITableView> m_helpTableView;
};
