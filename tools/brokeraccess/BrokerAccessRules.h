#pragma once
// BrokerAccessRules: who may log in to the broker and reach which topics,
// as the local cloud writes them (mosquitto's password file and ACL file
// forms), and the answers to the broker's questions.
//
//   BrokerAccessRules rules;
//   rules.setPasswords("dev_a:$7$101$<salt>$<hash>\n");
//   rules.setAcl("user dev_a\ntopic read smart/mb/out/a\n");
//   rules.login("dev_a", "secret");                  // true for the right one
//   rules.allows("dev_a", Access::Subscribe, "smart/mb/out/+");  // false
//
// A subscription is allowed only when every topic it can match is readable,
// so a filter wider than the rights is refused, not granted and starved.
// Thread-safety: none; the plugin holds its own lock.

#include <map>
#include <string>
#include <string_view>
#include <vector>

class BrokerAccessRules {
public:
    enum class Access { Read, Write, Subscribe };

    void setPasswords(std::string_view text);
    void setAcl(std::string_view text);

    bool login(const std::string& user, const std::string& password) const;
    bool allows(const std::string& user, Access access, std::string_view topic) const;

    // MQTT matching: does the filter (with + and #) match the topic name?
    static bool matches(std::string_view filter, std::string_view topic);
    // Does every topic the inner filter matches also match the outer one?
    static bool covers(std::string_view outer, std::string_view inner);
    // mosquitto_passwd's "$7$<iterations>$<base64 salt>$<base64 hash>".
    static bool passwordMatchesHash(const std::string& password, const std::string& hash);

private:
    struct Rule {
        bool read { false };
        bool write { false };
        std::string pattern;
    };
    std::map<std::string, std::string> m_hashes;
    std::map<std::string, std::vector<Rule>> m_rules;
};
