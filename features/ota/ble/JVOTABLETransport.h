#pragma once
// JVOTABLETransport: what a Bluetooth firmware upgrade needs of the
// Bluetooth kits: the phone's Bluetooth state, the single-point sender,
// the proprietary mesh's login and sender and the SIG mesh's. The kits
// answer it through JVOTABLEKitTransport; a flow made without a transport
// gets unavailableTransport(), which fails every send with the kits'
// "is not available yet" error. Tests hand in a double.
//
// Every send ends in exactly one of its blocks, on the main queue. Logins
// are announced to the flow (JVOTABLEFlow::meshLoggedIn, sigMeshLoggedIn).
//
// Thread-safety: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class JVOTABLETransport {
public:
    using Done = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;
    virtual ~JVOTABLETransport() = default;

    virtual bool isPoweredOn() const = 0;
    virtual bool meshIsLogin() const = 0;
    virtual bool sigMeshIsLogin() const = 0;
    // Single-point device: OTA type 1 for MCU firmware, else 0.
    virtual void sendOTAPack(const std::string& uuid, const std::string& productId, const Bytes& image,
        unsigned otaType, const std::string& version, Done success, Failure failure) = 0;
    // Proprietary mesh: log in to the node of this address, then send.
    virtual void startMeshScan(std::uint32_t otaAddress) = 0;
    virtual void sendMeshOTAPack(std::int64_t address, const std::string& version, const Bytes& image, Done success,
        Failure failure) = 0;
    // SIG mesh: connect to the node as OTA target (empty: none), then send.
    virtual void prepareSigMeshOTA(const std::string& nodeId) = 0;
    virtual void sendSigMeshOTAPack(const Bytes& image, const std::string& version, Done success,
        Failure failure) = 0;
};

std::shared_ptr<JVOTABLETransport> unavailableTransport();
