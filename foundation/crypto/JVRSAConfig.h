#pragma once
// JVRSAConfig: the options of one RSA call of JVRSAImpl.
//
// paddingType: 0 none, 1 PKCS #1 v1.5, 2 OAEP. keyWithHeader: the key text
// is a PEM block whose marker lines are cut off first.
//
//   auto c = JVRSAConfig::defaultConfig();   // PKCS #1 v1.5, bare base64 key
//   c->setKeyWithHeader(true);

#include <cstdint>
#include <memory>

#include "platform/foundation/NSObject.h"

class JVRSAConfig : public NSObject {
    JV_CLASS(JVRSAConfig, NSObject)
public:
    static std::shared_ptr<JVRSAConfig> defaultConfig();

    bool keyWithHeader() const { return m_keyWithHeader; }
    void setKeyWithHeader(bool keyWithHeader) { m_keyWithHeader = keyWithHeader; }
    std::uint32_t paddingType() const { return m_paddingType; }
    void setPaddingType(std::uint32_t paddingType) { m_paddingType = paddingType; }
    // Bytes the padding takes from each block: 0, 11 or 42; 0 for unknown codes.
    std::int32_t blockInterval() const;

private:
    bool m_keyWithHeader { false };
    std::uint32_t m_paddingType { 1 };
};
