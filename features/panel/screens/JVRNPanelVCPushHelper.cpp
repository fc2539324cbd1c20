#include "features/panel/screens/JVRNPanelVCPushHelper.h"

#include <algorithm>

#include "features/panel/bundles/JVPanelDeviceFields.h"
#include "features/panel/screens/JVBasePanelViewController.h"
#include "features/panel/screens/JVPanelLogHelper.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

std::shared_ptr<JVRNPanelVCPushHelper> JVRNPanelVCPushHelper::instance()
{
    static auto& helper = *new auto([] {
        auto h = std::make_shared<JVRNPanelVCPushHelper>();
        h->observe();
        return h;
    }());
    return helper;
}

void JVRNPanelVCPushHelper::observe()
{
    std::weak_ptr<JVRNPanelVCPushHelper> weak = weak_from_this();
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kJVRCTContentDidAppearNotification,
        [weak](const NSNotification& n) {
            if (auto self = weak.lock())
                self->rnRootContentViewDidAppear(n.object);
        });
}

void JVRNPanelVCPushHelper::pushRNPanelVC(const std::shared_ptr<UIViewController>& screen, bool pushUntilLoaded,
    double waitAtLeastTime, double maxPushDelay, CompleteBlock completeBlock)
{
    maxPushDelay = std::max(waitAtLeastTime, maxPushDelay);
    if (maxPushDelay < 0)
        maxPushDelay = 0.3;
    waitAtLeastTime = std::min(waitAtLeastTime, maxPushDelay);
    if (waitAtLeastTime < 0)
        waitAtLeastTime = 0;
    instance()->pushRNPanelVC_instance(screen, pushUntilLoaded, waitAtLeastTime, maxPushDelay, std::move(completeBlock));
}

void JVRNPanelVCPushHelper::pushRNPanelVC_instance(const std::shared_ptr<UIViewController>& screen,
    bool pushUntilLoaded, double waitAtLeastTime, double maxPushDelay, CompleteBlock completeBlock)
{
    if (isBusy() || !screen)
        return;
    const std::uint64_t pushId = m_nextPushId++;
    m_pushId = pushId;
    m_currentVC = screen;
    m_completeBlock = std::move(completeBlock);
    std::weak_ptr<JVRNPanelVCPushHelper> weak = weak_from_this();
    if (!pushUntilLoaded) {
        DispatchQueue::main()->async([weak, pushId] {
            if (auto self = weak.lock(); self && self->m_pushId == pushId)
                self->pushVcWithLoading(true);
        });
        return;
    }
    // Loading the view starts the screen's bundle.
    screen->loadViewIfNeeded();
    DispatchQueue::main()->after(maxPushDelay, [weak, pushId] {
        if (auto self = weak.lock(); self && self->m_pushId == pushId)
            self->pushVcWithLoading(true);
    });
    if (waitAtLeastTime > 0 && waitAtLeastTime <= maxPushDelay) {
        DispatchQueue::main()->after(waitAtLeastTime, [weak, pushId] {
            if (auto self = weak.lock(); self && self->m_pushId == pushId)
                self->pushStateChanged(kStateMinimumWaited);
        });
    } else {
        m_currentState |= kStateMinimumWaited;
    }
}

void JVRNPanelVCPushHelper::rnRootContentViewDidAppear(const std::shared_ptr<NSObject>& rootView)
{
    auto screen = std::dynamic_pointer_cast<JVPanelLoadingScreen>(m_currentVC);
    if (!screen || !rootView || screen->panelRootView() != rootView)
        return;
    pushStateChanged(kStateContentShown);
}

void JVRNPanelVCPushHelper::pushStateChanged(std::int64_t bit)
{
    if ((bit | m_currentState) == (kStateContentShown | kStateMinimumWaited))
        pushVcWithLoading(false);
    else
        m_currentState |= bit;
}

void JVRNPanelVCPushHelper::pushVcWithLoading(bool showLoading)
{
    auto screen = m_currentVC;
    if (!screen)
        return;
    auto block = std::move(m_completeBlock);
    m_currentVC.reset();
    m_currentState = 0;
    m_completeBlock = nullptr;
    m_pushId = 0;
    if (auto loading = std::dynamic_pointer_cast<JVPanelLoadingScreen>(screen))
        loading->setShowLoading(showLoading);
    if (m_pusher) {
        m_pusher(screen);
    } else if (auto top = JV_TopViewController()) {
        auto nav = top->navigationController();
        if (!nav)
            nav = std::dynamic_pointer_cast<UINavigationController>(top);
        if (nav)
            nav->pushViewController(screen, true);
    }
    if (block)
        block();
    Value attributes = Value::dict({ { "uiId", "" }, { "uiVersion", "" }, { "uiPhase", "" }, { "pId", "" } });
    if (auto panel = std::dynamic_pointer_cast<JVBasePanelViewController>(screen); panel && panel->device()) {
        const auto& device = *panel->device();
        attributes = Value::dict({ { "uiId", JVPanelDeviceFields::uiId(device) },
            { "uiVersion", JVPanelDeviceFields::uiVersion(device) }, { "uiPhase", JVPanelDeviceFields::uiPhase(device) },
            { "pId", device.productId() } });
    }
    JVPanelLogHelper::panel_send(JV_EVENT_PANEL_CLICKED, attributes, false);
}
