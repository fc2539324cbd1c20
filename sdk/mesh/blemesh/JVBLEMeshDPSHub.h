#pragma once
// JVBLEMeshDPSHub: translates between data-point dictionaries and the
// proprietary mesh's commands and reports through its codecs, in a fixed
// order that decides every tie: base ("08"), light ("01"), electrician
// ("02"), actuator ("10"), sensor ("04"). The first codec that knows any
// key of a dictionary takes it whole and makes at most one command.
//
//   auto hub = JVBLEMeshDPSHub::sharedInstance();
//   hub->checkPcc(dps);                                  // "01" or nullopt
//   if (!hub->sendCommandWithNodeId("1280", "0001", dps, false)) ...  // nothing was sent
//   hub->parseReceivedData(frame);                       // a node's report into the cache
//
// Reports go to the device cache of the current mesh's home. A light that
// reports a stored scene is asked which one half a second later, on the
// platform clock: over the link when logged in and the node is reachable,
// else through the gateway.
//
// Thread-safety: every call is safe from any thread; the codecs are used
// under the hub's lock.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"
#include "sdk/mesh/blemesh/JVBLEMeshBaseDeviceDP.h"

class JVBLEMeshDPSHub {
public:
    JVBLEMeshDPSHub();
    static std::shared_ptr<JVBLEMeshDPSHub> sharedInstance();

    std::optional<std::string> checkPcc(const Value& dps);
    // The command the first accepting codec makes, addressed; nullopt when
    // no codec takes the points or the one that does makes none.
    std::optional<JVBLEMeshCommand> commandFor(const std::string& nodeId, const std::string& pcc, const Value& dps,
        bool isGroup);
    // Over the logged-in link; false when nothing was sent.
    bool sendCommandWithNodeId(const std::string& nodeId, const std::string& pcc, const Value& dps, bool isGroup);
    // The gateway's text form of the same command; nullopt as above.
    std::optional<std::string> rawFor(const std::string& nodeId, const std::string& pcc, const Value& dps,
        bool isGroup);

    void parseReceivedData(const Bytes& frame);
    // `pcc`: the reporting device's, for the codecs that need it.
    void parseReceivedOnlineStateData(const Bytes& frame, unsigned product, bool isFirst, const std::string& pcc);

    // The decoded report without applying it (tests, fuzzing).
    std::optional<JVBLEMeshDPModel> decode(const Bytes& frame);

private:
    void querySceneLater(std::uint32_t address);

    std::mutex m_lock;
    std::vector<std::unique_ptr<JVBLEMeshBaseDeviceDP>> m_codecs;
};
