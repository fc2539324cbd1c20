#pragma once
// The step views of the new interaction (a product's nProcess): the Wi-Fi
// step (15) that checks the network and password itself before it hands
// them on, the guide pages (13) with their muted looping videos or
// pictures and a confirmation on the last page, and the progress step (14)
// that counts to 100 and shows the kit's three stages with GIF marks.
// Each reports to its flow through a block; none talks to the kit or the
// cloud itself. Timers and animations run on the platform clock.
//
// Thread rule: main queue.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/pairing/flow/JVWifiStepChecks.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "features/pairing/flow/JVActivityIndicatorButton.h"
#include "features/pairing/model/JVPairingModels.h"
#include "platform/foundation/Dispatch.h"
#include "features/pairing/flow/JVACustomGifView.h"
#include "features/pairing/flow/JVActivatorCycleView.h"
#include "platform/uikit/controls/AnimatedImageView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "features/pairing/flow/JVActivatorTextField.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/video/JVVideoPlayerView.h"

// The help pages a step can open (the flow looks each up by its key).
enum JVActivatorHelpPage : int {
    JVActivatorHelpFaq = 4,
    JVActivatorHelpRouter = 5,
    JVActivatorHelpNetworkFailure = 6,
};

class JVAActivatorNewWiFiPdView : public UIView, public UITextFieldDelegate {
    JV_CLASS(JVAActivatorNewWiFiPdView, UIView)
public:
    // Made whole: its controls' actions hold it weakly.
    static std::shared_ptr<JVAActivatorNewWiFiPdView> make();
    ~JVAActivatorNewWiFiPdView() override;

    // The phone's network; empty leaves the name to the user.
    void setSsid(const std::string& ssid);
    void setPassword(const std::string& password);
    std::string ssid() const { return m_wifiName->text(); }
    std::string password() const { return m_password->text(); }
    std::shared_ptr<JVActivatorTextField> wifiNameField() const { return m_wifiName; }
    std::shared_ptr<JVActivatorTextField> passwordField() const { return m_password; }
    void setIsSupport5G(bool support) { m_isSupport5G = support; }
    // A device said the password was wrong: the red line and its text.
    void setIsPasswordWrong(bool wrong);
    bool isPasswordWrong() const { return m_isPasswordWrong; }
    void showMaxPasswordLengthAlertView(long maximum);

    void setOnNext(std::function<void(const std::string& ssid, const std::string& password)> next) { m_onNext = std::move(next); }
    void setOnHelp(std::function<void(int page)> help) { m_onHelp = std::move(help); }
    // Asked with the length an edit of the password would leave; false refuses it.
    void setShouldChangeLength(std::function<bool(std::size_t length)> should) { m_shouldChangeLength = std::move(should); }

    void startActivityIndicating();
    void endActivityIndicating();
    bool isIndicating() const { return m_busy; }
    bool nextEnabled() const { return m_next->isEnabled(); }
    // On Wi-Fi whose name an enterprise build cannot read, the tip box asks
    // for it and the switch button steps aside.
    bool switchWifiShown() const { return !m_switchWifi->isHidden(); }
    bool noNameTipShown() const { return !m_tipView->isHidden(); }
    // While the keyboard is up the picture shrinks to half and fades with
    // the description, and the spacer under Next grows by its height.
    bool keyboardUp() const { return m_keyboardHeight > 0; }
    const std::shared_ptr<UIImageView>& tipsIconView() const { return m_tipsIcon; }

    // A name that reads as a 5 GHz network's: it ends in "5g" or "5ghz".
    static bool looksFiveGHz(const std::string& ssid);
    // A name a device's own hotspot has (the brand's AP prefixes and the usual ones).
    static bool isDeviceHotspot(const std::string& ssid);

    std::optional<bool> textFieldShouldBeginEditing(UITextField& field) override;
    std::optional<bool> textField_shouldChangeCharactersInRange_replacementString(UITextField& field, NSRange range,
        const std::string& replacement) override;
    std::optional<bool> textFieldShouldReturn(UITextField& field) override;
    void updateFieldIcons();
    void layoutSubviews() override;

private:
    void build();
    void textChanged();
    void updateConstraint(bool nameReadable);
    void keyBoardChange(const NSNotification& note);
    void nextButtonAction();
    void continue5G();
    void handOver();
    JVWifiStepChecks checks();

    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_description;
    std::shared_ptr<UIView> m_tipsBox;
    std::shared_ptr<UIImageView> m_tipsIcon;
    std::shared_ptr<JVActivatorTextField> m_wifiName;
    std::shared_ptr<UIButton> m_switchWifi;
    std::shared_ptr<UIView> m_tipView;
    std::shared_ptr<UILabel> m_tipLabel;
    std::shared_ptr<JVActivatorTextField> m_password;
    std::shared_ptr<UIButton> m_eye;
    std::shared_ptr<UIView> m_middleLine;
    std::shared_ptr<UIView> m_bottomLine;
    std::shared_ptr<UILabel> m_pwWrongTip;
    std::shared_ptr<JVActivityIndicatorButton> m_next;
    std::shared_ptr<UIView> m_bottomView;
    double m_keyboardHeight { 0 };
    std::string m_acceptedPassword;
    bool m_phoneKnowsSsid { false };
    bool m_isSupport5G { false };
    bool m_isPasswordWrong { false };
    bool m_busy { false };
    std::function<void(const std::string&, const std::string&)> m_onNext;
    // Off Wi-Fi the step says so, until the phone is on Wi-Fi again.
    JVWifiStepNetworkAlert m_networkAlert;
    std::function<void(int)> m_onHelp;
    std::function<bool(std::size_t)> m_shouldChangeLength;
};

