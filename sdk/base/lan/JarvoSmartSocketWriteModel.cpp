/*
 * Builds the frame bytes of one LAN request, choosing between two framings by protocol version and
 * local key.
 */
#include "sdk/base/lan/JarvoSmartSocketWriteModel.h"

#include <cstdlib>

#include "sdk/base/core/JVCoreLanModel.h"

double JarvoSmartSocketWriteModel::versionNumber(const std::string& lpv)
{
    return std::strtod(lpv.c_str(), nullptr);
}

Bytes JarvoSmartSocketWriteModel::buildRequestData() const
{
    // Version "3.4" with a key takes the keyed framing. Version "3.3", or an empty text read as 0,
    // falls through to the older one, which frames the body instead of the prepared payload.
    if (versionNumber(m_lpv) >= 3.4 && !m_localKey.empty())
        return JVCoreLanModel::buildFrame(m_type, m_index, m_data, m_localKeyData);
    return JVCoreLanModel::buildFrame(m_gwId, m_type, m_index, m_body, m_localKey, m_lpv, m_encrypt);
}

Value JarvoSmartSocketWriteModel::attributes() const
{
    return Value::dict({ { "gwId", m_gwId }, { "encrypt", m_encrypt }, { "index", m_index }, { "type", m_type },
        { "lpv", m_lpv }, { "body", m_body } });
}

std::shared_ptr<JarvoSmartSocketWriteModel> JarvoSmartSocketWriteModel::copy() const
{
    // The copy's payload, frame key and blocks stay empty.
    auto other = std::make_shared<JarvoSmartSocketWriteModel>();
    other->m_gwId = m_gwId;
    other->m_encrypt = m_encrypt;
    other->m_index = m_index;
    other->m_type = m_type;
    other->m_lpv = m_lpv;
    other->m_body = m_body;
    other->m_localKey = m_localKey;
    return other;
}
