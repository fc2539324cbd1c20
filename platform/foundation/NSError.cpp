#include "platform/foundation/NSError.h"

std::string NSError::description() const
{
    std::string s = m_domain + "(" + std::to_string(m_code);
    if (!m_stringCode.empty())
        s += "/" + m_stringCode;
    s += "): " + m_message;
    return s;
}
