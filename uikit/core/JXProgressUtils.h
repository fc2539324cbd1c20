#pragma once
// The short way screens show loading, success and error feedback.
//
//   auto hud = JXProgressUtils::showMessag(jv_localized("loading"), view());
//   request(..., [weak](...) {
//       if (auto self = weak.lock()) JXProgressUtils::hideHUDForView(self->view(), true);
//   }, [](const NSError& e) { JXProgressUtils::showError(e); });
//
// A null view means the key window (JVProgressHUD::getKeyWindow). Errors
// are shown as alerts over the top-most screen (JV_TopViewController);
// while an alert with the same text is up, a second one is not shown.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"

class JVProgressHUD;
class UIView;

// The error code of a request that failed for want of a network.
inline constexpr long kJXProgressNetworkErrorCode = 1500;

class JXProgressUtils {
public:
    // Hides the view's HUDs, then shows a loading HUD with the message
    // (empty for none).
    static std::shared_ptr<JVProgressHUD> showMessag(const std::string& message, const std::shared_ptr<UIView>& view);
    // Hides every HUD of the view.
    static void hideHUDForView(const std::shared_ptr<UIView>& view, bool animated);

    // A text as an alert with that title and one confirm button; an error
    // with code 1500 as the network-error alert; any other error as an alert
    // of its message.
    static void showError(const std::string& title);
    static void showError(const NSError& error);
    static void showErrorWithAlertVC(const std::string& title) { showError(title); }
    static void showErrorWithAlertVC(const NSError& error) { showError(error); }

    // A success HUD; the block runs once the HUD has finished.
    static std::shared_ptr<JVProgressHUD> showSuccess_toView(const std::string& message, const std::shared_ptr<UIView>& view);
    static std::shared_ptr<JVProgressHUD> showSuccess_toView_block(const std::string& message,
        const std::shared_ptr<UIView>& view, std::function<void()> block);

    // The diagnostics screens put their own network-error alert (with its
    // Help button) in place of the plain one; null restores the plain one.
    using NetworkErrorPresenter = std::function<void(const NSError& error)>;
    static void setNetworkErrorPresenter(NetworkErrorPresenter presenter);

    // The text of the error alert showing now; empty when none.
    static std::string shownErrorText();
};
