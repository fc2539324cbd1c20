#include "features/account/me/JVIdentificationModuleImpl.h"

#include "features/account/me/JVGestureLockGate.h"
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

JVIdentificationProtocolImpl::JVIdentificationProtocolImpl()
{
    auto gate = JVGestureLockGate::sharedInstance();
    gate->setPresenter(
        [this] {
            m_isRoot = false;
            m_lockController = std::make_shared<JVGesturePasswordViewController>(JVGesturePasswordViewController::Mode::Unlock);
            m_lockController->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
            if (auto top = JV_TopViewController())
                top->presentViewController(m_lockController, false);
        },
        [this] {
            auto controller = std::exchange(m_lockController, nullptr);
            if (m_isRoot) {
                m_isRoot = false;
                if (auto app = JVModule::applicationService())
                    app->reloadRootViewController();
            } else if (controller) {
                controller->dismissViewControllerAnimated(false);
            }
        });
}

bool JVIdentificationProtocolImpl::enableGesture()
{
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
