#pragma once
// JVCloudEndpoint: points the SDK at one cloud given at launch, such as the
// local cloud the run command starts.
//
// The description is the cloud's ready line: where its API is, the address
// it listens on, its certificate authority's file and, when it runs a
// broker, the broker's port. Applying it sets the API base URL, the address
// of the API host for every URL session (TLS still checks the host name),
// the MQTT port, the broker's address for its name ("mqttHost" at
// "mqttAddress", as the simulators reach it; TLS still checks the name),
// the address of every other host name it lists under
// "hostNames" (its robot store), trusts the authority besides the system's, and sends
// HTTP-DNS and the pin list refresh to the same cloud.
//
//   // kalvorsmart --cloud ~/.local/share/kalvorsmart/cloud/ready.json
//   if (auto endpoint = JVCloudEndpoint::fromLaunch()) {
//       if (*endpoint) (*endpoint)->apply();
//   }
//
// Thread-safety: a value type; apply() is meant for start-up, before the
// first request.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVCloudEndpoint {
public:
    static constexpr const char* kLaunchOption = "--cloud";
    static constexpr const char* kLaunchEnvironment = "JV_CLOUD_FILE";

    // {"apiUrl": "https://api.kalvor.test:8443/api.json", "address": "127.0.0.1",
    //  "port": 8443, "caFile": "/path/cloud-ca.pem", "mqttPort": 18883,
    //  "mqttHost": "mqtt.kalvor.test", "mqttAddress": "127.0.0.1"}
    static Result<JVCloudEndpoint> fromDescription(const Value& description);
    // A file holding the description as JSON.
    static Result<JVCloudEndpoint> fromFile(const std::string& path);
    // The file named by `--cloud FILE` among the process's arguments, else by
    // JV_CLOUD_FILE; nullopt when neither names one.
    static std::optional<Result<JVCloudEndpoint>> fromLaunch();

    void apply() const;

    const std::string& apiUrl() const { return m_apiUrl; }
    const std::string& host() const { return m_host; }
    // The IPv4 address the API host is reached at.
    const std::string& address() const { return m_address; }
    std::uint16_t port() const { return m_port; }
    // The broker's port; 0 when the description names none.
    std::uint16_t mqttPort() const { return m_mqttPort; }
    // The broker's name and the IPv4 address it is reached at; empty when
    // the description names no such pair.
    const std::string& mqttHost() const { return m_mqttHost; }
    const std::string& mqttAddress() const { return m_mqttAddress; }
    const std::string& caCertificatePem() const { return m_caCertificatePem; }
    // "address:port", as HTTP-DNS takes its service address.
    std::string serviceAddress() const;
    std::string certificateServiceURL() const;

private:
    std::string m_apiUrl;
    std::string m_host;
    std::string m_address;
    std::vector<std::string> m_extraHosts;
    std::uint16_t m_port { 443 };
    std::uint16_t m_mqttPort { 0 };
    std::string m_mqttHost;
    std::string m_mqttAddress;
    std::string m_caCertificatePem;
};
