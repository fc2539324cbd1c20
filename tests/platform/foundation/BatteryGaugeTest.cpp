// The battery level from a fake power-supply tree: the first battery by
// name counts, mains, peripherals and unreadable supplies do not, no
// battery is -1.
#include <gtest/gtest.h>

#include "platform/foundation/BatteryGauge.h"
#include "tests/support/TestSupport.h"

namespace {

// One directory of the fake tree. The capacity is text so that a row can hold something that is no
// number, and an empty capacity or scope means that its file is not written.
struct Supply {
    std::string name, type, capacity, scope = {};
};

TEST(BatteryGaugeTest, TheFirstReadableBatteryCounts)
{
    struct Case {
        const char* name;
        std::vector<Supply> supplies;
        // A fraction from 0 to 1, so a capacity of "83" reads as 0.83, or -1 when no battery
        // counts.
        double level;
    };
    // The row for the first by name lists BAT1 before BAT0, so taking supplies in the order they
    // were made would give 0.20 instead of 0.90.
    const Case cases[] = {
        { "one battery", { { "BAT0", "Battery", "83" } }, 0.83 },
        { "mains only", { { "AC", "Mains", "" } }, -1 },
        { "nothing at all", {}, -1 },
        { "the first by name", { { "BAT1", "Battery", "20" }, { "BAT0", "Battery", "90" } }, 0.90 },
        { "an unreadable battery is skipped", { { "BAT0", "Battery", "full" }, { "BAT1", "Battery", "40" } }, 0.40 },
        { "out of range is clamped", { { "BAT0", "Battery", "130" } }, 1.0 },
        { "a mouse's battery is not the machine's", { { "AC", "Mains", "" }, { "hid-mouse", "Battery", "5", "Device" } }, -1 },
        { "the machine's battery beside a mouse's",
            { { "BAT0", "Battery", "60", "System" }, { "a-mouse", "Battery", "5", "Device" } }, 0.60 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own directory, or the supplies of the row before would still be found.
        testsupport::TempDir root;
        // Made here because the row without supplies writes no file, yet its root must exist.
        std::filesystem::create_directories(root / "power_supply");
        for (const auto& s : c.supplies) {
            testsupport::writeFile(root / "power_supply" / s.name / "type", s.type + "\n");
            if (!s.capacity.empty())
                testsupport::writeFile(root / "power_supply" / s.name / "capacity", s.capacity + "\n");
            if (!s.scope.empty())
                testsupport::writeFile(root / "power_supply" / s.name / "scope", s.scope + "\n");
        }
        BatteryGauge::setRoot(root / "power_supply");
        EXPECT_DOUBLE_EQ(BatteryGauge::level(), c.level);
    }
    // The root is static and outlives the test, while the directory it names belonged to the last
    // row.
    BatteryGauge::setRoot({});
}

TEST(BatteryGaugeTest, TheMachineBatterysChargingState)
{
    using State = BatteryGauge::State;
    // A supply that is plugged in but "Not charging" counts as Unplugged, and a missing status
    // file gives the same Unknown as the text "Unknown".
    struct Case {
        const char* status; // nullptr: no status file
        State state;
    } cases[] = {
        { "Charging", State::Charging },
        { "Full", State::Full },
        { "Discharging", State::Unplugged },
        { "Not charging", State::Unplugged },
        { "Unknown", State::Unknown },
        { nullptr, State::Unknown },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status ? c.status : "no status");
        testsupport::TempDir root;
        testsupport::writeFile(root / "power_supply" / "BAT0" / "type", "Battery\n");
        testsupport::writeFile(root / "power_supply" / "BAT0" / "capacity", "70\n");
        if (c.status)
            testsupport::writeFile(root / "power_supply" / "BAT0" / "status", std::string(c.status) + "\n");
        // A charging mouse says nothing of the machine.
        testsupport::writeFile(root / "power_supply" / "mouse" / "type", "Battery\n");
        testsupport::writeFile(root / "power_supply" / "mouse" / "scope", "Device\n");
        testsupport::writeFile(root / "power_supply" / "mouse" / "capacity", "10\n");
        // In the row without a status file this is the only status in the tree, so a gauge that
        // fell back to it would answer Charging instead of Unknown.
        testsupport::writeFile(root / "power_supply" / "mouse" / "status", "Charging\n");
        BatteryGauge::setRoot(root / "power_supply");
        EXPECT_EQ(BatteryGauge::state(), c.state);
    }
    // This root is an empty directory, which differs from the rows above: there a battery was
    // found and only its status was missing.
    testsupport::TempDir none;
    BatteryGauge::setRoot(none.path());
    EXPECT_EQ(BatteryGauge::state(), State::Unknown) << "no battery";
    BatteryGauge::setRoot({});
}

} // namespace
