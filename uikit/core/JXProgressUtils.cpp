/*
 * Routes feedback to alerts, HUDs or icon toasts, and keeps the newest error alert and two
 * replaceable presenters for the whole process. An error passes the duplicate check and then
 * becomes a plain alert or the network alert; alerts made here are recorded before they are shown,
 * so the next error can be compared with them. HUDs and icon toasts share one clean-up, which runs
 * before a new loading HUD or icon toast appears.
 */
#include "uikit/core/JXProgressUtils.h"

#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXIconToastView.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// The newest error alert; never cleared, asked whether it still shows.
std::shared_ptr<JVAlertView>& lastAlert()
{
    // Allocated once and not freed, so no destructor releases the alert at process exit, when
    // things it relies on may already be gone.
    static std::shared_ptr<JVAlertView>& alert = *new std::shared_ptr<JVAlertView>();
    return alert;
}

JXProgressUtils::NetworkErrorPresenter& networkErrorPresenter()
{
    // Starts empty, and an empty function tests false, which is how showNetworkError knows to
    // build its own alert.
    static JXProgressUtils::NetworkErrorPresenter presenter;
    return presenter;
}

JXProgressUtils::HelpPagePresenter& helpPagePresenter()
{
    static JXProgressUtils::HelpPagePresenter presenter;
    return presenter;
}

std::shared_ptr<UIView> targetView(const std::shared_ptr<UIView>& view)
{
    // The result is still null when no window is found, so hideHUDForView tests it before use.
    return view ? view : std::shared_ptr<UIView>(JXProgressUtils::getKeyWindow());
}

} // namespace

bool JXProgressUtils::_errorAlertIsShowing(const std::string& text)
{
    auto& alert = lastAlert();
    // The title is compared because both the plain and the network alert carry the error's text
    // there.
    return alert && alert->isShowing() && alert->title() == text;
}

void JXProgressUtils::showError(const std::string& title)
{
    if (title.empty() || _errorAlertIsShowing(title))
        return;
    auto alert = JVAlertView::initWithTitle(title, {}, JVAlertViewStyle::Alert, {}, jv_localized("jv_alert_confirm"), nullptr);
    lastAlert() = alert;
    alert->show();
}

void JXProgressUtils::showError(const NSError& error)
{
    // Checked here as well as in the text overload, because the network branch does not pass
    // through that one.
    if (_errorAlertIsShowing(error.localizedDescription()))
        return;
    if (error.code() == kJXProgressNetworkErrorCode) {
        showNetworkError(error);
        return;
    }
    showError(error.localizedDescription());
}

void JXProgressUtils::showError(const Value& textOrNothing)
{
    if (textOrNothing.isString())
        showError(textOrNothing.stringValue());
}

void JXProgressUtils::showNetworkError(const NSError& error)
{
    if (auto& presenter = networkErrorPresenter()) {
        presenter(error);
        return;
    }
    auto alert = JVAlertView::initWithTitle(error.localizedDescription(), {}, JVAlertViewStyle::Alert,
        { jv_localized("jv_alert_confirm"), jv_localized("Help") }, {}, [](const std::shared_ptr<JVAlertView>&, long index) {
            // The handler counts in the order of the titles above: 0 is the confirm button, which
            // needs no more work, and 1 is Help.
            if (index != 1)
                return;
            // Looked up at the tap, not when the alert is made, so a presenter installed while the
            // alert is up is used.
            if (auto& help = helpPagePresenter())
                help(networkHelpPagePath());
        });
    lastAlert() = alert;
    alert->show();
}

std::optional<std::string> JXProgressUtils::networkHelpPagePath()
{
    // Stays "en" for other languages and also when no system language is known, since an empty
    // optional does not equal "ja". Japanese gives check_network_jp.html in AppH5.
    std::string suffix = "en";
    if (JV_IsChineseLanguage())
        suffix = "cn";
    else if (JV_SystemLanguage() == std::optional<std::string>("ja"))
        suffix = "jp";
    auto bundlePath = NSBundle::mainBundle()->pathForResource("JXViews", "bundle");
    if (!bundlePath)
        return std::nullopt;
    return NSBundle::bundleWithPath(*bundlePath)->pathForResource("check_network_" + suffix, "html", "AppH5");
}

void JXProgressUtils::showWarning(const std::string& message, const std::shared_ptr<UIView>& view,
    std::function<void()> block)
{
    JVProgressHUD::showWarningMessage(message, view, std::move(block));
}

std::shared_ptr<JVProgressHUD> JXProgressUtils::showSuccess_toView(const std::string& message, const std::shared_ptr<UIView>& view)
{
    return JVProgressHUD::showSuccessMessage(message, view, nullptr);
}

std::shared_ptr<JVProgressHUD> JXProgressUtils::showSuccess_toView_block(const std::string& message,
    const std::shared_ptr<UIView>& view, std::function<void()> block)
{
    return JVProgressHUD::showSuccessMessage(message, view, std::move(block));
}

std::shared_ptr<JVProgressHUD> JXProgressUtils::showMessag(const std::string& message, const std::shared_ptr<UIView>& view)
{
    // The view is passed as it came, since the clean-up resolves null to the key window in the
    // same way as targetView below.
    hideHUDForView(view, false);
    return JVProgressHUD::showDefaultLoadingMessage(message, targetView(view));
}

void JXProgressUtils::hideHUDForView(const std::shared_ptr<UIView>& view, bool animated)
{
    (void)animated;
    auto target = targetView(view);
    if (!target)
        return;
    for (auto& hud : JVProgressHUD::allHUDForView(target))
        hud->removeFromSuperview();
    // toastsForView builds its own list, so removing toasts from the view does not disturb this
    // loop. Their blocks run here, before this call returns; a toast that is already fading is
    // left to finish.
    for (auto& toast : JXIconToastView::toastsForView(*target))
        toast->hide(false);
}

void JXProgressUtils::show(const std::string& text, const std::string& icon, const std::shared_ptr<UIView>& view,
    float delay, std::function<void()> block)
{
    // Null makes the clean-up cover the key window, also when the new toast goes to another view.
    // Blocks of toasts removed here run before the new one appears.
    hideHUDForView(nullptr, false);
    JXIconToastView::showOnView(targetView(view), text, UIImage::imageNamed(icon), delay, std::move(block));
}

std::shared_ptr<UIWindow> JXProgressUtils::getKeyWindow() { return JVProgressHUD::getKeyWindow(); }

std::shared_ptr<JVAlertView> JXProgressUtils::lastErrorAlert() { return lastAlert(); }

std::string JXProgressUtils::shownErrorText()
{
    auto& alert = lastAlert();
    return alert && alert->isShowing() ? alert->title() : std::string();
}

void JXProgressUtils::setNetworkErrorPresenter(NetworkErrorPresenter presenter)
{
    networkErrorPresenter() = std::move(presenter);
}

// Puts an alert built elsewhere where _errorAlertIsShowing looks. Without this call a repeat of
// the same error would reach the presenter again while that alert is up.
void JXProgressUtils::recordErrorAlert(std::shared_ptr<JVAlertView> alert) { lastAlert() = std::move(alert); }

void JXProgressUtils::setHelpPagePresenter(HelpPagePresenter presenter) { helpPagePresenter() = std::move(presenter); }
