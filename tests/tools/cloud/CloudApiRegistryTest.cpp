#include <gtest/gtest.h>

#include "tools/cloud/CloudApiRegistry.h"

namespace {

CloudApiEntry accepting(std::vector<std::string> versions)
{
    return CloudApiEntry { std::move(versions), false, [](CloudCallContext&) { return CloudReply::ok(); } };
}

// The registration that answers `version`, named by its version list ("*"
// for any version), or "none".
std::string answerer(const CloudApiRegistry& registry, const char* version)
{
    auto entry = registry.find("jarvo.m.device.get", version);
    if (!entry)
        return "none";
    std::string name;
    for (const auto& v : entry->versions)
        name += (name.empty() ? "" : ",") + v;
    return name.empty() ? "*" : name;
}

} // namespace

TEST(CloudApiRegistry, EntriesOfOneNameAnswerTheirOwnVersions)
{
    using Versions = std::vector<std::string>;
    struct Case {
        std::vector<Versions> added;
        std::vector<std::pair<const char*, const char*>> expected; // version -> answering entry
    };
    const Case cases[] = {
        { { { "3.1" }, { "1.0" } }, { { "3.1", "3.1" }, { "1.0", "1.0" }, { "2.0", "none" } } },
        { { { "1.0" }, { "1.0", "1.1" } }, { { "1.0", "1.0,1.1" }, { "1.1", "1.0,1.1" } } },
        { { { "1.0", "2.0" }, { "2.0" } }, { { "1.0", "none" }, { "2.0", "2.0" } } },
        { { { "3.1" }, {} }, { { "3.1", "*" }, { "9.9", "*" } } },
        { { {}, { "1.0" } }, { { "1.0", "1.0" }, { "3.1", "none" } } },
    };
    for (const auto& c : cases) {
        CloudApiRegistry registry;
        for (const auto& versions : c.added)
            registry.add("jarvo.m.device.get", accepting(versions));
        for (const auto& [version, entry] : c.expected)
            EXPECT_EQ(answerer(registry, version), entry) << "version " << version;
    }
    EXPECT_FALSE(CloudApiRegistry().find("jarvo.m.device.get", "1.0"));
}
