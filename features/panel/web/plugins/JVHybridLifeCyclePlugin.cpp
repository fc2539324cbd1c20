/*
 * Tells a page when its container appears and when it is about to disappear. The page registers
 * one completion per event, a later registration replaces the earlier one, and both stay in place
 * to be called repeatedly. Setting the container subscribes to its notifications, whose handlers
 * hold the plugin weakly.
 */
#include "features/panel/web/plugins/JVHybridLifeCyclePlugin.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridLifeCyclePlugin);

JVHybridLifeCyclePlugin::JVHybridLifeCyclePlugin()
{
    async("onShow", [this](const Value&, JVHybridCompletion done) {
        m_onShow = std::move(done);
        auto container = hybridContainerVC();
        // A page may register when its container is already appearing, so the event is queued
        // here. Queuing lets the registering call return before its completion is first used.
        if (container && container->isViewAppearing())
            DispatchQueue::main()->async([weak = weakFromThis<JVHybridLifeCyclePlugin>()] {
                if (auto self = weak.lock())
                    self->triggerOnShowCallbacks();
            });
    });
    async("onHide", [this](const Value&, JVHybridCompletion done) { m_onHide = std::move(done); });
}

JVHybridLifeCyclePlugin::~JVHybridLifeCyclePlugin()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observer.get());
}

void JVHybridLifeCyclePlugin::setHybridContainerVC(const std::shared_ptr<JVHybridContainerVC>& container)
{
    JVHybridPlugin::setHybridContainerVC(container);
    auto& center = NSNotificationCenter::defaultCenter();
    // Earlier subscriptions go first, so setting a container again does not report events twice,
    // and a null container leaves nothing observed. The shared integer serves only as the
    // observer's identity.
    center.removeObserver(m_observer.get());
    if (!container)
        return;
    auto weak = weakFromThis<JVHybridLifeCyclePlugin>();
    center.addObserver(m_observer, JVHybridContainerDidAppearNotification,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->triggerOnShowCallbacks();
        },
        container);
    center.addObserver(m_observer, JVHybridContainerWillDisappearNotification,
        [weak](const NSNotification&) {
            auto self = weak.lock();
            if (self && self->m_onHide)
                self->m_onHide(JVP_RetVoid(), false);
        },
        container);
}

void JVHybridLifeCyclePlugin::triggerOnShowCallbacks()
{
    // An appearance before the page has registered leaves m_hasEverShown alone, so the first event
    // actually delivered still carries initial = true.
    if (!m_onShow)
        return;
    m_onShow(JVP_RetData(Value::dict({ { "initial", !m_hasEverShown } })), false);
    m_hasEverShown = true;
}
