#pragma once
// JarvoSmartHomeManager: the user's list of homes. It fetches the list from
// the cloud into the home cache and its list archive, creates homes,
// stores a new order, answers an invitation, and tells its delegate when a
// home is added or removed and when the MQTT channel has connected.
//
//   auto manager = std::make_shared<JarvoSmartHomeManager>();
//   manager->setDelegate(self);
//   manager->getHomeListWithSuccess([](const auto& homes) { ... }, [](const NSError& e) { ... });
//
// Every operation ends in exactly one block, on the main queue.
//
// Thread-safety: use on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannelDelegate.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"

class JarvoSmartHomeManager;
class JarvoSmartRequest;

class JarvoSmartHomeManagerDelegate {
public:
    virtual ~JarvoSmartHomeManagerDelegate() = default;
    virtual void homeManager_didAddHome(JarvoSmartHomeManager&, const std::shared_ptr<JarvoSmartHomeModel>&) { }
    virtual void homeManager_didRemoveHome(JarvoSmartHomeManager&, std::int64_t /*homeId*/) { }
    virtual void serviceConnectedSuccess() { }
};

class JarvoSmartHomeManager : public JarvoSmartMQTTChannelDelegate,
                              public std::enable_shared_from_this<JarvoSmartHomeManager> {
public:
    using HomesSuccess = std::function<void(const std::vector<std::shared_ptr<JarvoSmartHomeModel>>& homes)>;
    using IdSuccess = std::function<void(std::int64_t homeId)>;
    using SuccessBlock = std::function<void()>;
    using BoolSuccess = std::function<void(bool result)>;
    using FailureBlock = std::function<void(const NSError& error)>;

    ~JarvoSmartHomeManager() override;

    void setDelegate(const std::shared_ptr<JarvoSmartHomeManagerDelegate>& delegate);
    std::shared_ptr<JarvoSmartHomeManagerDelegate> delegate() const { return m_delegate.lock(); }
    // The cache's list.
    std::vector<std::shared_ptr<JarvoSmartHomeModel>> homes() const;

    void getHomeListWithSuccess(HomesSuccess success, FailureBlock failure);
    // An empty geographic name is left out; so is a place at 0, 0.
    void addHomeWithName(const std::string& name, const std::string& geoName, const std::vector<std::string>& rooms,
        double latitude, double longitude, IdSuccess success, FailureBlock failure);
    void sortHomeList(const std::vector<std::shared_ptr<JarvoSmartHomeModel>>& homes, SuccessBlock success,
        FailureBlock failure);
    void joinFamilyWithHomeId(std::int64_t homeId, bool action, BoolSuccess success, FailureBlock failure);

    bool respondsTo_mqttChannel_connectState_error() const override { return true; }
    void mqttChannel_connectState_error(JarvoSmartMQTTChannel& channel, std::int64_t state,
        const std::optional<NSError>& error) override;

private:
    std::shared_ptr<JarvoSmartRequest> request();

    std::weak_ptr<JarvoSmartHomeManagerDelegate> m_delegate;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::shared_ptr<int> m_observerOwner = std::make_shared<int>(0);
};
