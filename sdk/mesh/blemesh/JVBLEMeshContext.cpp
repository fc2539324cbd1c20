#include "sdk/mesh/blemesh/JVBLEMeshContext.h"

#include <algorithm>
#include <cstring>

#include <openssl/crypto.h>

std::shared_ptr<JVBLEMeshContext> JVBLEMeshContext::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVBLEMeshContext>());
    return instance;
}

JVMeshBlock JVBLEMeshContext::sessionKey() const
{
    std::lock_guard l(m_lock);
    return m_sessionKey.value_or(JVMeshBlock {});
}

bool JVBLEMeshContext::hasSessionKey() const
{
    std::lock_guard l(m_lock);
    return m_sessionKey.has_value();
}

void JVBLEMeshContext::setSessionKey(const JVMeshBlock& key)
{
    std::lock_guard l(m_lock);
    m_sessionKey = key;
}

void JVBLEMeshContext::wipeSessionKey()
{
    std::lock_guard l(m_lock);
    if (m_sessionKey)
        OPENSSL_cleanse(m_sessionKey->data(), m_sessionKey->size());
    m_sessionKey.reset();
}

JVMeshBlock JVBLEMeshContext::longTermKey() const
{
    std::lock_guard l(m_lock);
    return m_longTermKey;
}

void JVBLEMeshContext::setLongTermKey(const JVMeshBlock& key)
{
    std::lock_guard l(m_lock);
    m_longTermKey = key;
}

void JVBLEMeshContext::clearAuthKeyData()
{
    std::lock_guard l(m_lock);
    m_authKeyData.fill(0);
    m_authKeyDataLength = 0;
}

bool JVBLEMeshContext::appendAuthKeyData(const std::uint8_t* bytes, std::size_t n, bool atStart)
{
    std::lock_guard l(m_lock);
    std::size_t at = atStart ? 0 : m_authKeyDataLength;
    if (at + n > kAuthKeyCapacity)
        return false;
    std::memcpy(m_authKeyData.data() + at, bytes, n);
    m_authKeyDataLength += n;
    return true;
}

Bytes JVBLEMeshContext::authKeyData() const
{
    std::lock_guard l(m_lock);
    return Bytes(m_authKeyData.begin(), m_authKeyData.begin() + std::min(m_authKeyDataLength, kAuthKeyCapacity));
}

std::uint32_t JVBLEMeshContext::newAddress() const
{
    std::lock_guard l(m_lock);
    return m_newAddress;
}

void JVBLEMeshContext::setNewAddress(std::uint32_t address)
{
    std::lock_guard l(m_lock);
    m_newAddress = address;
}

std::shared_ptr<JVBleMeshDeviceModel> JVBLEMeshContext::peripheral() const
{
    std::lock_guard l(m_lock);
    return m_peripheral;
}

void JVBLEMeshContext::setPeripheral(std::shared_ptr<JVBleMeshDeviceModel> node)
{
    std::lock_guard l(m_lock);
    m_peripheral = std::move(node);
}

std::string JVBLEMeshContext::authKey() const
{
    std::lock_guard l(m_lock);
    return m_authKey;
}

void JVBLEMeshContext::setAuthKey(std::string key)
{
    std::lock_guard l(m_lock);
    m_authKey = std::move(key);
}

std::string JVBLEMeshContext::uuid() const
{
    std::lock_guard l(m_lock);
    return m_uuid;
}

void JVBLEMeshContext::setUuid(std::string uuid)
{
    std::lock_guard l(m_lock);
    m_uuid = std::move(uuid);
}

void JVBLEMeshContext::reset()
{
    wipeSessionKey();
    std::lock_guard l(m_lock);
    OPENSSL_cleanse(m_longTermKey.data(), m_longTermKey.size());
    m_authKeyData.fill(0);
    m_authKeyDataLength = 0;
    m_newAddress = 0;
    m_peripheral.reset();
    m_authKey.clear();
    m_uuid.clear();
}
