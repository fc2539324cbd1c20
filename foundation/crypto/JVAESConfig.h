#pragma once
// JVAESConfig: the parameters of one AES call of JVAESImpl.
//
//   auto c = JVAESConfig::default256Config();   // AES-256-CBC, zero IV
//   c->setCBCIV(iv);                            // or a 16-byte IV
//   auto cipher = JVAESImpl::encryptData_keyData_config(plain, key, c);
//
// keySize: 0 for 128-bit keys, 1 for 256-bit keys; any other code fails.
// mode: 0 ECB, 1 CBC. Padding is always PKCS #7.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSObject.h"

class JVAESConfig : public NSObject {
    JV_CLASS(JVAESConfig, NSObject)
public:
    static constexpr std::int64_t kKeySize128 = 0;
    static constexpr std::int64_t kKeySize256 = 1;
    static constexpr std::int64_t kModeECB = 0;
    static constexpr std::int64_t kModeCBC = 1;

    // AES-128, ECB.
    static std::shared_ptr<JVAESConfig> default128Config();
    // AES-256, CBC, zero IV until one is set.
    static std::shared_ptr<JVAESConfig> default256Config();

    std::int64_t keySize() const { return m_keySize; }
    void setKeySize(std::int64_t keySize) { m_keySize = keySize; }
    std::int64_t mode() const { return m_mode; }
    void setMode(std::int64_t mode) { m_mode = mode; }
    const std::optional<Bytes>& CBCIV() const { return m_CBCIV; }
    void setCBCIV(std::optional<Bytes> iv) { m_CBCIV = std::move(iv); }

private:
    std::int64_t m_keySize { kKeySize128 };
    std::int64_t m_mode { kModeECB };
    std::optional<Bytes> m_CBCIV;
};
