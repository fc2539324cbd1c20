/*
 * Opens voice control as a modal screen over whatever is on top, and names the route and the two
 * services the module answers for. A matching route and a direct call through JVSpeechProtocol
 * both end in showSpeechController. That method goes through its conditions in order (microphone,
 * sign-in, a top screen, no voice screen already up) and returns early at the first one that
 * fails, so nothing is built until they all hold.
 */
#include "features/settings/voice/JVSmartSpeechModuleImpl.h"

#include "features/settings/voice/JVSpeechViewController.h"
#include "features/settings/voice/JVSpeechVoiceEngine.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVUsageEvent.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/audio/JVAudioSource.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVSmartSpeechModuleImpl);

std::optional<std::vector<std::string>> JVSmartSpeechModuleImpl::registModuleRoutes()
{
    return std::vector<std::string> { JV_URL_SMARTHOUSE_JV_FAMILY_SPEECH };
}

std::optional<std::vector<JVModuleServiceInfo>> JVSmartSpeechModuleImpl::registModuleServices()
{
    return std::vector<JVModuleServiceInfo> { JVModuleServiceInfo::of<JVSpeechProtocol, JVSmartSpeechModuleImpl>(),
        JVModuleServiceInfo::of<JVVoiceProtocol, JVSpeechVoiceEngine>() };
}

std::optional<bool> JVSmartSpeechModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value&)
{
    if (host == JV_URL_SMARTHOUSE_JV_FAMILY_SPEECH)
        showSpeechController();
    return false;
}

void JVSmartSpeechModuleImpl::showSpeechController()
{
    // Just the Denied state stops here. With any other state the screen still opens, and its own
    // askMicrophone puts the question to the user.
    if (JVMicrophonePermission::state() == JVMicrophonePermission::State::Denied) {
        JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
            jv_localized("voice_nopermissions_title"), jv_localized("voice_nopermissions_content"), nullptr,
            JVAlertViewStyle::Alert, {}, jv_localized("cancel_tip"), [](const JVAlertView::Ptr&, long) {
                if (auto app = UIApplication::sharedApplication())
                    app->openURL("app-settings:");
            });
        return;
    }
    auto user = JarvoSmartUser::sharedInstance();
    if (!user || !user->isLogin())
        return;
    auto top = JV_TopViewController();
    if (!top)
        return;
    // The screen is presented inside a navigation controller, so a plain cast would miss it there;
    // the root of the stack is looked at too. Without this test a second route call would stack
    // another voice screen on the first.
    auto isSpeech = [](const std::shared_ptr<UIViewController>& controller) {
        if (!controller)
            return false;
        if (std::dynamic_pointer_cast<JVSpeechViewController>(controller))
            return true;
        auto nav = std::dynamic_pointer_cast<UINavigationController>(controller);
        return nav && !nav->viewControllers().empty()
            && std::dynamic_pointer_cast<JVSpeechViewController>(nav->viewControllers().front()) != nullptr;
    };
    if (isSpeech(top) || isSpeech(top->presentedViewController()) || isSpeech(top->presentingViewController())
        || (top->navigationController() && isSpeech(top->navigationController())))
        return;
    auto screen = std::make_shared<JVSpeechViewController>();
    auto nav = JVNavigationController::initWithRootViewController(screen);
    // Over the current context the presenter's view stays visible behind the screen's clear
    // background and blur.
    nav->setModalPresentationStyle(UIModalPresentationStyle::OverCurrentContext);
    // Without a tab bar (a screen presented alone) the top screen presents.
    std::shared_ptr<UIViewController> presenter = top->tabBarController();
    if (!presenter)
        presenter = top;
    std::weak_ptr<JVSpeechViewController> weak = screen;
    // Presented without animation because the view starts at alpha 0 and showAnimation does the
    // fade.
    presenter->presentViewController(nav, false, [weak] {
        if (auto shown = weak.lock())
            shown->showAnimation();
    });
    jv_usageEvent(JV_EVENT_SPEECH_SHOWN);
}
