#pragma once
// JVConfigPath: the address of one configured value.

#include <string>

struct JVConfigPath {
    std::string group;
    std::string name;
    std::string key;

    static JVConfigPath initWithGroup(std::string group, std::string name, std::string key)
    {
        return JVConfigPath { std::move(group), std::move(name), std::move(key) };
    }
    // "<group>.<name>.<key>", the key of the hub's observer map.
    std::string observerPath() const { return group + "." + name + "." + key; }
};