class JVAActivatorNewSearchDeviceView : public UIView {
    JV_CLASS(JVAActivatorNewSearchDeviceView, UIView)
public:
    static constexpr int kTicks = 100;
    // Made whole: its timer holds it weakly.
    static std::shared_ptr<JVAActivatorNewSearchDeviceView> make();
    ~JVAActivatorNewSearchDeviceView() override;

    // Counts from 0 again; a second start restarts, never doubles.
    void timerStart();
    void timerStop();
    bool isCounting() const { return m_timer != nullptr; }
    int timePro() const { return m_timePro; }
    unsigned currentStep() const { return m_currentStep; }
    void setProgress(double percent);
    std::string progressText() const { return m_progressLabel->text(); }
    // The kit's stages: 1 found, 2 registered, 3 done; a stage not past the
    // current one is ignored. Without animation it jumps to stage 1 or 2.
    void showAnimateWhenGotoNextStep(unsigned step);
    void showAnimateWhenGotoNextStep(unsigned step, bool animate);
    void setOnFailure(std::function<void()> failure) { m_onFailure = std::move(failure); }

    const std::shared_ptr<AnimatedImageView>& stageMark(std::size_t i) const { return m_marks.at(i); }
    const std::shared_ptr<JVACustomGifView>& stageIcon(std::size_t i) const { return m_icons.at(i); }
    const std::shared_ptr<JVActivatorCycleView>& hints() const { return m_hints; }
    bool lineFilled(std::size_t i) const { return m_lineFilled.at(i); }
    void layoutSubviews() override;

private:
    void build();
    void tick();
    void advance(unsigned step, bool animate);
    void placeColumn();

    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<JVActivatorCycleView> m_hints;
    std::shared_ptr<UIView> m_iconWindow;
    std::vector<std::shared_ptr<JVACustomGifView>> m_icons;
    std::shared_ptr<UILabel> m_progressLabel;
    std::vector<std::shared_ptr<AnimatedImageView>> m_marks;
    std::vector<std::shared_ptr<UIView>> m_lines;
    std::vector<std::shared_ptr<UIView>> m_fills;
    std::vector<bool> m_lineFilled { false, false };
    std::vector<std::shared_ptr<UILabel>> m_captions;
    std::shared_ptr<NSTimer> m_timer;
    int m_timePro { 0 };
    unsigned m_currentStep { 0 };
    // The icon column's offset in icon heights (0 to 2).
    double m_column { 0 };
    std::function<void()> m_onFailure;
};

// One guide page: the item's video (muted, looping) or its picture, and its caption.
class JVAActivatorDetailPrepareItemView : public UIView {
    JV_CLASS(JVAActivatorDetailPrepareItemView, UIView)
public:
    static std::shared_ptr<JVAActivatorDetailPrepareItemView> make();
    void setLeadModel(const JVALeadModel& lead);
    const JVALeadModel& leadModel() const { return m_lead; }
    void playVideo(bool play);
    bool showsVideo() const { return m_video && !m_video->isHidden(); }
    const std::shared_ptr<JVVideoPlayerView>& videoView() const { return m_video; }
    const std::shared_ptr<AnimatedImageView>& iconView() const { return m_icon; }
    void layoutSubviews() override;

private:
    void build();
    JVALeadModel m_lead;
    std::shared_ptr<JVVideoPlayerView> m_video;
    std::shared_ptr<AnimatedImageView> m_icon;
    std::shared_ptr<UILabel> m_title;
};

class JVAActivatorDetailPrepareView : public UIView {
    JV_CLASS(JVAActivatorDetailPrepareView, UIView)
public:
    // Made whole: its controls' actions hold it weakly.
    static std::shared_ptr<JVAActivatorDetailPrepareView> make();
    ~JVAActivatorDetailPrepareView() override;

    void setPrepareModel(const JVActivatorPrepareModel& model);
    const JVActivatorPrepareModel& prepareModel() const { return m_model; }
    int currentPage() const { return m_currentPage; }
    std::size_t pageCount() const { return m_items.size(); }
    const std::shared_ptr<JVAActivatorDetailPrepareItemView>& page(std::size_t i) const { return m_items.at(i); }
    // Shows page p: its video plays, the others pause; the last one asks
    // for the confirmation.
    void updateBtnStatusAndScrollViewPage(int page);
    void startPlay(bool play);
    bool confirmationShown() const { return !m_sure->isHidden(); }
    bool confirmed() const { return m_sureBox->isSelected(); }
    bool backEnabled() const { return m_back->isEnabled(); }
    bool nextEnabled() const { return m_next->isEnabled(); }
    // The full guide video, over the main window; none without a video.
    const std::shared_ptr<JVVideoPlayerView>& playerView() const { return m_player; }
    bool offersFullVideo() const { return !m_model.videoUrl.empty(); }

    void setOnNext(std::function<void()> next) { m_onNext = std::move(next); }
    void layoutSubviews() override;

private:
    void build();
    void frontBtnClick();
    void nextBtnClick();
    void toggleSure();
    void playBtnClicked();
    void stopPlayVideo();
    int lastPage() const { return m_items.empty() ? 0 : int(m_items.size()) - 1; }

    JVActivatorPrepareModel m_model;
    int m_currentPage { 0 };
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIButton> m_play;
    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<UIView> m_badges;
    std::vector<std::shared_ptr<JVAActivatorDetailPrepareItemView>> m_items;
    std::vector<std::shared_ptr<UILabel>> m_numbers;
    std::shared_ptr<UIView> m_sure;
    std::shared_ptr<UIButton> m_sureBox;
    std::shared_ptr<UILabel> m_sureText;
    std::shared_ptr<UIButton> m_back;
    std::shared_ptr<UIButton> m_next;
    std::shared_ptr<JVVideoPlayerView> m_player;
    std::function<void()> m_onNext;
};
