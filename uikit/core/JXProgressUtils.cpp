#include "uikit/core/JXProgressUtils.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// The error alert on screen now, to keep a second one with the same text
// from stacking on it.
struct ShownAlert {
    std::weak_ptr<UIAlertController> alert;
    std::string text;
};

ShownAlert& shownAlert()
{
    static ShownAlert shown;
    return shown;
}

bool isUp(const ShownAlert& shown)
{
    auto alert = shown.alert.lock();
    return alert && alert->presentingViewController() != nullptr;
}

void presentAlert(const std::string& title)
{
    auto& shown = shownAlert();
    if (isUp(shown) && shown.text == title)
        return;
    auto top = JV_TopViewController();
    if (!top)
        return;
    auto alert = UIAlertController::alertControllerWithTitle(title, std::nullopt, UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle(jv_localized("jv_alert_confirm"), UIAlertActionStyle::Default, nullptr));
    top->presentViewController(alert, true);
    if (alert->presentingViewController()) {
        shown.alert = alert;
        shown.text = title;
    }
}

JXProgressUtils::NetworkErrorPresenter& networkErrorPresenter()
{
    static JXProgressUtils::NetworkErrorPresenter presenter;
    return presenter;
}

std::shared_ptr<UIView> targetView(const std::shared_ptr<UIView>& view)
{
    return view ? view : std::shared_ptr<UIView>(JVProgressHUD::getKeyWindow());
}

} // namespace

std::shared_ptr<JVProgressHUD> JXProgressUtils::showMessag(const std::string& message, const std::shared_ptr<UIView>& view)
{
    auto target = targetView(view);
    JVProgressHUD::hideAllHUDFor(target);
    return JVProgressHUD::showDefaultLoadingMessage(message, target);
}

void JXProgressUtils::hideHUDForView(const std::shared_ptr<UIView>& view, bool animated)
{
    auto target = targetView(view);
    if (animated) {
        JVProgressHUD::hideAllHUDFor(target);
        return;
    }
    for (auto& hud : JVProgressHUD::allHUDForView(target))
        hud->removeFromSuperview();
}

void JXProgressUtils::showError(const std::string& title)
{
    if (title.empty())
        return;
    presentAlert(title);
}

void JXProgressUtils::showError(const NSError& error)
{
    if (error.code() == kJXProgressNetworkErrorCode && networkErrorPresenter()) {
        networkErrorPresenter()(error);
        return;
    }
    // The plain network-error alert reads like any other: the error's text.
    presentAlert(error.localizedDescription());
}

void JXProgressUtils::setNetworkErrorPresenter(NetworkErrorPresenter presenter)
{
    networkErrorPresenter() = std::move(presenter);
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

std::string JXProgressUtils::shownErrorText()
{
    const auto& shown = shownAlert();
    return isUp(shown) ? shown.text : std::string();
}
