/*
 * Opens panels and relays broadcasts on behalf of one panel's script. A push hops to the main
 * queue, works on a copy of the panel's device and hands that copy to JVRCTBridgeKit. A broadcast
 * is posted app-wide, and each live module compares its id with the one it registered. m_lock
 * guards that id, since it is written on the module's queue and read on whichever thread posts.
 */
#include "features/panel/bridges/JVRCTNavManager.h"

#include "features/panel/bridges/JVRCTBridgeKit.h"
#include "features/panel/script/JVRCTPanelDeviceKit.h"
#include "platform/foundation/NSNotificationCenter.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTNavManager)

JVRCTNavManager::JVRCTNavManager()
    : JVRCTBridgeModule({ "pushWithUIID", "broadcastReceiverRegister", "broadcastMessage" })
{
    implement("pushWithUIID", [this](const ScriptCall& call) {
        if (!call[0].isString() || call[0].stringValue().empty())
            return;
        std::string uiId = call[0].stringValue();
        Value props = call[1];
        // A push still waiting on the main queue does not keep the module alive; if the module is
        // gone by then, no panel opens.
        std::weak_ptr<JVRCTNavManager> weak = std::dynamic_pointer_cast<JVRCTNavManager>(shared_from_this());
        DispatchQueue::main()->async([weak, uiId, props] {
            if (auto self = weak.lock())
                self->pushWithUIID(uiId, props);
        });
    });
    implement("broadcastReceiverRegister", [this](const ScriptCall& call) {
        std::lock_guard guard(m_lock);
        // A new registration replaces the previous id. A first argument that is not a string
        // clears it, and the module then matches no broadcast.
        m_broadcastId = call[0].isString() ? std::optional(call[0].stringValue()) : std::nullopt;
    });
    implement("broadcastMessage", [](const ScriptCall& call) {
        if (!call[0].isString())
            return;
        Value payload = call[1].isDictionary() ? call[1] : Value::dict();
        NSNotificationCenter::defaultCenter().post(kJVPanelNavBroadcastNotificationKey, nullptr,
            Value::dict({ { "broadcastId", call[0].stringValue() }, { "payload", payload } }));
    });
    // The observer captures a bare this, so the destructor has to remove it through the same
    // m_observerOwner token.
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kJVPanelNavBroadcastNotificationKey,
        [this](const NSNotification& n) { receiveBroadcastMessage(n.userInfo); });
}

JVRCTNavManager::~JVRCTNavManager()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

std::optional<std::string> JVRCTNavManager::broadcastId() const
{
    std::lock_guard guard(m_lock);
    return m_broadcastId;
}

void JVRCTNavManager::receiveBroadcastMessage(const Value& userInfo)
{
    std::string id = userInfo["broadcastId"].stringValue();
    Value payload = userInfo["payload"].isDictionary() ? userInfo["payload"] : Value::dict();
    // broadcastId() returns a copy and releases m_lock before the event is sent. A module
    // registered as "a" skips a message for "b", and one with no id skips them all.
    auto mine = broadcastId();
    if (mine && *mine == id)
        sendEvent_("receiveBroadcast", payload);
}

void JVRCTNavManager::pushWithUIID(const std::string& uiId, const Value& initialProps)
{
    auto context = panelContext();
    auto kit = JVRCTPanelDeviceKit::shared();
    auto device = context && kit ? kit->deviceWithId(context->devId()) : nullptr;
    if (!device)
        return;
    auto latest = JVRCTBridgeKit::shared()->latestPanelVersion(uiId);
    // The new UI id and version go on a copy, so opening the other panel does not change the UI id
    // of the device this panel runs on. When no latest version is known, the copy carries an empty
    // one.
    auto copy = device->copy();
    copy->setUiId(uiId);
    copy->setUiVersion(latest.value_or(""));
    JVRCTBridgeKit::shared()->openPanel(copy, initialProps.isDictionary() ? initialProps : Value::dict());
    if (latest && !latest->empty()) {
        device->setUiVersion("");
        JVRCTBridgeKit::shared()->preparePanel(device);
    }
}
