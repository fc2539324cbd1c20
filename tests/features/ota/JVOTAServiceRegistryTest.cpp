// The registry of upgrade services: which registered class claims which
// device record (each record exactly one), the order of registration, and
// the module service leaving shared devices and kind 8 alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "features/ota/ble/JVOTABLEService.h"
#include "features/ota/service/JVOTAGeneralProtocolImpl.h"
#include "features/ota/service/JVOTAGeneralService.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

namespace {

// Builds device records in memory and puts them to the registry in three ways: to each registered
// class's predicate, to the order of the list, and through the module service that picks a class.
// No broker or cloud is involved. The fixed id matters to the last test, where the check finds no
// cached device and so ends without waiting.
std::shared_ptr<JarvoSmartDeviceModel> registryRecord(std::uint64_t kind, std::uint64_t capability, bool shared = false)
{
    auto model = std::make_shared<JarvoSmartDeviceModel>();
    model->setDevId("not-cached");
    model->setDeviceType(kind);
    model->setCapability(capability);
    model->setIsShare(shared);
    return model;
}

// Bits 0 and 10 together, 1 + 1024 = 1025; either bit alone does not make a record dual-mode.
constexpr std::uint64_t kDualMode = (1u << 0) | (1u << 10);

} // namespace

TEST(OTAServiceRegistry, EachDeviceKindIsClaimedByExactlyOneService)
{
    struct Case {
        const char* what;
        std::uint64_t kind;
        std::uint64_t capability;
        const char* claimedBy;
    };
    const Case cases[] = {
        { "a Wi-Fi device", 0, 1u << 0, "JVOTAGeneralService" },
        { "an NB-IoT device", 3, 0, "JVOTAGeneralService" },
        { "a Zigbee sub-device", 2, 0, "JVOTAGeneralService" },
        { "a single-point Bluetooth device", 1, 1u << 10, "JVOTABLEService" },
        { "a proprietary mesh node", 6, 0, "JVOTABLEService" },
        { "a SIG mesh node", 12, 0, "JVOTABLEService" },
        { "a dual-mode single-point device goes the cloud's way", 1, kDualMode, "JVOTAGeneralService" },
        { "a dual-mode SIG mesh node too", 12, kDualMode, "JVOTAGeneralService" },
        { "Wi-Fi alone (bit 0) on a Bluetooth kind is not dual-mode", 1, 1u << 0, "JVOTABLEService" },
    };
    auto registered = JVOTARegisteredServices();
    for (const auto& c : cases) {
        auto model = registryRecord(c.kind, c.capability);
        int claims = 0;
        std::string first;
        // The loop goes on after the first claim, so an overlap counts 2 and a gap counts 0. Kind
        // 1 with capability 1025 must give one claim, by the general service; with capability 1
        // the one claim is the Bluetooth service's.
        for (const auto& cls : registered)
            if (cls.supportDeviceModel(*model)) {
                ++claims;
                if (first.empty())
                    first = cls.name;
            }
        EXPECT_EQ(claims, 1) << c.what;
        EXPECT_EQ(first, c.claimedBy) << c.what;
        // Asking the classes directly as well catches a registry entry whose name and predicate
        // belong to different classes.
        EXPECT_EQ(JVOTAGeneralService::supportDeviceModel(*model), std::string(c.claimedBy) == "JVOTAGeneralService")
            << c.what;
        EXPECT_EQ(JVOTABLEService::supportDeviceModel(*model), std::string(c.claimedBy) == "JVOTABLEService") << c.what;
    }
}

TEST(OTAServiceRegistry, TheGeneralServiceRegistersBeforeTheBluetoothOne)
{
    auto registered = JVOTARegisteredServices();
    // Gives the position in the list, or -1 for a name that is not registered.
    auto at = [&](const std::string& name) {
        for (std::size_t i = 0; i < registered.size(); ++i)
            if (registered[i].name == name)
                return int(i);
        return -1;
    };
    // Both must be found first: a missing general service would give -1, which is less than any
    // index and would pass the order check.
    ASSERT_GE(at("JVOTAGeneralService"), 0);
    ASSERT_GE(at("JVOTABLEService"), 0);
    EXPECT_LT(at("JVOTAGeneralService"), at("JVOTABLEService"));
    for (const auto& cls : registered)
        EXPECT_TRUE(cls.make && cls.make()) << cls.name << " makes a service";
}

TEST(OTAServiceRegistry, TheModuleServicePicksTheClaimingClassAndSkipsSharedAndKindEight)
{
    // The bluetooth flag is read only where checked is true; the first three rows expect no
    // service at all.
    struct Case {
        const char* what;
        std::shared_ptr<JarvoSmartDeviceModel> model;
        bool checked;
        bool bluetooth;
    };
    const Case cases[] = {
        { "a shared device", registryRecord(0, 1, true), false, false },
        { "a device of kind 8", registryRecord(8, 0), false, false },
        { "no record at all", nullptr, false, false },
        { "a Wi-Fi device", registryRecord(0, 1), true, false },
        { "a mesh node", registryRecord(6, 0), true, true },
    };
    for (const auto& c : cases) {
        // A new instance for each row, so a service left from an earlier row cannot be mistaken
        // for this one's.
        auto impl = std::make_shared<JVOTAGeneralProtocolImpl>();
        // The record is not in the home cache: the check ends at once.
        impl->checkFirmwareUpgrade(c.model, false, 0);
        EXPECT_EQ(impl->service() != nullptr, c.checked) << c.what;
        if (c.checked) {
            // The mesh row must pass this cast and the one to the general service below, so only
            // this one tells the two kinds apart.
            EXPECT_EQ(std::dynamic_pointer_cast<JVOTABLEService>(impl->service()) != nullptr, c.bluetooth) << c.what;
            auto general = std::dynamic_pointer_cast<JVOTAGeneralService>(impl->service());
            ASSERT_TRUE(general) << c.what;
            EXPECT_FALSE(general->isWaiting()) << c.what << ": nothing to wait for without a cached device";
        }
    }
}
