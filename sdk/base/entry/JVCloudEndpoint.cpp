/*
 * Reads the description of one cloud, checks it field by field, and points the SDK's shared
 * objects at that cloud. Control runs from the launch arguments or the environment to a path, then
 * to JSON, then to the checks, and the first failed check returns an error instead of a partly
 * filled endpoint. Shared state is changed only in apply(), so an endpoint can be built and
 * inspected without effect on the SDK.
 */
#include "sdk/base/entry/JVCloudEndpoint.h"

#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/ProcessInfo.h"
#include "sdk/base/dns/JVDNSDomainModel.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/pinning/JarvoCertificateManager.h"

namespace {

constexpr const char* kDomain = "JVCloudEndpoint";
constexpr const char* kPemBegin = "-----BEGIN CERTIFICATE-----";

std::unexpected<NSError> invalid(const std::string& why)
{
    // The domain and code are the same for all failures here, so only the text tells them apart.
    return makeError(kDomain, 1, "cloud description: " + why);
}

// Host and port of an https URL; nullopt for anything else.
std::optional<std::pair<std::string, std::uint16_t>> httpsHostAndPort(const std::string& url)
{
    constexpr std::string_view scheme = "https://";
    if (url.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    std::string authority = url.substr(scheme.size());
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // User info and bracketed IPv6 hosts are refused because the split below takes the first colon
    // as the start of the port.
    if (authority.empty() || authority.find('@') != std::string::npos || authority.front() == '[')
        return std::nullopt;
    std::uint16_t port = 443;
    if (auto colon = authority.find(':'); colon != std::string::npos) {
        std::string digits = authority.substr(colon + 1);
        // The limits of five characters and digits only mean std::stoul can neither throw nor
        // overflow. The range test after it still has to refuse 0 and 65536 to 99999.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        unsigned long value = std::stoul(digits);
        if (value == 0 || value > 65535)
            return std::nullopt;
        port = std::uint16_t(value);
        authority.resize(colon);
    }
    // Catches ":8443", which is not empty at the first test but has no host left once the port is
    // cut off.
    if (authority.empty())
        return std::nullopt;
    return std::pair { authority, port };
}

} // namespace

Result<JVCloudEndpoint> JVCloudEndpoint::fromDescription(const Value& description)
{
    if (!description.isDictionary())
        return invalid("not an object");
    JVCloudEndpoint endpoint;
    endpoint.m_apiUrl = description["apiUrl"].stringValue();
    auto hostAndPort = httpsHostAndPort(endpoint.m_apiUrl);
    if (!hostAndPort)
        return invalid("apiUrl is not an https URL");
    endpoint.m_host = hostAndPort->first;
    // The port is the one in apiUrl, or 443 when the URL names none; a "port" entry in the
    // description is not read.
    endpoint.m_port = hostAndPort->second;

    endpoint.m_address = description["address"].stringValue();
    // A cloud bound to every address is reached on loopback.
    if (endpoint.m_address.empty() || endpoint.m_address == "0.0.0.0")
        endpoint.m_address = "127.0.0.1";
    if (!JVDNSDomainModel::isIPv4Address(endpoint.m_address))
        return invalid("address is not an IPv4 address");

    // More host names the cloud serves at the same address (its stores).
    for (const auto& host : description["hostNames"].arrayValue())
        if (host.isString() && !host.stringValue().empty() && host.stringValue().find_first_of("/:@ ") == std::string::npos)
            endpoint.m_extraHosts.push_back(host.stringValue());

    if (const Value& mqttPort = description["mqttPort"]; !mqttPort.isNil()) {
        // A value that is not an integer becomes 0 and is refused by the range test. A missing
        // mqttPort skips the block and leaves the port at 0.
        std::int64_t value = mqttPort.isInteger() ? mqttPort.intValue() : 0;
        if (value <= 0 || value > 65535)
            return invalid("mqttPort is not a port number");
        endpoint.m_mqttPort = std::uint16_t(value);
    }

    // The broker's name, which the world resolves to nothing, and where it
    // listens.
    std::string mqttHost = description["mqttHost"].stringValue();
    // The name and address are taken only as a pair. An unusable name or a missing "mqttAddress"
    // leaves both empty without an error, but an address that is given and is not IPv4 fails the
    // whole description.
    if (!mqttHost.empty() && mqttHost.find_first_of("/:@ ") == std::string::npos && description.contains("mqttAddress")) {
        std::string mqttAddress = description["mqttAddress"].stringValue();
        if (mqttAddress == "0.0.0.0")
            mqttAddress = "127.0.0.1";
        if (!JVDNSDomainModel::isIPv4Address(mqttAddress))
            return invalid("mqttAddress is not an IPv4 address");
        endpoint.m_mqttHost = mqttHost;
        endpoint.m_mqttAddress = mqttAddress;
    }

    std::string caFile = description["caFile"].stringValue();
    if (!caFile.empty()) {
        auto pem = NSFileManager::defaultManager()->contentsAtPath(caFile);
        if (!pem)
            return invalid("cannot read " + caFile);
        endpoint.m_caCertificatePem = stringFromBytes(*pem);
        // This looks only for the PEM marker, to catch a wrong file early; the certificate itself
        // is not parsed here.
        if (endpoint.m_caCertificatePem.find(kPemBegin) == std::string::npos)
            return invalid(caFile + " holds no certificate");
    }
    return endpoint;
}

Result<JVCloudEndpoint> JVCloudEndpoint::fromFile(const std::string& path)
{
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(path);
    if (!bytes)
        return invalid("cannot read " + path);
    auto description = Value::fromJSON(stringFromBytes(*bytes));
    if (!description)
        return invalid(path + " is not JSON");
    return fromDescription(*description);
}

std::optional<Result<JVCloudEndpoint>> JVCloudEndpoint::fromLaunch()
{
    std::optional<std::string> path;
    const std::string option = kLaunchOption;
    auto args = ProcessInfo::processInfo()->arguments();
    // The last occurrence wins; argv[0] is the program.
    for (std::size_t i = 1; i < args.size(); ++i) {
        // After "--" come files, whatever their names.
        if (args[i] == "--")
            break;
        // The extra step of `i` consumes the file name, so it is not examined as an option itself.
        // A closing "--cloud" with nothing after it is ignored.
        if (args[i] == option && i + 1 < args.size())
            path = args[++i];
        else if (args[i].starts_with(option + "="))
            path = args[i].substr(option.size() + 1);
    }
    // The environment is read only when no argument set a path. "--cloud=" sets an empty one, so
    // it skips the environment and gives nullopt below.
    if (!path)
        path = ProcessInfo::environmentValue(kLaunchEnvironment);
    if (!path || path->empty())
        return std::nullopt;
    return fromFile(*path);
}

std::string JVCloudEndpoint::serviceAddress() const
{
    return m_address + ":" + std::to_string(m_port);
}

std::string JVCloudEndpoint::certificateServiceURL() const
{
    return "https://" + m_host + ":" + std::to_string(m_port) + "/v1/certs_query";
}

void JVCloudEndpoint::apply() const
{
    JVEnvConfig::sharedInstance()->setBaseApiUrl(m_apiUrl);
    JVEnvConfig::sharedInstance()->setMqttPort(m_mqttPort);

    auto sdk = JarvoSmartSDK::sharedInstance();
    // Starts from the overrides already set, so entries for other hosts survive when the map is
    // written back.
    auto overrides = sdk->hostAddressOverrides();
    overrides[m_host] = m_address;
    for (const auto& host : m_extraHosts)
        overrides[host] = m_address;
    sdk->setHostAddressOverrides(std::move(overrides));
    JarvoSmartMQTTChannel::sharedInstance()->setBrokerAddress(m_mqttHost, m_mqttAddress);
    if (!m_caCertificatePem.empty()) {
        sdk->setAdditionalTrustedCertificatesPEM(m_caCertificatePem);
        // The local broker's certificate comes from the same authority.
        JarvoSmartMQTTChannel::sharedInstance()->setTrustedCertificatesPEM(m_caCertificatePem);
    }

    auto dns = JarvoSmartHTTPDNS::sharedInstance();
    dns->setServiceHost(m_host);
    // One cloud serves every region.
    for (const char* region : { "AY", "AZ", "EU", "IN" })
        dns->setServiceAddresses(region, { serviceAddress() });

    // This URL holds the host name, not the address, so reaching the cloud through it depends on
    // the override set above.
    JarvoCertificateManager::sharedInstance()->setCertificateServiceURLs(certificateServiceURL(), certificateServiceURL());
}
