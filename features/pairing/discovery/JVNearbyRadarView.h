#pragma once
// JVNearbyRadarView: the nearby page's search view. Ripples spread from a
// pulsing white dot in its middle while the search runs; the page places
// found devices' badges on it. From the top: the status line and the help
// line with its arrow; from the bottom: the gateway box, the Next button or
// the Bluetooth and Wi-Fi buttons above it, and the manual-add hint that
// slides in above the Wi-Fi button. A one-second timer on the platform
// clock tells the page the whole seconds since it started. The view has no
// search logic: every tap and tick goes to its delegate, the page.
//
//   auto radar = JVNearbyRadarView::make(frame);
//   radar->setDelegate(page);
//   radar->rippleView()->start(); radar->timerStart();
//   radar->showNextBtn();          // the first device was found
//
// Thread rule: main thread only; the timer and the delegate are held weakly.

#include <memory>
#include <string>

#include "features/pairing/discovery/JVManualActivatorAlertView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/widgets/JVRippleView.h"

class JVNearbyRadarViewDelegate {
public:
    virtual ~JVNearbyRadarViewDelegate() = default;
    virtual void checkEnableRadarDevices() = 0;
    virtual void gotoNext() = 0;
    virtual void wifiSearchBtnClick() = 0;
    virtual void bleSearchBtnClick() = 0;
    virtual void selectedGateway() = 0;
    virtual void timerRunWithSecond(int seconds) = 0;
};

class JVNearbyRadarView : public UIView,
                          public JVRippleViewDelegateProtocol,
                          public JVManualActivatorAlertViewDelegate {
    JV_CLASS(JVNearbyRadarView, UIView)
public:
    static constexpr double kDotSide = 8;
    static std::shared_ptr<JVNearbyRadarView> make(const CGRect& frame);
    ~JVNearbyRadarView() override;

    void setDelegate(std::weak_ptr<JVNearbyRadarViewDelegate> d) { m_delegate = std::move(d); }
    bool isShow { false };
    // Whether the page may slide the manual-add hint in.
    bool isShowManualTips { true };

    std::shared_ptr<JVRippleView> rippleView() const { return m_ripple; }
    std::shared_ptr<UILabel> scanningTip() const { return m_scanningTip; }
    std::shared_ptr<UILabel> helpLabel() const { return m_helpLabel; }
    std::shared_ptr<UIView> helpContainerView() const { return m_helpContainer; }
    std::shared_ptr<UIButton> wifiSearchBtn() const { return m_wifiBtn; }
    std::shared_ptr<UIButton> bleSearchBtn() const { return m_bleBtn; }
    std::shared_ptr<UIButton> nextBtn() const { return m_next; }
    std::shared_ptr<UIView> gwBoxView() const { return m_gwBox; }
    std::shared_ptr<UILabel> gwLabel() const { return m_gwLabel; }
    std::shared_ptr<JVManualActivatorAlertView> tipsView() const { return m_tips; }

    void setupBleBtnHidden(bool hidden);
    void updateWifiBtnContent();
    void showNextBtn();
    bool nextBtnShowing() const { return m_next->alpha() > 0; }
    void customNextButtonText(const std::string& text);
    void gatewayShow(bool show);
    void updateGatewayContent(const std::string& name, bool showIcon);
    void helpTips(bool hide);
    void showCustomTips(const std::string& tip, const std::string& help);
    void showManualTipsView();
    void dismissManualTipsView();
    bool manualTipsShowing() const { return m_tips->alpha() > 0; }
    void timerStart();
    void timerStop();
    bool timerRunning() const { return m_timer != nullptr; }

    void layoutSubviews() override;
    void rippleView_willLaunchLayer(JVRippleView& view, CALayer& layer) override;
    void manualActivatorAlertViewDidClickCloseBtn() override;

private:
    void build();
    void timerCallBack();
    // The Wi-Fi button's top: above the Bluetooth button while it shows,
    // in its place while it is hidden.
    double wifiTop() const;
    // The hint's bottom below the Wi-Fi button's top (negative: above it).
    void placeTips(double belowWifiTop);

    std::weak_ptr<JVNearbyRadarViewDelegate> m_delegate;
    std::shared_ptr<JVRippleView> m_ripple;
    std::shared_ptr<UILabel> m_scanningTip, m_helpLabel, m_gwLabel;
    std::shared_ptr<UIView> m_helpContainer, m_gwBox;
    std::shared_ptr<UIImageView> m_arrowIcon, m_gwArrow;
    std::shared_ptr<UIButton> m_wifiBtn, m_bleBtn, m_next;
    std::shared_ptr<JVManualActivatorAlertView> m_tips;
    std::shared_ptr<NSTimer> m_timer;
    TimeInterval m_fireDate { 0 };
    double m_tipsBelowWifiTop { 118 };
};
