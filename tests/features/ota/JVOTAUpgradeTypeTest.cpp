// The upgrade type of a device's firmware list and what an automatic check
// does with it; the texts of the offer and of "no new version".

#include <gtest/gtest.h>

#include "features/ota/general/JVOTAUpgradeType.h"

namespace {

JarvoSmartFirmwareUpgradeModel firmware(std::int64_t type, std::int64_t status, std::int64_t upgradeType,
    bool control = false)
{
    return JarvoSmartFirmwareUpgradeModel::fromJSON(Value::dict({ { "type", type }, { "upgradeStatus", status },
        { "upgradeType", upgradeType }, { "controlType", control }, { "typeDesc", "Module " + std::to_string(type) },
        { "desc", "Fixes" }, { "currentVersion", "1.0." + std::to_string(type) } }));
}

TEST(OTAUpgradeTypes, TypesOfFirmwareLists)
{
    using T = JVOTAUpgradeType;
    using A = JVOTAUpgradeType::Action;
    struct Case {
        const char* what;
        std::vector<JarvoSmartFirmwareUpgradeModel> list;
        T::Type type;
        bool forced;
        bool control;
        A online;
        A offline;
    };
    const Case cases[] = {
        { "an empty list", {}, T::Nothing, false, false, A::None, A::None },
        { "nothing waits", { firmware(0, 0, 2), firmware(9, 0, 0) }, T::Nothing, false, false, A::None, A::None },
        { "one to offer", { firmware(0, 1, 0) }, T::Offer, false, false, A::OfferAlert, A::None },
        { "forced", { firmware(0, 1, 2) }, T::Forced, true, false, A::OfferAlert, A::None },
        { "forced wins over an offer after it", { firmware(0, 1, 2), firmware(9, 1, 0) }, T::Forced, true, false,
            A::OfferAlert, A::None },
        { "forced wins over an offer before it", { firmware(0, 1, 0), firmware(9, 1, 2) }, T::Forced, true, false,
            A::OfferAlert, A::None },
        { "not offered unasked", { firmware(0, 1, 1), firmware(9, 1, 1) }, T::Quiet, false, false, A::None, A::None },
        { "under way after a forced one", { firmware(0, 1, 2), firmware(9, 2, 0) }, T::Upgrading, true, false,
            A::UpgradeScreen, A::UpgradeScreen },
        { "under way, usable meanwhile", { firmware(0, 2, 0, true) }, T::Upgrading, false, true, A::None, A::None },
        { "under way, not usable", { firmware(0, 2, 0, false) }, T::Upgrading, false, false, A::UpgradeScreen,
            A::UpgradeScreen },
        { "status 5 is under way too", { firmware(0, 5, 1) }, T::Upgrading, false, false, A::UpgradeScreen,
            A::UpgradeScreen },
        { "a forced one that installed counts not", { firmware(0, 0, 2), firmware(9, 1, 0) }, T::Offer, false, false,
            A::OfferAlert, A::None },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(T::of(c.list), c.type) << c.what;
        EXPECT_EQ(T::hasForceUpgrade(c.list), c.forced) << c.what;
        EXPECT_EQ(T::deviceControlType(c.list), c.control) << c.what;
        EXPECT_EQ(T::automaticAction(c.list, true), c.online) << c.what;
        EXPECT_EQ(T::automaticAction(c.list, false), c.offline) << c.what;
    }
}

TEST(OTAUpgradeTypes, OfferAndNoNewVersionTexts)
{
    std::vector<JarvoSmartFirmwareUpgradeModel> list = { firmware(0, 1, 0), firmware(9, 0, 0), firmware(1, 1, 1) };
    EXPECT_EQ(JVOTAUpgradeType::offerMessage(list), "Module 0 : \nFixes\nModule 1 : \nFixes\n");
    EXPECT_EQ(JVOTAUpgradeType::noNewVersionMessage(list), "Module 0: 1.0.0\nModule 9: 1.0.9\nModule 1: 1.0.1");
    EXPECT_EQ(JVOTAUpgradeType::noNewVersionMessage({}), "");
}

TEST(OTAUpgradeTypes, TypedFieldsOfTheCloudsAnswer)
{
    auto m = JarvoSmartFirmwareUpgradeModel::fromJSON(Value::dict({ { "type", "9" }, { "upgradeStatus", 1 },
        { "upgradeType", 2 }, { "controlType", "1" }, { "version", "2.1.0" }, { "fileSize", 1024 },
        { "md5", "abc" }, { "url", Value::null() } }));
    EXPECT_EQ(m.type, 9);
    EXPECT_EQ(m.upgradeStatus, 1);
    EXPECT_EQ(m.upgradeType, 2);
    EXPECT_TRUE(m.controlType);
    EXPECT_EQ(m.version, "2.1.0");
    EXPECT_EQ(m.fileSize, "1024");
    EXPECT_EQ(m.url, "");
    EXPECT_EQ(m.json["md5"], Value("abc")) << "the whole answer stays";
    auto none = JarvoSmartFirmwareUpgradeModel::fromJSON(Value("not an object"));
    EXPECT_EQ(none.type, 0);
    EXPECT_EQ(none.json, Value::dict());
}

} // namespace
