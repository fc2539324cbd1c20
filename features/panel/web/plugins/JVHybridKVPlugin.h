#pragma once
// plugin.kv: a small text store per signed-in user, kept in the app's
// key-value store under "hybrid_kv_<uid>_<key>"; nobody signed in keeps
// nothing and reads nothing. get (key) answers the text or null; set
// ({"k", "v"} texts); remove (key). Bad arguments answer 1202.
//
// What each page host writes is bounded: at most kMaxEntriesPerHost keys
// per user and host (a new key past that drops the host's least recently
// written one), each kept kMaxAge seconds from its last write on the
// platform clock (then it reads as null and is dropped). The host's
// entries and their write times live in "hybrid_kv_index_<uid>_<host>".
//
// Thread-safety: main thread only.

#include <optional>
#include <string>

#include "features/panel/web/JVHybridPlugin.h"

class JVHybridKVPlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridKVPlugin, JVHybridPlugin)
public:
    static constexpr std::size_t kMaxEntriesPerHost = 200;
    static constexpr double kMaxAge = 30 * 24 * 3600.0;

    static std::string pluginName() { return "kv"; }
    static bool requiresSingletonInstance() { return false; }
    JVHybridKVPlugin();
    // The store key; nothing while nobody is signed in.
    static std::optional<std::string> genUserDomainKVKey(const std::string& key);

private:
    // The host of the page this plugin answers; empty when unknown.
    std::string pageHost() const;
};
