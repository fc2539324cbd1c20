#pragma once
// JVSDKRSAConfig: the options of one RSA call of JVSDKRSAImpl.
//
// paddingType: 0 none (raw RSA), 1 PKCS #1 v1.5, 2 OAEP. keyWithHeader: the
// key text carries PEM marker lines, which are cut off before decoding.
//
//   auto c = JVSDKRSAConfig::defaultConfig();   // PKCS #1 v1.5, bare base64 key

#include <cstdint>
#include <memory>

#include "platform/foundation/NSObject.h"

class JVSDKRSAConfig : public NSObject {
    JV_CLASS(JVSDKRSAConfig, NSObject)
public:
    static std::shared_ptr<JVSDKRSAConfig> defaultConfig();

    std::uint32_t paddingType() const { return m_paddingType; }
    void setPaddingType(std::uint32_t paddingType) { m_paddingType = paddingType; }
    bool keyWithHeader() const { return m_keyWithHeader; }
    void setKeyWithHeader(bool keyWithHeader) { m_keyWithHeader = keyWithHeader; }
    // Bytes the padding takes from each block: 0, 11 or 42; 0 for unknown codes.
    std::int32_t blockInterval() const;

private:
    std::uint32_t m_paddingType { 1 };
    bool m_keyWithHeader { false };
};
