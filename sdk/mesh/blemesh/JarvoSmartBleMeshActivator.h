#pragma once
// JarvoSmartBleMeshActivator: takes proprietary mesh nodes one at a time,
// connects each over the channel and runs its queue of pairing actions
// (JVBLEMeshActions): log in, ask the auth key, give a node number, write
// the new network; or, for a login run, log in only. Every node ends in one
// report (done or failed, with a step name) and one activation event, and
// the next node starts; a bad node never stops the list.
//
//   activator->setActivatorType(JarvoSmartBleMeshActivator::Pair);
//   activator->setActivatorModel(model);
//   activator->startActiveWithDevList({ node1, node2 });
//
// Types: 0 pair a node, 1 pair a gateway (registered by its own road), 2 log
// in. A login run leaves its node connected; every other start disconnects
// the node before it.
//
// Thread-safety: use on the main queue; time-outs run on the platform clock.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "sdk/mesh/blemesh/JVBleMeshDeviceModel.h"
#include "sdk/mesh/blemesh/JVMeshLogEventService.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMeshChannel.h"

inline constexpr const char* kBLEMeshActivatorErrorDomain = "JarvoSmartBleMeshActivator";

struct JarvoSmartBleMeshActivatorModel {
    // The credentials a pairing run logs in with; empty: the factory ones.
    std::string defaultMeshName, defaultMeshPassword;
    // A login run's credentials, and the network a pairing run writes.
    std::string meshNameForActivator, meshPasswordForActivator;
};

class JarvoSmartBleMeshActivatorDelegate {
public:
    using AddressCompletion = std::function<void(std::int64_t address, const std::optional<NSError>& error)>;
    using ErrorCompletion = std::function<void(const std::optional<NSError>& error)>;
    virtual ~JarvoSmartBleMeshActivatorDelegate() = default;
    // 0 logged in, 1 auth key, 2 address, 4 network written.
    virtual void activatorDidReceiveMessage(unsigned /*message*/) { }
    virtual void activatorDidActiveDevice(const std::shared_ptr<JVBleMeshDeviceModel>&) { }
    virtual void activatorDidFailToActiveDevice(const std::shared_ptr<JVBleMeshDeviceModel>&, const NSError&) { }
    virtual void activatorDidFinishList() { }
    // false: this delegate hands out no node numbers.
    virtual bool fetchNodeId(AddressCompletion) { return false; }
    // false: nodes are not registered here.
    virtual bool registerSubDevice(const std::shared_ptr<JVBleMeshDeviceModel>&, const std::string& /*authKey*/,
        ErrorCompletion)
    {
        return false;
    }
};

class JVBLEMeshAction;

class JarvoSmartBleMeshActivator : public std::enable_shared_from_this<JarvoSmartBleMeshActivator> {
public:
    enum Type : unsigned { Pair = 0, PairGateway = 1, Login = 2 };

    JarvoSmartBleMeshActivator();
    ~JarvoSmartBleMeshActivator();

    void setDelegate(std::weak_ptr<JarvoSmartBleMeshActivatorDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<JarvoSmartBleMeshActivatorDelegate> delegate() const { return m_delegate.lock(); }
    void setActivatorType(unsigned type) { m_type = type; }
    unsigned activatorType() const { return m_type; }
    void setActivatorModel(JarvoSmartBleMeshActivatorModel model) { m_model = std::move(model); }
    const JarvoSmartBleMeshActivatorModel& activatorModel() const { return m_model; }
    const std::shared_ptr<JarvoSmartBleMeshChannel>& channel() const { return m_channel; }
    std::shared_ptr<JVBleMeshDeviceModel> activingDevice() const { return m_current; }

    void startActiveWithDevList(const std::vector<std::shared_ptr<JVBleMeshDeviceModel>>& nodes);
    // Drops the list and the node in progress (nothing more is reported).
    void stop();

    // Called by the actions.
    void handleMessage(unsigned message);
    void finishActiveWithErrorCode(long code, const std::string& step);
    void finishActiveWithError(const NSError& error, const std::string& step);

    static std::vector<std::string> actionNames(unsigned type);

private:
    void start();
    void executeAction();

    std::weak_ptr<JarvoSmartBleMeshActivatorDelegate> m_delegate;
    unsigned m_type { Pair };
    JarvoSmartBleMeshActivatorModel m_model;
    std::shared_ptr<JarvoSmartBleMeshChannel> m_channel;
    std::deque<std::shared_ptr<JVBleMeshDeviceModel>> m_list;
    std::shared_ptr<JVBleMeshDeviceModel> m_current;
    std::deque<std::shared_ptr<JVBLEMeshAction>> m_actions;
    JVMeshLogEventService m_log;
    std::uint64_t m_run { 0 };
};

// Logs one node in with a given mesh name and password; reports once the
// login succeeded or failed.
class JarvoSmartBleMeshLanderDelegate {
public:
    virtual ~JarvoSmartBleMeshLanderDelegate() = default;
    virtual void landerDidLandDevice(const std::shared_ptr<JVBleMeshDeviceModel>&) { }
    virtual void landerDidFailToLandDevice(const std::shared_ptr<JVBleMeshDeviceModel>&, const NSError&) { }
};

class JarvoSmartBleMeshLander : public JarvoSmartBleMeshActivatorDelegate,
                                public std::enable_shared_from_this<JarvoSmartBleMeshLander> {
public:
    void setDelegate(std::weak_ptr<JarvoSmartBleMeshLanderDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<JarvoSmartBleMeshActivator> activator();
    void landWithDeviceModel(const std::shared_ptr<JVBleMeshDeviceModel>& node, const std::string& meshName,
        const std::string& meshPassword);

    void activatorDidReceiveMessage(unsigned message) override;
    void activatorDidFailToActiveDevice(const std::shared_ptr<JVBleMeshDeviceModel>&, const NSError& error) override;

private:
    std::weak_ptr<JarvoSmartBleMeshLanderDelegate> m_delegate;
    std::shared_ptr<JarvoSmartBleMeshActivator> m_activator;
    std::shared_ptr<JVBleMeshDeviceModel> m_landDevice;
};
