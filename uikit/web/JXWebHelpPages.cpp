/*
 * Shows help pages on top of whatever screen is in front; install() must run first for requests
 * made through JXProgressUtils to arrive here.
 */
#include "uikit/web/JXWebHelpPages.h"

#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/web/JXWebViewController.h"

void JXWebHelpPages::install() { JXProgressUtils::setHelpPagePresenter(&JXWebHelpPages::showBundlePage); }

void JXWebHelpPages::showBundlePage(const std::optional<std::string>& path)
{
    if (!path)
        return;
    auto page = JXWebViewController::initWithUrlString(*path);
    auto top = JV_TopViewController();
    if (!top)
        return;
    if (auto nav = top->navigationController()) {
        nav->pushViewController(page, true);
        return;
    }
    // Without a navigation stack to push on, the page becomes the root of a new one, presented
    // modally.
    top->presentViewController(UINavigationController::initWithRootViewController(page), true, nullptr);
}
