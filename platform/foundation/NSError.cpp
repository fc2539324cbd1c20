#include "platform/foundation/NSError.h"

std::string NSError::description() const
{
    std::string s = m_domain + "(" + std::to_string(m_code);
    if (!m_stringCode.empty())
        s += "/" + m_stringCode;
    s += "): " + m_message;
    return s;
}

bool NSError::operator==(const NSError& other) const
{
    if (m_domain != other.m_domain || m_code != other.m_code || m_message != other.m_message
        || m_stringCode != other.m_stringCode)
        return false;
    if (!m_underlying || !other.m_underlying)
        return !m_underlying && !other.m_underlying;
    return *m_underlying == *other.m_underlying;
}
