/*
 * Writes the certificate, configuration, password and ACL files a mosquitto broker runs on, and
 * keeps the last two in step with the store's sessions, homes and devices. prepare() comes first;
 * until it has run, refresh() succeeds without writing anything. Both end in writeAccessFiles(),
 * which rebuilds all logins and rights from scratch, compares them with the last written state and
 * replaces the files only on a difference or when forced. m_lock covers the device passwords, the
 * fingerprint, the prepared flag and the reload count.
 */
#include "tools/cloud/CloudBrokerAccess.h"
#include "tools/cloud/CloudErrorDomain.h"

#include <openssl/evp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSFileManager.h"
#include "tools/cloud/CloudCertificateAuthority.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudMeshCalls.h"
#include "tools/cloud/CloudStore.h"

namespace {

// deviceLogin() and writeAccessFiles() must build the same user name from this, or a device would
// present a login the password file does not list.
constexpr const char* kDeviceUserPrefix = "dev_";

// Owner-only from the first byte, then renamed over the old file, so the
// broker never reads half a file.
Status writeOwnerOnly(const std::filesystem::path& path, const std::string& text)
{
    return NSFileManager::writeAtomically(path.string(), Bytes(text.begin(), text.end()));
}

// A recycled pid must not get our signal.
bool isMosquitto(pid_t pid)
{
    // When the process has ended, the file cannot be opened, the name stays empty and the answer
    // is false.
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name == "mosquitto";
}

// mosquitto writes its pid file before it takes SIGHUP: a reload asked
// before then would end it. It reads the files itself as it starts.
bool catchesHangup(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // SigCgt is a hexadecimal mask in which signal n has bit n - 1. SIGHUP is 1, so its bit is the
    // lowest: a mask ending in 4001 catches it, one ending in 4002 does not.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::strtoull(line.c_str() + 7, nullptr, 16) >> (SIGHUP - 1)) & 1;
    return false;
}

struct Login {
    std::string user;
    std::string password;
};

} // namespace

std::string CloudBrokerOptions::defaultAccessPlugin()
{
#ifdef JV_BROKER_ACCESS_PLUGIN
    // The path is set when the program is built, but the plugin may not be there at run time. An
    // empty answer makes prepare() fall back on mosquitto's own password_file and acl_file.
    if (std::filesystem::exists(JV_BROKER_ACCESS_PLUGIN))
        return JV_BROKER_ACCESS_PLUGIN;
#endif
    return {};
}

// The cloud's own password is drawn anew for each object, 24 random bytes as 48 hex digits, and
// reaches the disk only as a hash.
CloudBrokerAccess::CloudBrokerAccess(CloudStore& store, CloudBrokerOptions options)
    : m_store(store)
    , m_options(std::move(options))
    , m_cloudPassword(hexEncode(CloudCrypto::randomBytes(24)))
{
}

CloudBrokerAccess::~CloudBrokerAccess() = default;

// Names that pass can stand in an ACL line, a topic or a password line as they are. Spaces and
// line breaks would split a line, "+", "#" and "/" have a meaning in topics, and ":" ends the user
// name in the password file. The unsigned char matters, since std::isalnum is undefined for
// negative values.
bool CloudBrokerAccess::isSafeName(const std::string& text)
{
    if (text.empty())
        return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-')
            return false;
    return true;
}

std::string CloudBrokerAccess::passwordHash(const std::string& password, int iterations)
{
    Bytes salt = CloudCrypto::randomBytes(12);
    Bytes hash(64, 0);
    PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()), iterations, EVP_sha512(),
        int(hash.size()), hash.data());
    // This is mosquitto's notation for PBKDF2 with SHA-512: the iterations stand in the text, so
    // hashes made with different counts can be checked side by side. The 12 salt bytes become 16
    // base64 characters, the 64 hash bytes 88.
    return "$7$" + std::to_string(iterations) + "$" + base64Encode(salt) + "$" + base64Encode(hash);
}

