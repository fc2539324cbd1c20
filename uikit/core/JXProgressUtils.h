#pragma once
// The short way screens show loading, success, warning and error feedback.
//
//   auto hud = JXProgressUtils::showMessag(jv_localized("loading"), view());
//   request(..., [weak](...) {
//       if (auto self = weak.lock()) JXProgressUtils::hideHUDForView(self->view(), true);
//   }, [](const NSError& e) { JXProgressUtils::showError(e); });
//
// Errors are JVAlertViews the user closes; loading, success and warning
// are HUDs that go by themselves; an icon toast is a picture with a text.
// A null view means the key window (getKeyWindow: the key window when it
// is a plain window, else the application's first window, so alert
// windows never receive HUDs).
//
// The newest error alert is remembered: while it is up, an error with its
// text is not shown again (an older alert under it does not count). An
// error with code 1500 shows the network alert, whose Help button opens
// the bundle's check_network page (or what the diagnostics screens put
// in its place).
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVAlertView;
class JVProgressHUD;
class UIView;
class UIViewController;
class UIWindow;

// The error code of a request that failed for want of a network.
inline constexpr long kJXProgressNetworkErrorCode = 1500;

class JXProgressUtils {
public:
    // A text as an alert with that title and one confirm button; an error
    // with code 1500 as the network alert; any other error as an alert of
    // its description. A Value shows only when it is a string.
    static void showError(const std::string& title);
    static void showError(const NSError& error);
    static void showError(const Value& textOrNothing);
    static void showError(const char* title) { showError(std::string(title ? title : "")); }
    static void showErrorWithAlertVC(const std::string& title) { showError(title); }
    static void showErrorWithAlertVC(const NSError& error) { showError(error); }
    // The network alert: the description, then "jv_alert_confirm" and "Help".
    static void showNetworkError(const NSError& error);
    static bool _errorAlertIsShowing(const std::string& text);

    // A warning HUD for 2 s, then the block.
    static void showWarning(const std::string& message, const std::shared_ptr<UIView>& view, std::function<void()> block);
    static std::shared_ptr<JVProgressHUD> showSuccess_toView(const std::string& message, const std::shared_ptr<UIView>& view);
    static std::shared_ptr<JVProgressHUD> showSuccess_toView_block(const std::string& message,
        const std::shared_ptr<UIView>& view, std::function<void()> block);
    // Hides the view's HUDs, then shows a loading HUD with the message.
    static std::shared_ptr<JVProgressHUD> showMessag(const std::string& message, const std::shared_ptr<UIView>& view);
    static std::shared_ptr<JVProgressHUD> showMessagBelowTopbarView(const std::string& message,
        const std::shared_ptr<UIView>& view)
    {
        return showMessag(message, view);
    }
    // Hides every HUD and icon toast of the view at once (never animated).
    static void hideHUDForView(const std::shared_ptr<UIView>& view, bool animated);
    // An icon toast: the bundle image `icon` over the text, hidden after
    // `delay` seconds, then the block. A text wider than 250 points goes to
    // the smaller detail label.
    static void show(const std::string& text, const std::string& icon, const std::shared_ptr<UIView>& view, float delay,
        std::function<void()> block);
    static std::shared_ptr<UIWindow> getKeyWindow();

    // The newest error alert (it may have closed long ago).
    static std::shared_ptr<JVAlertView> lastErrorAlert();
    // Its title while it shows; empty otherwise.
    static std::string shownErrorText();

    // The diagnostics screens put their own network alert in place of this
    // one (it must record itself with recordErrorAlert); null restores it.
    using NetworkErrorPresenter = std::function<void(const NSError& error)>;
    static void setNetworkErrorPresenter(NetworkErrorPresenter presenter);
    static void recordErrorAlert(std::shared_ptr<JVAlertView> alert);
    // Opens the network help page (a bundle file path) over the top screen;
    // the web kit installs it. Without one Help only closes the alert.
    using HelpPagePresenter = std::function<void(const std::optional<std::string>& path)>;
    static void setHelpPagePresenter(HelpPagePresenter presenter);
    // "AppH5/check_network_cn", "_jp" or "_en" of JXViews.bundle by the language.
    static std::optional<std::string> networkHelpPagePath();
};
