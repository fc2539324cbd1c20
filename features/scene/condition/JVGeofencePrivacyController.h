#pragma once
// JVGeofencePrivacyController: the guidance shown on the way to a new
// geofence while the app may not use the location at all times: a picture,
// what to choose in the app's location settings, and a button to those
// settings (on a machine without such a page, the button asks for the
// location at all times itself). Once "Always" is granted (at once, or when the app comes back
// from the settings) it gives way to the arrive/leave choice and leaves
// the navigation stack, so going back skips it.
//
//   nav->pushViewController(std::make_shared<JVGeofencePrivacyController>(), true);
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/foundation/CLLocationManager.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVGeofencePrivacyView;
class UIButton;
class UIImageView;
class UIView;

class JVGeofencePrivacyController : public JXBaseViewController, public CLLocationManagerDelegate {
    JV_CLASS(JVGeofencePrivacyController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void goToSetting();
    void applicationActived();
    void goToGeofenceController();
    void locationManager_didChangeAuthorizationStatus(CLLocationManager& manager, CLAuthorizationStatus status) override;

    bool shouldPushToNextController() const { return m_pushWhenActive; }
    // The explanation, the picture above the button's band, the band, the button.
    const std::shared_ptr<JVGeofencePrivacyView>& privacyView() const { return m_privacyView; }
    const std::shared_ptr<UIImageView>& backView() const { return m_backView; }
    const std::shared_ptr<UIView>& buttonContentView() const { return m_buttonContentView; }
    const std::shared_ptr<UIButton>& setttingButton() const { return m_setttingButton; }

private:
    std::shared_ptr<CLLocationManager> m_manager;
    std::shared_ptr<JVGeofencePrivacyView> m_privacyView;
    std::shared_ptr<UIImageView> m_backView;
    std::shared_ptr<UIView> m_buttonContentView;
    std::shared_ptr<UIButton> m_setttingButton;
    // "Always" came while the app was in the background: move on when it returns.
    bool m_pushWhenActive { false };
};
