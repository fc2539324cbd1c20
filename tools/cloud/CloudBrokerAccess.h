#pragma once
// CloudBrokerAccess: the local cloud's say over a mosquitto broker that it
// does not run itself.
//
// The cloud writes everything the broker needs into one owner-only folder:
// a TLS identity issued by the cloud's certificate authority, the
// configuration, a password file (mosquitto's PBKDF2-SHA512 entries) and an
// ACL file. Whoever starts the broker only runs `mosquitto -c <configFile()>`.
// Each live session may log in with the MQTT credentials the app derives
// for it (docs/protocols.md, "MQTT credentials") and reach the topics of the
// homes it owns or has joined (an accepted invitation), their devices and
// groups (a custom member: the granted devices and the groups of those
// alone), and the devices and groups shared with it; each device the cloud
// hands a login to (deviceLogin) reaches its own topics only. The cloud's
// own client (cloudLogin, CloudPublisher) reads every device's reports and
// writes commands, home, group and user topics. When
// sessions, homes, devices, memberships, shares or groups change,
// refresh() rewrites both files, the ACL before the passwords. The broker's
// access plugin reads them at its next login or topic check, so a new login
// and its rights hold before refresh() returns (a device's login before its
// activation is answered), a logged out session can no longer connect, and
// its still open connection is no longer sent anything; a subscription the
// rights do not cover is refused (SUBACK 0x80). Without the plugin the
// broker's own file reading is used and told by SIGHUP (named by the pid
// file; not before the broker takes SIGHUP, which would end it): that
// reload comes later, and a change written while one is under way can wait
// for the next.
//
//   CloudBrokerOptions options { .dir = dataDir / "broker", .port = 8883 };
//   LocalCloudOptions cloudOptions;
//   cloudOptions.broker = options;          // LocalCloud owns the access
//   ... start: mosquitto -c <dir>/mosquitto.conf
//   auto [user, password] = cloud.brokerAccess()->deviceLogin("demo-lamp-0001");
//
// Ids that could break a line of the files (anything but letters, digits,
// '.', '_' and '-') are left out of them.
//
// Thread-safety: every method may be called from any thread.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/foundation/NSError.h"

class CloudCertificateAuthority;
class CloudStore;

struct CloudBrokerOptions {
    std::filesystem::path dir;
    // The broker's name in login replies; its certificate names it.
    std::string hostName { "mqtt.kalvor.test" };
    std::string address { "127.0.0.1" };
    std::uint16_t port { 8883 };
    // The broker plugin that reads the password and ACL files itself, at
    // every change (tools/brokeraccess); empty when this build has none,
    // and the broker is then told of each change by SIGHUP.
    std::string accessPlugin { defaultAccessPlugin() };
    static std::string defaultAccessPlugin();
};

class CloudBrokerAccess {
public:
    CloudBrokerAccess(CloudStore& store, CloudBrokerOptions options);
    ~CloudBrokerAccess();
    CloudBrokerAccess(const CloudBrokerAccess&) = delete;
    CloudBrokerAccess& operator=(const CloudBrokerAccess&) = delete;

    // Writes the identity, the configuration and the first access files.
    Status prepare(const CloudCertificateAuthority& authority);
    // Rewrites the access files when who may reach what has changed, and
    // then asks a running broker to reload them.
    Status refresh();
    // Removes the private key and the password file (the cloud stops).
    void removeSecrets();

    // The device's login, made on the first request and kept for this run.
    std::pair<std::string, std::string> deviceLogin(const std::string& devId);
    // The cloud's own login, made with the access and kept for this run.
    std::pair<std::string, std::string> cloudLogin() const;
    static constexpr const char* kCloudUser = "kalvorcloud";

    const CloudBrokerOptions& options() const { return m_options; }
    std::filesystem::path configFile() const { return m_options.dir / "mosquitto.conf"; }
    std::filesystem::path passwordFile() const { return m_options.dir / "passwords"; }
    std::filesystem::path aclFile() const { return m_options.dir / "acl"; }
    std::filesystem::path pidFile() const { return m_options.dir / "mosquitto.pid"; }
    // The cloud's certificate authority, for the cloud's own client.
    std::filesystem::path caFile() const { return m_options.dir / "cloud-ca.pem"; }
    // Reload signals sent so far.
    std::size_t reloadCount() const;

    // A password file entry's hash, as mosquitto_passwd writes it:
    // "$7$<iterations>$<base64 salt>$<base64 PBKDF2-SHA512>".
    static std::string passwordHash(const std::string& password, int iterations = 101);
    // Letters, digits, '.', '_' and '-' only, not empty.
    static bool isSafeName(const std::string& text);

private:
    Status writeAccessFiles(bool force);
    void signalBroker();

    CloudStore& m_store;
    CloudBrokerOptions m_options;
    mutable std::mutex m_lock;
    std::map<std::string, std::string> m_devicePasswords;
    const std::string m_cloudPassword;
    std::string m_fingerprint;
    std::size_t m_reloads { 0 };
    bool m_prepared { false };
};
