#include "features/camera/script/panel/JVRCTCameraToastView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVProgressHUD.h"

std::shared_ptr<UIWindow> JVRCTCameraToastView::getKeyWindow()
{
    return JVProgressHUD::getKeyWindow();
}

void JVRCTCameraToastView::showWithText_inView(const std::string& text, const std::shared_ptr<UIView>& view)
{
    std::shared_ptr<UIView> target = view ? view : std::shared_ptr<UIView>(getKeyWindow());
    if (!target)
        return;
    JVProgressHUD::hideAllHUDFor(target);
    auto hud = JVProgressHUD::initWithType(JVProgressHUDTypeSimpleMessage, target);
    hud->setUserMessage(text);
    hud->showInView(target);
    // Above everything else on the view.
    target->bringSubviewToFront(hud.get());
    DispatchQueue::main()->after(kShowSeconds, [hud] { hud->hide(); });
}
