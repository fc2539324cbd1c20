#pragma once
// JVMessageAudiosView: the control a detail
// row shows for an audio recording: a tinted block behind a speaker icon,
// a title (`timeText`, which the cell leaves empty) and an arrow. As a
// control it reports touch up inside.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVMessageAudiosView : public UIControl {
    JV_CLASS(JVMessageAudiosView, UIControl)
public:
    JVMessageAudiosView();
    explicit JVMessageAudiosView(const CGRect& frame);

    const std::string& timeText() const { return m_timeText; }
    void setTimeText(std::string text);

    std::shared_ptr<UIImageView> iconImaView() const { return m_icon; }
    std::shared_ptr<UIView> backView() const { return m_back; }
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UIImageView> arrowImaView() const { return m_arrow; }

    void layoutSubviews() override;

private:
    void build();

    std::string m_timeText;
    std::shared_ptr<UIView> m_back;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIImageView> m_arrow;
};
