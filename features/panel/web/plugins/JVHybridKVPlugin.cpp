/*
 * Stores small texts for the signed-in user on behalf of web pages and limits how much each page
 * host may keep. Values are stored per user and key, while a separate index per user and host
 * records when each key was last written. The handlers build that index afresh for a call, and
 * building it already deletes overdue entries, so even a read can change the store. Without a
 * signed-in user there is no store key, and reads give null while writes do nothing.
 */
#include "features/panel/web/plugins/JVHybridKVPlugin.h"

#include "features/panel/web/JVHybridDomainRulesManager.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/Dispatch.h"
#include "platform/webkit/WKWebView.h"
#include "sdk/base/account/JarvoSmartUser.h"

#include <set>
#include <vector>

JV_HYBRID_REGISTER_PLUGIN(JVHybridKVPlugin);

namespace {

// The keys one page host wrote for the signed-in user, with their last
// write times; dropped entries leave the store with it.
class KVHostIndex {
public:
    explicit KVHostIndex(const std::string& host)
    {
        // Without a user m_key stays empty and the entries stay an empty dictionary, so lookups
        // find nothing and save does nothing.
        auto user = JarvoSmartUser::sharedInstance();
        if (!user->isLogin() || user->uid().empty())
            return;
        m_key = "hybrid_kv_index_" + user->uid() + "_" + host;
        Value stored = JVSLKVOperator::stringValueForKey(m_key);
        // Text that does not parse, and JSON that is not an object, both end as an empty index
        // instead of failing the page's call.
        if (stored.isString())
            m_entries = Value::fromJSON(stored.stringValue()).value_or(Value::dict());
        if (!m_entries.isDictionary())
            m_entries = Value::dict();
        dropExpired();
    }

    // Knows only the keys dropped while this object was being constructed; an index built later
    // has no record of them.
    bool expired(const std::string& key) const { return m_expired.contains(key); }

    // Room is made only for a key the index lacks. With 200 entries, a new key drops the oldest
    // one and the count returns to 200, while rewriting a known key drops nothing and just renews
    // its time.
    void wrote(const std::string& key)
    {
        if (!m_entries.contains(key))
            while (m_entries.count() >= JVHybridKVPlugin::kMaxEntriesPerHost)
                drop(oldest());
        m_entries.set(key, Value(Clock::current().wallNow()));
        save();
    }

    void removed(const std::string& key)
    {
        if (!m_entries.contains(key))
            return;
        m_entries.remove(key);
        save();
    }

    // Writes the whole index back as JSON text, because the store is used here for strings.
    void save() const
    {
        if (!m_key.empty())
            JVSLKVOperator::setStringValue_forKey(Value(m_entries.toJSON(false)), m_key);
    }

private:
    void dropExpired()
    {
        TimeInterval now = Clock::current().wallNow();
        bool changed = false;
        for (const auto& key : keys())
            if (now - m_entries[key].doubleValue() >= JVHybridKVPlugin::kMaxAge) {
                m_expired.insert(key);
                drop(key);
                changed = true;
            }
        if (changed)
            save();
    }

    // A linear scan for the smallest write time: with a at 30, b at 10 and c at 20 it returns b.
    // The strict comparison keeps the first of two equal times.
    std::string oldest() const
    {
        std::string found;
        double at = 0;
        for (const auto& key : keys())
            if (found.empty() || m_entries[key].doubleValue() < at) {
                found = key;
                at = m_entries[key].doubleValue();
            }
        return found;
    }

    // Removes the value and its index entry but does not save the index; wrote and dropExpired
    // save once after their drops.
    void drop(const std::string& key)
    {
        if (auto storeKey = JVHybridKVPlugin::genUserDomainKVKey(key))
            JVSLKVOperator::removeValueForKey(*storeKey);
        m_entries.remove(key);
    }

    // Returns a copy, because dropExpired removes entries while looping and must not iterate over
    // the dictionary it is changing.
    std::vector<std::string> keys() const
    {
        std::vector<std::string> all;
        for (const auto& [key, at] : m_entries.dictionaryValue())
            all.push_back(key);
        return all;
    }

    std::string m_key;
    Value m_entries { Value::dict() };
    std::set<std::string> m_expired;
};

} // namespace

std::optional<std::string> JVHybridKVPlugin::genUserDomainKVKey(const std::string& key)
{
    auto user = JarvoSmartUser::sharedInstance();
    if (!user->isLogin() || user->uid().empty())
        return std::nullopt;
    return "hybrid_kv_" + user->uid() + "_" + key;
}

// Without a web view or a URL that parses the host is empty, so such pages share one index per
// user.
std::string JVHybridKVPlugin::pageHost() const
{
    auto web = webView();
    auto parts = web ? JVHybridURLParts::of(web->URL()) : std::nullopt;
    return parts ? parts->host : std::string();
}

JVHybridKVPlugin::JVHybridKVPlugin()
{
    sync("get", [this](const Value& key) {
        if (!key.isString())
            return JVP_RetError(JVHybridErrorBadParameter, "");
        KVHostIndex index(pageHost());
        if (index.expired(key.stringValue()))
            return JVP_RetData(Value::null());
        auto storeKey = genUserDomainKVKey(key.stringValue());
        Value stored = storeKey ? JVSLKVOperator::stringValueForKey(*storeKey) : Value();
        return JVP_RetData(stored.isString() ? stored : Value::null());
    });
    sync("set", [this](const Value& pair) {
        if (!pair["k"].isString() || !pair["v"].isString())
            return JVP_RetError(JVHybridErrorBadParameter, "");
        if (auto storeKey = genUserDomainKVKey(pair["k"].stringValue())) {
            // The index must be handled before the value is stored. Constructing it deletes
            // overdue entries, so if this key's old entry were overdue, a value stored earlier
            // would be deleted with it.
            KVHostIndex(pageHost()).wrote(pair["k"].stringValue());
            JVSLKVOperator::setStringValue_forKey(pair["v"], *storeKey);
        }
        return JVP_RetVoid();
    });
    sync("remove", [this](const Value& key) {
        if (!key.isString())
            return JVP_RetError(JVHybridErrorBadParameter, "");
        if (auto storeKey = genUserDomainKVKey(key.stringValue())) {
            JVSLKVOperator::removeValueForKey(*storeKey);
            KVHostIndex(pageHost()).removed(key.stringValue());
        }
        return JVP_RetVoid();
    });
}