Status CloudBrokerAccess::prepare(const CloudCertificateAuthority& authority)
{
    // The configuration has one directive per line, so a line break within a value would start a
    // directive of its own.
    const auto& dir = m_options.dir;
    for (const auto& text : { dir.string(), m_options.hostName, m_options.address, m_options.accessPlugin })
        if (text.find_first_of("\r\n") != std::string::npos)
            return makeError(kLocalCloudErrorDomain, 21, "a broker setting holds a line break");
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        return makeError(kLocalCloudErrorDomain, 21, "cannot create " + dir.string());
    ::chmod(dir.c_str(), 0700);

    // The devices connect to the address, the app to the name.
    JV_TRY(auto identity, authority.issueServerIdentity({ m_options.hostName, "localhost", m_options.address }));
    JV_TRY_STATUS(writeOwnerOnly(dir / "broker-cert.pem", identity.certificatePem));
    JV_TRY_STATUS(writeOwnerOnly(dir / "broker-key.pem", identity.privateKeyPem));
    JV_TRY_STATUS(writeOwnerOnly(caFile(), authority.certificatePem()));

    std::ostringstream config;
    config << "# Written by the local cloud at its start; it rewrites the password and\n"
           << "# ACL files and sends SIGHUP when sessions or devices change.\n";
    // Started as root, mosquitto would switch to its own user, which cannot
    // read these owner-only files.
    if (::geteuid() == 0) {
        if (passwd* entry = ::getpwuid(::geteuid()))
            config << "user " << entry->pw_name << "\n";
    }
    // A small write must not wait for the client's delayed ACK (some 40 ms
    // on an answer that follows an acknowledgement).
    config << "per_listener_settings false\n"
           << "set_tcp_nodelay true\n"
           << "persistence false\n"
           << "allow_anonymous false\n"
           << "pid_file " << pidFile().string() << "\n";
    // Only one of the two ways is configured, with the same two files behind both.
    // writeAccessFiles() makes the same choice when it decides whether to send a signal.
    if (!m_options.accessPlugin.empty())
        config << "plugin " << m_options.accessPlugin << "\n"
               << "plugin_opt_password_file " << passwordFile().string() << "\n"
               << "plugin_opt_acl_file " << aclFile().string() << "\n";
    else
        config << "password_file " << passwordFile().string() << "\n"
               << "acl_file " << aclFile().string() << "\n";
    // The certificate, key and TLS lines apply to the listener named before them, so they have to
    // follow it.
    config
           << "log_dest stderr\n"
           << "log_type error\nlog_type warning\nlog_type notice\nlog_type information\n"
           << "listener " << m_options.port << " " << m_options.address << "\n"
           << "certfile " << (dir / "broker-cert.pem").string() << "\n"
           << "keyfile " << (dir / "broker-key.pem").string() << "\n"
           << "tls_version tlsv1.2\n";
    JV_TRY_STATUS(writeOwnerOnly(configFile(), config.str()));
    {
        // The guard ends with this block because writeAccessFiles() takes m_lock itself.
        std::lock_guard guard(m_lock);
        m_prepared = true;
    }
    // Forced, because the fingerprint may still match from an earlier run while removeSecrets()
    // has deleted the password file.
    return writeAccessFiles(true);
}

Status CloudBrokerAccess::refresh()
{
    return writeAccessFiles(false);
}

std::pair<std::string, std::string> CloudBrokerAccess::deviceLogin(const std::string& devId)
{
    std::string password;
    bool added = false;
    {
        std::lock_guard guard(m_lock);
        // An empty password marks a device asked for the first time. Later calls return the same
        // one, so a device can log in again for as long as this object lives. A login asked for
        // before prepare() is kept here and written by it.
        auto& stored = m_devicePasswords[devId];
        if (stored.empty()) {
            stored = hexEncode(CloudCrypto::randomBytes(24));
            added = true;
        }
        password = stored;
    }
    // Called after the lock is released, since the rewrite takes it again. A known device changes
    // nothing and needs no rewrite.
    if (added)
        (void)refresh();
    return { kDeviceUserPrefix + devId, password };
}

