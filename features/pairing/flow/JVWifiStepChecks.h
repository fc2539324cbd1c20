#pragma once
// JVWifiStepChecks: what a Wi-Fi step checks before it hands the network
// and password on, in this order, each with its alert: no name (an error),
// no network (an error: not on Wi-Fi, or a Wi-Fi that does not answer),
// a 5 GHz name the device cannot join (change network, or go on), no
// password (go on, or type one), a device's own hotspot (go on, or change
// network) and a space in the password (go on, or edit). Going on from an
// alert hands over; the spinner is stopped before any alert and runs again
// only for "go on without a password".
//
//   JVWifiStepChecks checks;
//   checks.ssid = name; checks.password = pw; checks.support5G = false;
//   checks.stopSpinner = ...; checks.startSpinner = ...;
//   checks.editPassword = ...; checks.handOver = ...;
//   checks.run();
//
// Thread rule: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/controls/UITextField.h"
#include "uikit/core/alert/JVAlertView.h"

class JVLocationAlertTools;

// Recorded once the 5 GHz alert shows.
inline constexpr const char* kFiveGHzAlertEvent = "ed91aca05b712658626d59e3dc67d94e";

struct JVWifiStepChecks {
    std::string ssid;
    std::string password;
    bool support5G { false };
    // The phone said the network is on 5 GHz, whatever its name.
    bool knownFiveGHz { false };
    std::function<void()> stopSpinner, startSpinner, editPassword, handOver;

    void run() const;
    // After "go on" at the 5 GHz alert: hand over, or ask about the empty password.
    void continueAfter5G() const;

    static bool looksFiveGHz(const std::string& ssid);
    static bool isDeviceHotspot(const std::string& ssid);
    // The phone's Wi-Fi settings (the system's settings page).
    static void openWifiSettings();

    // The checks of a step view with start/endActivityIndicating: its
    // spinner, its password field to edit, and what handing over does;
    // every hook holds the view weakly.
    template<class View>
    static JVWifiStepChecks forStep(const std::shared_ptr<View>& view, std::shared_ptr<UITextField> passwordField,
        std::function<void(View&)> handOverTo)
    {
        std::weak_ptr<View> weak = view;
        JVWifiStepChecks checks;
        checks.password = passwordField ? passwordField->text() : std::string();
        checks.stopSpinner = [weak] {
            if (auto self = weak.lock())
                self->endActivityIndicating();
        };
        checks.startSpinner = [weak] {
            if (auto self = weak.lock())
                self->startActivityIndicating();
        };
        std::weak_ptr<UITextField> field = passwordField;
        checks.editPassword = [field] {
            if (auto f = field.lock())
                f->becomeFirstResponder();
        };
        checks.handOver = [weak, handOverTo] {
            if (auto self = weak.lock(); self && handOverTo)
                handOverTo(*self);
        };
        return checks;
    }
};

// The not-on-Wi-Fi alert a Wi-Fi step keeps while it is shown: put up when
// the step is made or the app comes back off Wi-Fi ("go" opens the Wi-Fi
// settings), taken away once the phone is on Wi-Fi again. Without a
// network name (the system gives none without location), outside
// enterprise builds, a location alert takes its place: location services
// off ("got it"), or the app not allowed ("settings now" opens the app's
// location settings, "type it in" leaves the name field to the user).
class JVWifiStepNetworkAlert {
public:
    ~JVWifiStepNetworkAlert() { dismiss(); }
    // Off Wi-Fi: the alert (one at a time); on Wi-Fi: none. Then the
    // location check with the phone's current network name.
    void check();
    void checkLocation(const std::optional<std::string>& ssid);
    // A reachability change: back on Wi-Fi takes the alert away.
    void reachabilityChanged();
    // Checks now, on every reachability change and on the app's return, for
    // as long as `owner` lives and observes; the alert must be its member.
    void watch(const std::shared_ptr<NSObject>& owner);
    void dismiss();
    bool isShown() const { return m_alert && m_alert->isShowing(); }

private:
    JVAlertView::Ptr m_alert;
    JVAlertView::Ptr m_servicesOffAlert;
    std::shared_ptr<JVLocationAlertTools> m_locationTools;
    std::shared_ptr<Reachability> m_reachability;
};
