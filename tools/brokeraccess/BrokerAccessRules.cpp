/*
 * Parses a broker's password and ACL texts into per-user tables and answers login and topic
 * questions from them. setPasswords and setAcl each replace their whole table, so until they are
 * called login and allows refuse everyone. A login goes through the user's stored hash to
 * passwordMatchesHash; a topic question walks the user's rules, with matches for reading and
 * writing a topic and covers for subscribing with a filter. Both of these compare the pieces that
 * levels cuts, one by one.
 */
#include "tools/brokeraccess/BrokerAccessRules.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <sstream>

namespace {

// Keeps empty levels: "a//b" gives "a", "", "b", and an empty text gives one empty level. The
// views point into the text, which must outlive them.
std::vector<std::string_view> levels(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = text.find('/', start);
        out.push_back(text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            return out;
        start = slash + 1;
    }
}

std::string trimmed(std::string_view text)
{
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos)
        return {};
    std::size_t end = text.find_last_not_of(" \t\r");
    return std::string(text.substr(begin, end - begin + 1));
}

std::string base64Decode(const std::string& text)
{
    std::string out((text.size() / 4 + 1) * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
        reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0)
        return {};
    // EVP_DecodeBlock counts the padding as zero bytes: "QQ==" yields n = 3, and taking off its
    // two "=" leaves the one real byte.
    std::size_t padding = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it)
        ++padding;
    out.resize(std::size_t(n) - padding);
    return out;
}

} // namespace

void BrokerAccessRules::setPasswords(std::string_view text)
{
    m_hashes.clear();
    std::istringstream in { std::string(text) };
    for (std::string line; std::getline(in, line);) {
        std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0)
            continue;
        // The first colon ends the name; a later line for the same user replaces the earlier one.
        m_hashes[line.substr(0, colon)] = trimmed(std::string_view(line).substr(colon + 1));
    }
}

void BrokerAccessRules::setAcl(std::string_view text)
{
    m_rules.clear();
    std::istringstream in { std::string(text) };
    std::vector<Rule>* current = nullptr;
    for (std::string raw; std::getline(in, raw);) {
        std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("user ", 0) == 0) {
            // std::map does not move its values, so the pointer stays good as users are added. A
            // second block for the same user adds to the same rules.
            current = &m_rules[trimmed(std::string_view(line).substr(5))];
            continue;
        }
        if (!current || line.rfind("topic ", 0) != 0)
            continue;
        std::istringstream words(line.substr(6));
        std::string first, pattern;
        words >> first >> pattern;
        Rule rule;
        if (first == "read" || first == "write" || first == "readwrite") {
            rule.read = first != "write";
            rule.write = first != "read";
            rule.pattern = pattern;
        } else {
            // "topic <pattern>" alone means both ways, as in mosquitto's file.
            rule.read = rule.write = true;
            rule.pattern = first;
        }
        // A line with a direction but no pattern grants nothing.
        if (!rule.pattern.empty())
            current->push_back(std::move(rule));
    }
}

bool BrokerAccessRules::passwordMatchesHash(const std::string& password, const std::string& hash)
{
    // The leading "$" makes an empty first part, hence five parts.
    std::vector<std::string> parts;
    std::istringstream in(hash);
    for (std::string part; std::getline(in, part, '$');)
        parts.push_back(part);
    // "", "7", iterations, salt, hash
    if (parts.size() != 5 || !parts[0].empty() || parts[1] != "7")
        return false;
    int iterations = std::atoi(parts[2].c_str());
    std::string salt = base64Decode(parts[3]);
    std::string expected = base64Decode(parts[4]);
    // A SHA-512 result has 64 bytes, and the comparison below reads that many from expected.
    if (iterations <= 0 || salt.empty() || expected.size() != 64)
        return false;
    unsigned char derived[64];
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
            int(salt.size()), iterations, EVP_sha512(), int(sizeof derived), derived) != 1)
        return false;
    // Takes the same time wherever the bytes first differ.
    return CRYPTO_memcmp(derived, expected.data(), sizeof derived) == 0;
}

bool BrokerAccessRules::login(const std::string& user, const std::string& password) const
{
    auto found = m_hashes.find(user);
    return found != m_hashes.end() && passwordMatchesHash(password, found->second);
}

bool BrokerAccessRules::matches(std::string_view filter, std::string_view topic)
{
    auto f = levels(filter);
    auto t = levels(topic);
    // Wildcards at the first level do not reach "$" topics.
    if (!topic.empty() && topic[0] == '$' && !f.empty() && (f[0] == "+" || f[0] == "#"))
        return false;
    for (std::size_t i = 0; i < f.size(); ++i) {
        // Looked at before the topic's length, so "a/#" matches "a" itself as well as "a/b/c".
        if (f[i] == "#")
            return true;
        if (i >= t.size())
            return false;
        if (f[i] != "+" && f[i] != t[i])
            return false;
    }
    return f.size() == t.size();
}

bool BrokerAccessRules::covers(std::string_view outer, std::string_view inner)
{
    auto o = levels(outer);
    auto n = levels(inner);
    for (std::size_t i = 0; i < o.size(); ++i) {
        if (o[i] == "#")
            return true;
        // An inner "#" reaches any depth, which an outer level other than "#" cannot cover.
        if (i >= n.size() || n[i] == "#")
            return false;
        if (o[i] == "+")
            continue;
        // "a/+" covers "a/b", but "a/b" does not cover "a/+".
        if (n[i] == "+" || o[i] != n[i])
            return false;
    }
    return o.size() == n.size();
}

// Rules only grant: one that fits is enough, and an unknown user gets nothing. For Subscribe a
// single rule must cover the whole filter; two narrower ones are not added up.
bool BrokerAccessRules::allows(const std::string& user, Access access, std::string_view topic) const
{
    auto found = m_rules.find(user);
    if (found == m_rules.end())
        return false;
    for (const auto& rule : found->second) {
        switch (access) {
        case Access::Read:
            if (rule.read && matches(rule.pattern, topic))
                return true;
            break;
        case Access::Write:
            if (rule.write && matches(rule.pattern, topic))
                return true;
            break;
        case Access::Subscribe:
            if (rule.read && covers(rule.pattern, topic))
                return true;
            break;
        }
    }
    return false;
}
