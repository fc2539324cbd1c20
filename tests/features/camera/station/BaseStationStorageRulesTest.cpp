// The station storage's decisions as tables: the kind a bit set and a
// current value give, the selector's options, tick and written value, and
// the capacity figures with the station's own free space.

#include <gtest/gtest.h>

#include "features/camera/station/JVBaseStationStorageRules.h"

using namespace JVBaseStationStorageRules;

TEST(BaseStationStorageRules, TheCurrentKindIsWhatTheStationSupports)
{
    struct Case {
        std::uint64_t supported, current;
        const char* key;
    } cases[] = {
        { 3, 1, "ipc_bases_storage_sdcard" },
        { 3, 2, "ipc_bases_storage_hdd" },
        { 1, 1, "ipc_bases_storage_sdcard" },
        { 2, 2, "ipc_bases_storage_hdd" },
        { 1, 2, "ipc_bases_storage_none" }, // records to a kind it lacks
        { 2, 1, "ipc_bases_storage_none" },
        { 0, 1, "ipc_bases_storage_none" },
        { 3, 0, "ipc_bases_storage_none" },
        { 3, 3, "ipc_bases_storage_none" }, // both bits is no single kind
    };
    for (const auto& c : cases)
        EXPECT_EQ(kindKey(currentKind(c.supported, c.current)), c.key) << c.supported << " & " << c.current;
}

TEST(BaseStationStorageRules, TheSelectorOffersTheSupportedKindsAndWritesThePick)
{
    struct Case {
        std::uint64_t supported;
        std::int64_t current;
        std::vector<std::uint64_t> kinds;
        std::optional<std::size_t> selected;
        std::vector<std::uint64_t> written; // per option
    } cases[] = {
        { 3, 1, { 1, 2 }, 0, { 1, 2 } },
        { 3, 2, { 1, 2 }, 1, { 1, 2 } },
        { 3, 0, { 1, 2 }, std::nullopt, { 1, 2 } },
        { 3, 7, { 1, 2 }, std::nullopt, { 1, 2 } }, // out of range: nothing ticked, never past the list
        { 3, -1, { 1, 2 }, std::nullopt, { 1, 2 } },
        { 1, 1, { 1 }, 0, { 1 } },
        { 1, 2, { 1 }, std::nullopt, { 1 } },
        { 2, 2, { 2 }, 0, { 2 } },
        { 2, 1, { 2 }, std::nullopt, { 2 } },
        { 0, 1, {}, std::nullopt, {} },
        { 4, 1, {}, std::nullopt, {} },
    };
    for (const auto& c : cases) {
        auto got = choice(c.supported, c.current);
        EXPECT_EQ(got.kinds, c.kinds) << c.supported << "/" << c.current;
        EXPECT_EQ(got.selected, c.selected) << c.supported << "/" << c.current;
        for (std::size_t i = 0; i < c.written.size(); ++i)
            EXPECT_EQ(valueForPick(c.supported, i), c.written[i]) << c.supported << " option " << i;
    }
}

TEST(BaseStationStorageRules, TheCapacityShowsGigabytesAndTheRestIsTheDifferenceOfTheRowsAbove)
{
    auto info = [](Value total, Value used, Value free) {
        return Value::dict({ { "totalSpace", total }, { "usedSpace", used }, { "freeSpace", free } });
    };
    struct Case {
        Value info;
        std::array<std::string, 3> texts;
    } cases[] = {
        { info(62914560, 10485760, 52428800), { "60.00G", "10.00G", "50.00G" } },
        // The station's own free figure is not shown: the rows add up.
        { info(62914560, 10485760, 51380224), { "60.00G", "10.00G", "50.00G" } },
        // 29.674 G less 1.000 G: the printed 29.67 - 1.00, not the 28.674 of the raw figures.
        { info(31115346, 1048576, 29000000), { "29.67G", "1.00G", "28.67G" } },
        { info(2103443, 1052770, 0), { "2.01G", "1.00G", "1.01G" } },
        // A disk past a float's seven digits: the rest still adds up to the digits shown.
        { info(976562512000080LL, 12000080, 990000000), { "931322560.00G", "11.44G", "931322548.56G" } },
        { Value::dict({}), { "0.00G", "0.00G", "0.00G" } }, // a capacity text that did not split
        { info(0, 0, 0), { "0.00G", "0.00G", "0.00G" } },
        // Figures that cannot hold: nothing above the total, nothing negative.
        { info(0, 512, 1024), { "0.00G", "0.00G", "0.00G" } },
        { info(1048576, 2097152, 1048576), { "1.00G", "1.00G", "0.00G" } },
        { info(-5, -1, -1), { "0.00G", "0.00G", "0.00G" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(capacityTexts(c.info), c.texts) << c.info.toJSON();
}
