#pragma once
// JVRCTNavManager: opens another panel UI of the panel's own device
// ("pushWithUIID") and carries messages between live panels: a panel
// registers one broadcast id, and "broadcastMessage" reaches every panel
// registered under that id (its sender too) as "receiveBroadcast" on the
// module's own channel. Messages travel as the app-wide notification
// "kJVPanelNavBroadcastNotificationKey" {"broadcastId", "payload"}.
//
// Thread rule: methods on the module's own serial queue; panels open on the
// main queue; broadcasts are delivered on the posting thread.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "features/panel/bridges/JVRCTBridgeModule.h"

inline constexpr const char* kJVPanelNavBroadcastNotificationKey = "kJVPanelNavBroadcastNotificationKey";

class JVRCTNavManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTNavManager, JVRCTBridgeModule)
public:
    JVRCTNavManager();
    ~JVRCTNavManager() override;
    std::shared_ptr<DispatchQueue> methodQueue() const override { return ownQueue(); }
    std::vector<std::string> supportedEvents() const override { return { "receiveBroadcast" }; }

    std::optional<std::string> broadcastId() const;

private:
    void pushWithUIID(const std::string& uiId, const Value& initialProps);
    void receiveBroadcastMessage(const Value& userInfo);

    mutable std::mutex m_lock;
    std::optional<std::string> m_broadcastId;
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};
