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

// One handler per call and version: a second registration that would
// answer a version an earlier one answers is refused and the first stays,
// unless a test stands in for the call on purpose.
TEST(CloudApiRegistry, EntriesOfOneNameAnswerTheirOwnVersionsAndASecondForOneVersionIsRefused)
{
    using Versions = std::vector<std::string>;
    struct Case {
        std::vector<Versions> added;
        std::vector<bool> accepted;
        std::vector<std::pair<const char*, const char*>> expected; // version -> answering entry
    };
    const Case cases[] = {
        { { { "3.1" }, { "1.0" } }, { true, true }, { { "3.1", "3.1" }, { "1.0", "1.0" }, { "2.0", "none" } } },
        { { { "1.0" }, { "1.0", "1.1" } }, { true, false }, { { "1.0", "1.0" }, { "1.1", "none" } } },
        { { { "1.0", "2.0" }, { "2.0" } }, { true, false }, { { "1.0", "1.0,2.0" }, { "2.0", "1.0,2.0" } } },
        { { { "3.1" }, {} }, { true, false }, { { "3.1", "3.1" }, { "9.9", "none" } } },
        { { {}, { "1.0" } }, { true, false }, { { "1.0", "*" }, { "3.1", "*" } } },
    };
    for (const auto& c : cases) {
        CloudApiRegistry registry;
        for (std::size_t i = 0; i < c.added.size(); ++i)
            EXPECT_EQ(registry.add("jarvo.m.device.get", accepting(c.added[i])), c.accepted[i]) << "entry " << i;
        for (const auto& [version, entry] : c.expected)
            EXPECT_EQ(answerer(registry, version), entry) << "version " << version;
    }
    EXPECT_FALSE(CloudApiRegistry().find("jarvo.m.device.get", "1.0"));
}

TEST(CloudApiRegistry, AStandInReplacesTheEntriesOfItsVersionsOnly)
{
    CloudApiRegistry registry;
    ASSERT_TRUE(registry.add("jarvo.m.device.get", accepting({ "1.0", "2.0" })));
    ASSERT_TRUE(registry.add("jarvo.m.device.get", accepting({ "3.1" })));
    registry.replace("jarvo.m.device.get", accepting({ "2.0" }));
    EXPECT_EQ(answerer(registry, "1.0"), "none");
    EXPECT_EQ(answerer(registry, "2.0"), "2.0");
    EXPECT_EQ(answerer(registry, "3.1"), "3.1");
}
