#pragma once
// JVPlayerControlButton: a two-state image button of the player's overlay
// (start/pause, full screen/shrink): one image per state, the button
// showing the image of its current state.
//
//   button->setImage_forPlayerControlState(play, JVPlayerControlButton::Off);
//   button->setImage_forPlayerControlState(pause, JVPlayerControlButton::On);
//   button->setOn(true);                       // shows "pause"
//
// Thread-safety: main thread only.

#include <map>
#include <string>

#include "platform/uikit/controls/UIButton.h"

class JVPlayerControlButton : public UIButton {
    JV_CLASS(JVPlayerControlButton, UIButton)
public:
    enum State : unsigned { Off = 0, On = 1 };

    JVPlayerControlButton();
    explicit JVPlayerControlButton(const CGRect& frame);

    // A null image is ignored.
    void setImage_forPlayerControlState(UIImagePtr image, State state);
    // What the button says it does in that state (its accessibility label).
    void setLabel_forPlayerControlState(std::string label, State state);
    void setOn(bool on);
    bool isOn() const { return m_controlState == On; }
    unsigned controlState() const { return m_controlState; }
    // The image shown now; null when none was given for the state.
    UIImagePtr shownImage() const;

    void layoutSubviews() override;

private:
    void updateImage();

    unsigned m_controlState { Off };
    std::map<unsigned, UIImagePtr> m_stateImages;
    std::map<unsigned, std::string> m_stateLabels;
};
