#pragma once
// JVAActivatorSimplePrepareView: the newer interaction's short prepare step
// (16) of the EZ and AP flows: how to put the device into pairing mode (the
// mode's text and picture, a cloud address loaded as a picture), a
// sentence the user confirms with a tick before Next is enabled, a video
// guide when the mode has one, and the help link (the guide pages when the
// mode has them, else its help page; the flow decides).
//
//   auto step = JVAActivatorSimplePrepareView::make();
//   step->setPrepareModel(prepare);
//   step->setOnNext([] { ... });
//   step->setOnHelp([](const JVActivatorPrepareModel& m) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "features/pairing/model/JVPairingModels.h"
#include "platform/uikit/view/UIView.h"

class AnimatedImageView;
class JVActivityIndicatorButton;
class JVVideoPlayerView;
class UIButton;
class UILabel;
class UIImageView;
class UIScrollView;

class JVAActivatorSimplePrepareView : public UIView {
    JV_CLASS(JVAActivatorSimplePrepareView, UIView)
public:
    static std::shared_ptr<JVAActivatorSimplePrepareView> make();
    ~JVAActivatorSimplePrepareView() override;

    // Fills the page; the tick and Next keep their state.
    void setPrepareModel(const JVActivatorPrepareModel& model);
    const JVActivatorPrepareModel& prepareModel() const { return m_model; }
    void setOnNext(std::function<void()> next) { m_onNext = std::move(next); }
    void setOnHelp(std::function<void(const JVActivatorPrepareModel&)> help) { m_onHelp = std::move(help); }

    // The tick box; Next follows it.
    void sureTipsBtnClick();
    void startActivityIndicator();
    void endActivityIndicator();
    void playBtnClicked();
    void helpAction();

    const std::shared_ptr<UIButton>& sureTipsView() const { return m_sure; }
    const std::shared_ptr<UILabel>& sureTipsLabel() const { return m_sureLabel; }
    const std::shared_ptr<JVActivityIndicatorButton>& nextButton() const { return m_next; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    const std::shared_ptr<UILabel>& introduceLabel() const { return m_intro; }
    const std::shared_ptr<AnimatedImageView>& imageView() const { return m_image; }
    const std::shared_ptr<UILabel>& helpLabel() const { return m_helpLabel; }
    const std::shared_ptr<UIButton>& playBtn() const { return m_play; }
    const std::shared_ptr<JVVideoPlayerView>& playerView() const { return m_player; }
    void layoutSubviews() override;

private:
    void build();
    void nextTapped();
    void syncNext(bool enabled);

    JVActivatorPrepareModel m_model;
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<UIView> m_sureRow;
    std::shared_ptr<UIButton> m_sure;
    std::shared_ptr<UILabel> m_sureLabel;
    std::shared_ptr<JVActivityIndicatorButton> m_next;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_intro;
    std::shared_ptr<AnimatedImageView> m_image;
    std::shared_ptr<UIView> m_helpRow;
    std::shared_ptr<UILabel> m_helpLabel;
    std::shared_ptr<UIImageView> m_arrow;
    std::shared_ptr<UIButton> m_play;
    std::shared_ptr<JVVideoPlayerView> m_player;
    double m_imageHeight { 0 };
    std::function<void()> m_onNext;
    std::function<void(const JVActivatorPrepareModel&)> m_onHelp;
};
