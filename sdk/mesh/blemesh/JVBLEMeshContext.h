#pragma once
// JVBLEMeshContext: what the pairing actions, the link channel and the
// manager share about the node being handled: the session key of the
// current login, the long-term key the address step prepares, the auth-key
// answer being gathered, the address being given, and the node itself.
//
//   auto context = JVBLEMeshContext::sharedInstance();
//   context->setSessionKey(key);          // the login action
//   JVMeshBlock key = context->sessionKey();
//   context->wipeSessionKey();            // the link went down
//
// The session key lives only from a login to the disconnection that ends
// it, and is never logged.
//
// Thread-safety: every call is safe from any thread.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "sdk/mesh/blemesh/JVCryptoAction.h"

class JVBleMeshDeviceModel;

class JVBLEMeshContext {
public:
    static constexpr std::size_t kAuthKeyCapacity = 100;

    static std::shared_ptr<JVBLEMeshContext> sharedInstance();

    JVMeshBlock sessionKey() const;
    bool hasSessionKey() const;
    void setSessionKey(const JVMeshBlock& key);
    void wipeSessionKey();

    // The long-term key of a new mesh (first 16 bytes of the scratch).
    JVMeshBlock longTermKey() const;
    void setLongTermKey(const JVMeshBlock& key);

    // Auth-key gathering: false when the bytes would not fit.
    void clearAuthKeyData();
    bool appendAuthKeyData(const std::uint8_t* bytes, std::size_t n, bool atStart);
    Bytes authKeyData() const;

    std::uint32_t newAddress() const;
    void setNewAddress(std::uint32_t address);
    std::shared_ptr<JVBleMeshDeviceModel> peripheral() const;
    void setPeripheral(std::shared_ptr<JVBleMeshDeviceModel> node);
    std::string authKey() const;
    void setAuthKey(std::string key);
    std::string uuid() const;
    void setUuid(std::string uuid);

    // Everything back to its start (tests, sign-out).
    void reset();

private:
    mutable std::mutex m_lock;
    std::optional<JVMeshBlock> m_sessionKey;
    JVMeshBlock m_longTermKey {};
    std::array<std::uint8_t, kAuthKeyCapacity> m_authKeyData {};
    std::size_t m_authKeyDataLength { 0 };
    std::uint32_t m_newAddress { 0 };
    std::shared_ptr<JVBleMeshDeviceModel> m_peripheral;
    std::string m_authKey;
    std::string m_uuid;
};
