/*
 * Formats the connection settings as one line of text, ending for example in :1883 plain>.
 */
#include "sdk/base/mqtt/JarvoSmartMQTTConfigModel.h"

std::string JarvoSmartMQTTConfigModel::description() const
{
    return "<JarvoSmartMQTTConfigModel clientId=" + m_clientId + " userName=" + m_userName + " host=" + m_mbHost + ":"
        + std::to_string(m_port) + (m_useSSL ? " ssl" : " plain") + ">";
}
