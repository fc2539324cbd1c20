#pragma once
// The settings of one MQTT connection, handed to
// JarvoSmartMQTTChannel::startConnectToHostWithMqttConfig(); the channel
// keeps a copy for its reconnects until close().
//
// `mbHost` is both the broker's name and the name the server certificate
// must carry, also when the socket goes to an address HTTP-DNS gave.
//
// The password never appears in description().

#include <cstdint>
#include <string>

class JarvoSmartMQTTConfigModel {
public:
    const std::string& clientId() const { return m_clientId; }
    void setClientId(std::string value) { m_clientId = std::move(value); }
    const std::string& userName() const { return m_userName; }
    void setUserName(std::string value) { m_userName = std::move(value); }
    const std::string& password() const { return m_password; }
    void setPassword(std::string value) { m_password = std::move(value); }
    const std::string& mbHost() const { return m_mbHost; }
    void setMbHost(std::string value) { m_mbHost = std::move(value); }
    std::int32_t port() const { return m_port; }
    void setPort(std::int32_t value) { m_port = value; }
    bool useSSL() const { return m_useSSL; }
    void setUseSSL(bool value) { m_useSSL = value; }

    std::string description() const;

    bool operator==(const JarvoSmartMQTTConfigModel&) const = default;

private:
    std::string m_clientId;
    std::string m_userName;
    std::string m_password;
    std::string m_mbHost;
    std::int32_t m_port { 0 };
    bool m_useSSL { false };
};