std::pair<std::string, std::string> CloudBrokerAccess::cloudLogin() const
{
    return { kCloudUser, m_cloudPassword };
}

Status CloudBrokerAccess::writeAccessFiles(bool force)
{
    // Held to the end, so that two callers cannot mix the ACL file of one state with the password
    // file of another.
    std::lock_guard guard(m_lock);
    if (!m_prepared)
        return {};

    std::vector<Login> logins;
    std::ostringstream acl;
    acl << "# Who may reach which topics; rewritten by the local cloud.\n";
    // Holds the names already given a block. It starts with the cloud's own, so no session can add
    // a second login under that name.
    std::set<std::string> users { kCloudUser };

    // The cloud itself: every device's reports, commands to any device,
    // and what it owes apps on the home, group and user topics.
    logins.push_back({ kCloudUser, m_cloudPassword });
    acl << "\nuser " << kCloudUser << "\n"
        << "topic read smart/mb/in/+\n"
        << "topic write smart/mb/out/+\n"
        << "topic write m/ug/+\n"
        << "topic write m/dg/+\n"
        << "topic write +/mb/+\n";

    // Each live session gets a login of its own. One whose app or account is gone, or has a name
    // unfit for the files, gets none and thus cannot connect.
    for (const auto& session : m_store.liveSessions()) {
        auto app = m_store.app(session.appKey);
        auto account = m_store.account(session.uid);
        if (!app || !account || !isSafeName(app->appKey) || !isSafeName(account->uid))
            continue;
        std::string user = CloudCrypto::mqttUserName(app->appKey, session.sid);
        if (!users.insert(user).second)
            continue;
        Bytes kApp = CloudCrypto::appKeyMaterial(app->appSecret, app->imageSecret, app->appKey, app->bundleId);
        logins.push_back({ user, CloudCrypto::mqttPassword(kApp, session.sid, session.ecode, user, account->partnerIdentity) });

        acl << "\nuser " << user << "\n";
        acl << "topic read smart/mb/" << account->uid << "\n";
        // The app of another maker listens under the partner identity, an
        // empty one too ("/mb/<uid>").
        if ((account->partnerIdentity.empty() || isSafeName(account->partnerIdentity))
            && account->partnerIdentity != "smart")
            acl << "topic read " << account->partnerIdentity << "/mb/" << account->uid << "\n";
        CloudHomeStore homes(m_store);
        // "in" carries what a device reports and "out" what it is told, so an app reads the first
        // and writes the second. The device's own block further down grants the reverse.
        auto deviceTopics = [&acl](const CloudDevice& device) {
            if (!isSafeName(device.devId))
                return;
            acl << "topic read smart/mb/in/" << device.devId << "\n"
                << "topic write smart/mb/out/" << device.devId << "\n"
                << "topic write m/w/" << device.devId << "\n"
                << "topic read m/m/i/" << device.devId << "\n";
        };
        auto groupTopic = [&acl](const Value& group) {
            if (isSafeName(group["id"].stringValue()))
                acl << "topic read m/dg/" << group["id"].stringValue() << "\n";
        };
        // Owned homes and the homes whose invitation the account accepted;
        // a custom member's granted devices only.
        for (const auto& home : homes.homesOf(account->uid)) {
            // Without a role in the home, the account gets neither the home's topic nor those of
            // its meshes, devices and groups.
            if (homes.roleOf(home.homeId, account->uid) == CloudHomeStore::Role::None)
                continue;
            acl << "topic read m/ug/" << home.homeId << "\n";
            // The home's proprietary meshes: their gateways' topics.
            for (const auto& mesh : CloudMeshCalls::meshesOf(m_store, home.homeId, "mesh"))
                if (std::string meshId = mesh["meshId"].stringValue();
                    isSafeName(meshId) && CloudMeshCalls::seesMesh(homes, mesh, account->uid))
                    acl << "topic read smart/mb/in/" << meshId << "\n"
                        << "topic write smart/mb/out/" << meshId << "\n";
            for (const auto& device : homes.devicesSeenIn(home.homeId, account->uid))
                deviceTopics(device);
            for (const auto& group : homes.groupsSeenIn(home.homeId, account->uid))
                groupTopic(group);
        }
        // Devices and groups shared one by one do not depend on a role in a home, so they are
        // added outside the loop over homes.
        for (const auto& device : homes.devicesSharedTo(account->uid))
            deviceTopics(device);
        for (const auto& group : homes.groupsSharedTo(account->uid))
            groupTopic(group);
    }
    // Only devices that have asked deviceLogin() for a password are listed; one that is merely in
    // the store has no login yet.
    for (const auto& [devId, password] : m_devicePasswords) {
        if (!isSafeName(devId))
            continue;
        std::string user = kDeviceUserPrefix + devId;
        logins.push_back({ user, password });
        acl << "\nuser " << user << "\n"
            << "topic read smart/mb/out/" << devId << "\n"
            << "topic read m/w/" << devId << "\n"
            << "topic write smart/mb/in/" << devId << "\n"
            << "topic write m/m/i/" << devId << "\n";
        // A mesh gateway also serves its mesh's topics.
        std::string meshId = CloudHomeStore(m_store).deviceExtras(devId)["meshGatewayOf"].stringValue();
        // For other devices the field is empty, which isSafeName() refuses, so they get nothing
        // extra. The demo gateway "vmeshdemo-gateway" names "vmeshdemo" here and may thus read
        // smart/mb/out/vmeshdemo and write smart/mb/in/vmeshdemo.
        if (isSafeName(meshId))
            acl << "topic read smart/mb/out/" << meshId << "\n"
                << "topic write smart/mb/in/" << meshId << "\n";
    }

    // The hashes are salted anew each time, so the inputs decide whether
    // anything changed.
    std::string inputs = acl.str();
    // The zero bytes keep neighbouring fields apart: without them, user "ab" with password "c"
    // would look the same as "a" with "bc".
    for (const auto& login : logins)
        inputs += login.user + '\0' + login.password + '\0';
    std::string fingerprint = hexEncode(
        MessageDigest::digest(MessageDigest::Algorithm::SHA256, Bytes(inputs.begin(), inputs.end())));
    if (!force && fingerprint == m_fingerprint)
        return {};

    // The slow password hashing waits until a change is certain, so an idle refresh() stays cheap.
    std::string passwords;
    for (const auto& login : logins)
        passwords += login.user + ":" + passwordHash(login.password) + "\n";
    // Rights before logins: a login is never admitted without its rights.
    JV_TRY_STATUS(writeOwnerOnly(aclFile(), acl.str()));
    JV_TRY_STATUS(writeOwnerOnly(passwordFile(), passwords));
    // Set only once both files are written: after a failed write the old value stays, and the next
    // refresh() tries again.
    m_fingerprint = fingerprint;
    if (m_options.accessPlugin.empty())
        signalBroker();
    return {};
}

// The caller holds m_lock, which also guards m_reloads.
void CloudBrokerAccess::signalBroker()
{
    std::ifstream in(pidFile());
    long pid = 0;
    // A missing or unreadable pid file means there is no broker to tell. Values up to 1 are
    // refused because kill() takes 0 and negative numbers for process groups, and 1 is the init
    // process.
    if (!(in >> pid) || pid <= 1 || !isMosquitto(pid_t(pid)) || !catchesHangup(pid_t(pid)))
        return;
    if (::kill(pid_t(pid), SIGHUP) == 0)
        ++m_reloads;
}

std::size_t CloudBrokerAccess::reloadCount() const
{
    std::lock_guard guard(m_lock);
    return m_reloads;
}

// The configuration, ACL and certificates stay; the private key and the password file go. Clearing
// m_prepared keeps a later refresh() from writing the passwords back, until prepare() runs again.
void CloudBrokerAccess::removeSecrets()
{
    std::lock_guard guard(m_lock);
    std::error_code ignored;
    std::filesystem::remove(m_options.dir / "broker-key.pem", ignored);
    std::filesystem::remove(passwordFile(), ignored);
    m_prepared = false;
}
