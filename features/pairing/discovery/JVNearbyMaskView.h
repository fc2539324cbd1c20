#pragma once
// The found-device mask: a dimmed full-screen overlay over which one found
// device is paired. It hosts the Wi-Fi card (JVNearbyWifiPasswordView:
// name and password, at most 58 characters each, a 5 GHz warning unless the
// device's advertisement says it joins 5 GHz) or the progress card
// (JVASSearchDeviceView: a ring that fills over 100 s, drawn at 60 Hz on
// the platform clock, three step rows, cancel). On confirm the Wi-Fi card
// gives way to the progress card and the delegate activates the device;
// the add context then reports success (ring full, the mask goes 2 s later
// and the password is saved) or failure (the failure alert).
//
//   auto mask = JVNearbyMaskView::make(entry, JVNearbyMaskView::kWifi, context);
//   window->addSubview(mask);
//   mask->activeDeivceSuccess([] { ... });   // or activeDeivceFailure()
//
// Thread rule: main thread only.

#include <functional>
#include <memory>

#include "features/pairing/flow/JVActivatorTextField.h"
#include "platform/uikit/controls/UIButton.h"
#include "features/pairing/flow/JVACircularProgressView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/view/UIView.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"

class CADisplayLink;
class JVNearbyMaskView;

class JVNearbyMaskViewDelegate {
public:
    virtual ~JVNearbyMaskViewDelegate() = default;
    // The user confirmed the entry's Wi-Fi name and password.
    virtual void activeAction(const JVActivatorDeviceModelPtr& entry) = 0;
    virtual void wifipasswordCancle(const JVActivatorDeviceModelPtr& entry) { (void)entry; }
};

// The Wi-Fi card.
class JVNearbyWifiPasswordView : public UIView, public UITextFieldDelegate {
    JV_CLASS(JVNearbyWifiPasswordView, UIView)
public:
    static constexpr std::size_t kFieldLimit = 58;

    explicit JVNearbyWifiPasswordView(const CGRect& frame);
    ~JVNearbyWifiPasswordView() override;
    void build();
    // The phone's network name, read again (on every reachability change).
    void initDefaultNetworkSetting();
    // A network name in the field is the phone's: it is not typed over.
    std::optional<bool> textFieldShouldBeginEditing(UITextField& field) override;
    std::optional<bool> textFieldShouldReturn(UITextField& field) override;
    // An edit past 58 characters is refused whole; deleting always goes.
    std::optional<bool> textField_shouldChangeCharactersInRange_replacementString(UITextField& field, NSRange range,
        const std::string& replacement) override;
    std::shared_ptr<UIView> contentView() const { return m_card; }
    // Where the card rests while no keyboard is up.
    static double restingTop();
    bool noNameTipShown() const { return m_tip && !m_tip->isHidden(); }
    static constexpr const char* kChannelTipsImage = "Activator.bundle/jv_activator_wifiChannel_tips";
    std::shared_ptr<UIImageView> tipsIconView() const { return m_tipsIconView; }
    bool switchWifiShown() const { return m_switchWifi && !m_switchWifi->isHidden(); }
    void setDeviceModel(const JVActivatorDeviceModelPtr& entry);
    // Shows the name and its saved password; typed text is kept when the
    // phone's network name is the one already in the field.
    void updateUIWithSsid(const std::optional<std::string>& ssid);
    void setOnConfirm(std::function<void(const JVActivatorDeviceModelPtr&)> done) { m_onConfirm = std::move(done); }
    void setOnCancel(std::function<void()> done) { m_onCancel = std::move(done); }
    bool warningShown() const { return m_warning && !m_warning->isHidden(); }
    std::shared_ptr<JVActivatorTextField> ssidField() const { return m_ssid; }
    std::shared_ptr<UILabel> warningLabel() const { return m_warning; }
    std::shared_ptr<JVActivatorTextField> passwordField() const { return m_password; }

private:
    void layoutCard();
    void updateFieldIcons();
    void keyboardWillShow(double keyboardHeight);
    JVActivatorDeviceModelPtr m_entry;
    double m_top { restingTop() };
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UILabel> m_title, m_warning, m_tip;
    std::shared_ptr<UIImageView> m_tipsIconView;
    std::shared_ptr<JVActivatorTextField> m_ssid, m_password;
    std::shared_ptr<UIButton> m_cancel, m_confirm, m_switchWifi, m_eye;
    std::function<void(const JVActivatorDeviceModelPtr&)> m_onConfirm;
    std::function<void()> m_onCancel;
};

// The progress card.
class JVASSearchDeviceView : public UIView {
    JV_CLASS(JVASSearchDeviceView, UIView)
public:
    static constexpr double kRingSeconds = 100;

    explicit JVASSearchDeviceView(const CGRect& frame);
    ~JVASSearchDeviceView() override;
    void build(std::weak_ptr<JVNearbyMaskView> mask);
    void setDeviceModel(const JVActivatorDeviceModelPtr& entry) { m_entry = entry; }
    void start();
    // Full ring, the mask gone 2 s later. Only the form with a completion
    // (which may be empty) keeps the typed Wi-Fi password for the network.
    void activeSuccess();
    void activeSuccess(std::function<void()> completion);
    void activeFailure();
    void setProgress(double progress);
    double progress() const { return m_progress; }
    std::string progressText() const;
    bool isRunning() const;

private:
    void tick();
    void stopTimer();
    void showSuccess();
    void gotoAddDeviceFailure();
    std::weak_ptr<JVNearbyMaskView> m_mask;
    JVActivatorDeviceModelPtr m_entry;
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UILabel> m_title, m_tips, m_percent;
    std::vector<std::shared_ptr<UILabel>> m_steps;
    std::vector<std::shared_ptr<UIImageView>> m_stepIcons;
    std::shared_ptr<JVACircularProgressView> m_ringView;
    std::shared_ptr<UIButton> m_cancel;
    std::shared_ptr<CADisplayLink> m_link;
    double m_fireDate { 0 };
    double m_progress { 0 };
    CGRect m_ring {};
};

class JVNearbyMaskView : public UIView {
    JV_CLASS(JVNearbyMaskView, UIView)
public:
    // What the mask hosts: the progress card, or the Wi-Fi card (1 mesh
    // gateways, 2 BLE+Wi-Fi devices).
    enum ProcessViewType : unsigned { kProgress = 0, kWifiMesh = 1, kWifi = 2 };

    static std::shared_ptr<JVNearbyMaskView> make(const JVActivatorDeviceModelPtr& entry, unsigned processViewType,
        std::weak_ptr<JVNearbyMaskViewDelegate> delegate);

    JVNearbyMaskView() = default;
    explicit JVNearbyMaskView(const CGRect& frame);
    const JVActivatorDeviceModelPtr& deviceModel() const { return m_entry; }
    std::shared_ptr<JVNearbyWifiPasswordView> wifiPasswordView() const { return m_wifi; }
    std::shared_ptr<JVASSearchDeviceView> searchDeviceView() const { return m_progress; }

    void activeDeivceSuccess(std::function<void()> completion);
    void activeDeivceFailure();
    void hide();

private:
    void setProcessViewType(unsigned type);
    void showProgress(const JVActivatorDeviceModelPtr& entry);

    std::weak_ptr<JVNearbyMaskViewDelegate> m_delegate;
    JVActivatorDeviceModelPtr m_entry;
    std::shared_ptr<UIControl> m_touchLayer;
    std::shared_ptr<JVNearbyWifiPasswordView> m_wifi;
    std::shared_ptr<JVASSearchDeviceView> m_progress;
};
