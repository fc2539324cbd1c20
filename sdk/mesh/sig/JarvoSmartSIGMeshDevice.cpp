#include "sdk/mesh/sig/JarvoSmartSIGMeshDevice.h"

#include <mutex>

#include "platform/foundation/Hex.h"
#include "sdk/device/Objects/JVDeviceClassPreference.h"
#include "sdk/device/Service/JVOnceOnMain.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "sdk/mesh/sig/MeshErrors.h"

JV_REGISTER_CLASS(JarvoSmartSIGMeshDevice);

namespace {

// Answers that come back to the proxy's response handler for one node.
class SwitchWatch : public ProvisionedMeshNodeResponseHandler {
public:
    SwitchWatch(Bytes address, std::weak_ptr<ProvisionedMeshNodeResponseHandler> next)
        : m_address(std::move(address)), m_next(std::move(next))
    {
    }
    void proxyNode_receivedGenericOnOffStatus(ProvisionedMeshNode& node, const Bytes& value, const Bytes& address) override
    {
        if (address == m_address && answered) {
            // Taken out first: the answer may end this watch.
            auto call = std::move(answered);
            answered = nullptr;
            call(value);
        }
        if (auto next = m_next.lock())
            next->proxyNode_receivedGenericOnOffStatus(node, value, address);
    }
    std::function<void(const Bytes&)> answered;

private:
    Bytes m_address;
    std::weak_ptr<ProvisionedMeshNodeResponseHandler> m_next;
};

}

void JarvoSmartSIGMeshDevice::publishDps(const Value& dps, unsigned, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto record = deviceModel();
    if (!record)
        return failed(JarvoSmartDevice::notAvailableYet("a device the home cache no longer holds"));
    auto address = hexDecode(record->nodeId());
    if (!address || address->size() != 2)
        return failed(MeshErrors::make(MeshErrors::InvalidArgument, "the device has no node id"));
    for (const auto& [dpId, value] : dps.dictionaryValue())
        if (dpId != "1" || !value.isBool())
            return failed(MeshErrors::make(MeshErrors::UnsupportedDataPoint,
                "data point " + dpId + " cannot go over the SIG mesh yet"));
    if (!dps.dictionaryValue().count("1"))
        return done();
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    auto proxy = manager->proxyNode();
    if (!manager->isLogin() || !proxy || !proxy->isConnected())
        return failed(MeshErrors::make(MeshErrors::NotLoggedIn, "the SIG mesh is not connected"));
    auto set = JVSIGMeshCommondModel::genericOnOffSet(Bytes { std::uint8_t(dps["1"].boolValue() ? 1 : 0) }, false);
    if (!set)
        return failed(set.error());
    // The node's status is the answer; the watch stays in front of the manager until then.
    auto watch = std::make_shared<SwitchWatch>(*address, manager);
    watch->answered = [done, proxy, manager](const Bytes&) {
        proxy->setReponseHandler(manager);
        done();
    };
    proxy->setReponseHandler(watch);
    DispatchQueue::main()->after(kAnswerTimeout, [failed, watch, proxy, manager] {
        if (!watch->answered)
            return;
        proxy->setReponseHandler(manager);
        watch->answered = nullptr;
        failed(MeshErrors::make(MeshErrors::SegmentTimeout, "the node did not answer"));
    });
    proxy->createSessionWithDestinationAddress(*address, *set, [failed, watch, proxy, manager](Status sent) {
        if (!sent) {
            proxy->setReponseHandler(manager);
            watch->answered = nullptr;
            failed(sent.error());
        }
    });
}

void JarvoSmartSIGMeshDevice::remove(SuccessBlock, FailureBlock failure)
{
    JVOnceOnMain::fail(failure, JarvoSmartDevice::notAvailableYet("removing a SIG mesh node"));
}

void JarvoSmartSIGMeshDevice::resetFactory(SuccessBlock, FailureBlock failure)
{
    JVOnceOnMain::fail(failure, JarvoSmartDevice::notAvailableYet("resetting a SIG mesh node"));
}

void JVSIGMeshKit::start()
{
    static std::once_flag once;
    std::call_once(once, [] {
        JVRegisterPreferredDevice(JarvoSmartSIGMeshDevice::kClassName, [](std::uint64_t kind) { return kind == 12; });
    });
}
