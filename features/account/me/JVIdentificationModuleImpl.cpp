#include "features/account/me/JVIdentificationModuleImpl.h"

#include "features/account/me/JVGestureLockGate.h"
#include "features/account/me/JVGesturePasswdService.h"
#include "features/account/me/JVGesturePasswordViewController.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleApplicationBlueprint.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVIdentificationModuleImpl);
JV_REGISTER_CLASS(JVIdentificationProtocolImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVIdentificationModuleImpl::registModuleServices()
{
    return std::vector { JVModuleServiceInfo::of<JVIdentificationProtocol, JVIdentificationProtocolImpl>() };
}

JVIdentificationProtocolImpl::JVIdentificationProtocolImpl() = default;

void JVIdentificationProtocolImpl::installPresenter()
{
    std::weak_ptr<JVIdentificationProtocolImpl> weak = weakFromThis<JVIdentificationProtocolImpl>();
    JVGestureLockGate::sharedInstance()->setPresenter(
        [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_isRoot = false;
            self->m_lockController
                = std::make_shared<JVGesturePasswordViewController>(JVGesturePasswordViewController::Mode::Unlock);
            self->m_lockController->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
            if (auto top = JV_TopViewController())
                top->presentViewController(self->m_lockController, false);
        },
        [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            auto controller = std::exchange(self->m_lockController, nullptr);
            if (self->m_isRoot) {
                self->m_isRoot = false;
                if (auto app = JVModule::applicationService())
                    app->reloadRootViewController();
            } else if (controller) {
                controller->dismissViewControllerAnimated(false);
            }
        });
}

bool JVIdentificationProtocolImpl::enableGesture()
{
    installPresenter();
    return JVGestureLockGate::sharedInstance()->enableGesture();
}

std::shared_ptr<UIViewController> JVIdentificationProtocolImpl::gestureViewController()
{
    if (!m_lockController) {
        m_lockController = std::make_shared<JVGesturePasswordViewController>(JVGesturePasswordViewController::Mode::Unlock);
        m_isRoot = true;
    }
    return m_lockController;
}

bool JVIdentificationProtocolImpl::isScreenUnlock()
{
    return JVGestureLockGate::sharedInstance()->isScreenUnlock();
}

void JVIdentificationProtocolImpl::unlockTask(std::function<void()> task)
{
    JVGestureLockGate::sharedInstance()->unlockTask(std::move(task));
}

void JVIdentificationProtocolImpl::gotoGesturePasswordVCWithType(std::uint64_t type)
{
    using Mode = JVGesturePasswordViewController::Mode;
    if (type > static_cast<std::uint64_t>(Mode::TurnOff))
        return;
    JVGesturePasswordViewController::pushWithType(static_cast<Mode>(type));
}

void JVIdentificationProtocolImpl::gesturePasswordWindowStart()
{
    installPresenter();
    JVGestureLockGate::sharedInstance()->start();
}

bool JVIdentificationProtocolImpl::hasGesturePasswd() { return JVGesturePasswdService::hasGesturePasswd(); }

bool JVIdentificationProtocolImpl::enableGesturePasswd() { return JVGesturePasswdService::enableGesturePasswd(); }

void JVIdentificationProtocolImpl::gesturePasswdIsEnable(bool enable)
{
    JVGesturePasswdService::gesturePasswdIsEnable(enable);
}
