#pragma once
// JVManualActivatorAlertView: the small hint the radar slides in when a
// search has found nothing for a while and no Wi-Fi was entered: a bubble
// whose text offers adding by hand (the tapped text opens the Wi-Fi
// device help page) and a close button that tells the radar to hide it.
//
//   auto hint = JVManualActivatorAlertView::make(320);
//   hint->setDelegate(radarView);
//
// Thread rule: main thread only.

#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVManualActivatorAlertViewDelegate {
public:
    virtual ~JVManualActivatorAlertViewDelegate() = default;
    virtual void manualActivatorAlertViewDidClickCloseBtn() = 0;
};

class JVManualActivatorAlertView : public UIView {
    JV_CLASS(JVManualActivatorAlertView, UIView)
public:
    // Sized to its text at `width`.
    static std::shared_ptr<JVManualActivatorAlertView> make(double width);
    void setDelegate(std::weak_ptr<JVManualActivatorAlertViewDelegate> d) { m_delegate = std::move(d); }
    std::shared_ptr<UILabel> contentLabel() const { return m_content; }
    void contentLabelClick();
    void closeBtnClick();
    void layoutSubviews() override;

private:
    void build(double width);
    std::weak_ptr<JVManualActivatorAlertViewDelegate> m_delegate;
    std::shared_ptr<UIImageView> m_bg;
    std::shared_ptr<UILabel> m_content;
    std::shared_ptr<UIButton> m_close;
};
