// The mosquitto plugin around BrokerAccessRules. Options:
//   plugin_opt_password_file <path>   mosquitto_passwd's form
//   plugin_opt_acl_file <path>        "user <name>" then "topic read|write|readwrite <filter>"
// Each file is read again whenever it has changed (the cloud renames a new
// one over it), checked at every login and every topic check, so what the
// cloud has written holds for the next packet the broker reads.

#include <sys/stat.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

extern "C" {
#include <mosquitto.h>
#include <mosquitto_broker.h>
#include <mosquitto_plugin.h>
}

#include "tools/brokeraccess/BrokerAccessRules.h"

namespace {

struct WatchedFile {
    std::string path;
    ino_t inode { 0 };
    timespec modified {};
    off_t size { -1 };

    // True when the file differs from the one read last (or is gone).
    bool changed(std::string& text)
    {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            bool was = size >= 0;
            size = -1;
            text.clear();
            return was;
        }
        if (info.st_ino == inode && info.st_size == size && info.st_mtim.tv_sec == modified.tv_sec
            && info.st_mtim.tv_nsec == modified.tv_nsec)
            return false;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
        inode = info.st_ino;
        size = info.st_size;
        modified = info.st_mtim;
        return true;
    }
};

struct Plugin {
    mosquitto_plugin_id_t* id { nullptr };
    std::mutex lock;
    WatchedFile passwords;
    WatchedFile acl;
    BrokerAccessRules rules;

    void refresh()
    {
        std::string text;
        // The ACL first: a login the new password file admits finds its
        // rights already in place.
        if (acl.changed(text))
            rules.setAcl(text);
        if (passwords.changed(text))
            rules.setPasswords(text);
    }
};

Plugin g_plugin;

int onBasicAuth(int, void* eventData, void*)
{
    auto* event = static_cast<mosquitto_evt_basic_auth*>(eventData);
    if (!event->username || !event->password)
        return MOSQ_ERR_AUTH;
    std::lock_guard guard(g_plugin.lock);
    g_plugin.refresh();
    return g_plugin.rules.login(event->username, event->password) ? MOSQ_ERR_SUCCESS : MOSQ_ERR_AUTH;
}

int onAclCheck(int, void* eventData, void*)
{
    auto* event = static_cast<mosquitto_evt_acl_check*>(eventData);
    const char* user = mosquitto_client_username(event->client);
    if (!user || !event->topic)
        return MOSQ_ERR_ACL_DENIED;
    BrokerAccessRules::Access access;
    switch (event->access) {
    case MOSQ_ACL_READ:
        access = BrokerAccessRules::Access::Read;
        break;
    case MOSQ_ACL_WRITE:
        access = BrokerAccessRules::Access::Write;
        break;
    case MOSQ_ACL_SUBSCRIBE:
        access = BrokerAccessRules::Access::Subscribe;
        break;
    case MOSQ_ACL_UNSUBSCRIBE:
        return MOSQ_ERR_SUCCESS;
    default:
        return MOSQ_ERR_ACL_DENIED;
    }
    std::lock_guard guard(g_plugin.lock);
    g_plugin.refresh();
    return g_plugin.rules.allows(user, access, event->topic) ? MOSQ_ERR_SUCCESS : MOSQ_ERR_ACL_DENIED;
}

} // namespace

extern "C" {

int mosquitto_plugin_version(int count, const int* versions)
{
    for (int i = 0; i < count; ++i)
        if (versions[i] == 5)
            return 5;
    return -1;
}

int mosquitto_plugin_init(mosquitto_plugin_id_t* identifier, void**, mosquitto_opt* options, int count)
{
    g_plugin.id = identifier;
    for (int i = 0; i < count; ++i) {
        std::string key = options[i].key ? options[i].key : "";
        std::string value = options[i].value ? options[i].value : "";
        if (key == "password_file")
            g_plugin.passwords.path = value;
        else if (key == "acl_file")
            g_plugin.acl.path = value;
    }
    if (g_plugin.passwords.path.empty() || g_plugin.acl.path.empty()) {
        mosquitto_log_printf(MOSQ_LOG_ERR, "broker access: password_file and acl_file are needed");
        return MOSQ_ERR_INVAL;
    }
    int rc = mosquitto_callback_register(identifier, MOSQ_EVT_BASIC_AUTH, onBasicAuth, nullptr, nullptr);
    if (rc == MOSQ_ERR_SUCCESS)
        rc = mosquitto_callback_register(identifier, MOSQ_EVT_ACL_CHECK, onAclCheck, nullptr, nullptr);
    return rc;
}

int mosquitto_plugin_cleanup(void*, mosquitto_opt*, int)
{
    if (g_plugin.id) {
        mosquitto_callback_unregister(g_plugin.id, MOSQ_EVT_BASIC_AUTH, onBasicAuth, nullptr);
        mosquitto_callback_unregister(g_plugin.id, MOSQ_EVT_ACL_CHECK, onAclCheck, nullptr);
    }
    return MOSQ_ERR_SUCCESS;
}

} // extern "C"
