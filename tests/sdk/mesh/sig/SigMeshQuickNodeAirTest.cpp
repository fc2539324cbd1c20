// One quick-provisioning batch against the simulated devices on the air,
// on the roads where a device does not go along: one that refuses its
// address once and takes it in the next round, one that never confirms the
// keys, and a batch where every device refuses, which gets no keys at all.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "sdk/mesh/sig/JarvoSmartSIGMeshSearch.h"
#include "sdk/mesh/sig/QuickProvisioningNode.h"
#include "tests/sdk/mesh/sig/SigMeshAirWorld.h"

using namespace sigmeshtest;

namespace {

// The index k goes into both the name and the last byte of the mac, so k = 10 gives "sigbatch10"
// and "dc234d00020a". The tests tell devices apart by mac, so each record of a batch needs its own
// k.
Value quickRecord(int k, const std::string& fault)
{
    // Twelve hex digits and the closing null fill the buffer exactly. A k above 255 would lose its
    // last digit: 256 ends in "10", the same mac as k = 16.
    char mac[13];
    std::snprintf(mac, sizeof mac, "dc234d0002%02x", k);
    return Value::dict({ { "name", "sigbatch" + std::to_string(k) }, { "mac", mac }, { "type", "4101" },
        { "productId", "sigq0001" }, { "fault", fault } });
}

class QuickHeard : public JarvoSmartSIGMeshSearchDelegate {
public:
    // A device heard again replaces its own entry, so the size of the map counts distinct devices,
    // not advertisements.
    void didDiscoverSIGMeshDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info) override { byMac[info.mac] = info; }
    std::map<std::string, JarvoSmartSIGMeshDiscoverDeviceInfo> byMac;
};

class QuickBatchReports : public QuickProvisioningNodeDelegate {
public:
    void nodeWithQuickProvisionFailure(QuickProvisioningNode&, const JarvoSmartSIGMeshDiscoverDeviceInfo& device,
        const NSError& error) override
    {
        // Only the last code of a device is kept, so a second failure for the same mac would
        // replace the first.
        failed[device.mac] = error.code();
    }
    void nodeWithQuickProvisionCompleted(QuickProvisioningNode&,
        const std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo>& devices) override
    {
        // Ends are counted rather than flagged, so that a batch reporting its end twice can be
        // told from one reporting it once.
        ++ends;
        for (const auto& device : devices)
            completed.push_back(device.mac);
    }
    std::map<std::string, long> failed;
    std::vector<std::string> completed;
    int ends { 0 };
};

bool quickLogged(const meshtest::MeshLogCapture& logs, const std::string& text)
{
    for (const std::string& line : logs.lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(SigMeshQuickNodeAirTest, DevicesThatDoNotGoAlongEndWithTheirOwnReport)
{
    // The numbers in completed and failed are positions in faults. They become macs only after the
    // run, when the expected results are built.
    struct Case {
        const char* what;
        std::vector<std::string> faults;
        std::vector<int> completed;
        std::map<int, long> failed;
        bool keysSent;
    } cases[] = {
        { "a device that refuses once takes its address in the next round", { "", "refuseAddressOnce", "" },
            { 0, 1, 2 }, {}, true },
        { "a device that never confirms the keys is left out", { "", "noReceipt", "" }, { 0, 2 }, { { 1, 804 } },
            true },
        { "a batch that refuses every address gets no keys", { "refuseAddress", "refuseAddress" }, {},
            { { 0, 801 }, { 1, 801 } }, false },
    };
    for (const Case& c : cases) {
        // Capture and world are made anew for each case, so the search for the key log line at the
        // end reads this case's lines.
        meshtest::MeshLogCapture logs;
        MeshWorld world;
        std::vector<Value> records;
        for (std::size_t k = 0; k < c.faults.size(); ++k)
            records.push_back(quickRecord(int(k), c.faults[k]));
        world.addMesh(records, "all");
        auto heard = std::make_shared<QuickHeard>();
        auto search = JarvoSmartSIGMeshSearch::create();
        search->setDelegate(heard);
        search->setIsActive(true);
        search->startSearch();
        // The lookups by mac below need every device heard. Operator [] would quietly add an empty
        // record for a missing one.
        ASSERT_TRUE(world.until([&] { return heard->byMac.size() == c.faults.size(); })) << c.what;
        search->stopSearch();

        std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> devices;
        std::vector<std::string> macs;
        for (std::size_t k = 0; k < c.faults.size(); ++k) {
            // Going through the records, not the map of heard devices, keeps the batch in the
            // order of faults, which the positions in the case table rely on.
            std::string mac = records[k]["mac"].stringValue();
            JarvoSmartSIGMeshDiscoverDeviceInfo device = heard->byMac[mac];
            char nodeId[5];
            // Addresses are spaced by eight: k = 0, 1, 2 give "0300", "0308", "0310". Four digits
            // and the null fill nodeId.
            std::snprintf(nodeId, sizeof nodeId, "%04x", unsigned(0x0300 + 8 * k));
            device.nodeId = nodeId;
            devices.push_back(device);
            macs.push_back(mac);
        }
        auto batch = std::make_shared<QuickBatchReports>();
        // The node gets the first device's peripheral along with the whole list, so devices must
        // not be empty here.
        auto node = QuickProvisioningNode::create(devices.front().peripheral,
            JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH), world.stateManager, devices, batch);
        node->start();
        ASSERT_TRUE(world.until([&] { return batch->ends > 0; }, 120.0, 0.25)) << c.what;
        // The wait above stops at the first end report. Settling leaves time for a second one,
        // which the count of ends would then show.
        world.settle();

        EXPECT_EQ(batch->ends, 1) << c.what;
        std::vector<std::string> completed;
        for (int k : c.completed)
            completed.push_back(macs[std::size_t(k)]);
        // Vectors compare in order, so the devices must be reported in batch order: positions 0
        // and 2 mean "dc234d000200", then "dc234d000202".
        EXPECT_EQ(batch->completed, completed) << c.what;
        std::map<std::string, long> failed;
        for (auto [k, code] : c.failed)
            failed[macs[std::size_t(k)]] = code;
        // Comparing whole maps also catches a failure nobody expected, such as one reported for
        // the device that refuses only once.
        EXPECT_EQ(batch->failed, failed) << c.what;
        // The text is matched letter for letter, so this string has to follow the log line if that
        // line is ever reworded.
        EXPECT_EQ(quickLogged(logs, "begin destributeKeyData"), c.keysSent) << c.what;
        EXPECT_EQ(world.stateManager->meshState().netKey, kNetKey) << c.what << ": the home keys stay";
        EXPECT_FALSE(node->isRunning()) << c.what;
    }
}
