#pragma once
// plugin.kv: a small text store per signed-in user, kept in the app's
// key-value store under "hybrid_kv_<uid>_<key>"; nobody signed in keeps
// nothing and reads nothing. get (key) answers the text or null; set
// ({"k", "v"} texts); remove (key). Bad arguments answer 1202.
//
// Thread-safety: main thread only.

#include <optional>

#include "features/panel/web/JVHybridPlugin.h"

class JVHybridKVPlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridKVPlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "kv"; }
    static bool requiresSingletonInstance() { return false; }
    JVHybridKVPlugin();
    // The store key; nothing while nobody is signed in.
    static std::optional<std::string> genUserDomainKVKey(const std::string& key);
};
