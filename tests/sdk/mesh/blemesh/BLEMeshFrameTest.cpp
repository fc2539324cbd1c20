// Command frames and their gateway text, the sequence numbers, and node
// advertisements.

#include <gtest/gtest.h>

#include "platform/foundation/Hex.h"
#include "sdk/mesh/blemesh/JVBLEMeshCommand.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVBLEMeshNodeId.h"
#include "sdk/mesh/blemesh/JVBleMeshDeviceModel.h"

namespace {

JVBLEMeshCommand command(std::uint64_t type, std::uint32_t address, bool group, std::vector<std::string> params,
    std::string pcc = "0108")
{
    JVBLEMeshCommand c;
    c.commandType = type;
    c.address = address;
    c.isGroup = group;
    c.pcc = std::move(pcc);
    c.dataParams = std::move(params);
    return c;
}

class BLEMeshFrame : public ::testing::Test {
protected:
    void TearDown() override { JVBLEMeshCommand::resetSequenceForTesting(); }
};

} // namespace

TEST_F(BLEMeshFrame, FramesAndGatewayTextsByDestination)
{
    struct Case {
        JVBLEMeshCommand command;
        const char* frame;
        const char* raw;
    };
    const Case cases[] = {
        { command(173, 0x0100, false, { "00" }), "0a0b0100000100e3010800", "01 00 e3 0108 00" },
        { command(171, 0x8001, true, { "01", "01", "80" }, "0001"), "0a0b0100000180d70001010180", "01 80 d7 0001 01 01 80" },
        { command(176, 0x0500, false, { "01" }, "0001"), "0a0b0100000500d0000101", "05 00 d0 0001 01" },
        { command(175, 0, false, { "00" }, "01 08"), "0a0b0100000000cf010800", "00 00 cf 01 08 00" },
        { command(188, 0x0500, false, {}, "0001"), "0a0b0100000500ea0001", "05 00 ea 0001" },
    };
    for (const auto& c : cases) {
        JVBLEMeshCommand::setSequenceForTesting(0x0a, 0x0b, 0x01);
        EXPECT_EQ(hexEncode(c.command.command()), c.frame);
        EXPECT_EQ(c.command.raw(), c.raw);
        EXPECT_EQ(c.command.raw(), c.raw) << "the gateway text takes no sequence number";
    }
}

TEST_F(BLEMeshFrame, GroupCommandsAreTheSameOnTheLinkAndThroughTheGateway)
{
    struct Case {
        JVBLEMeshCommand command;
        const char* frame;
        const char* raw;
    };
    const Case cases[] = {
        // Node 10 joins and leaves 8001: the group's low byte first.
        { JVBLEMeshManager::handleGroupCommand(0x0a00, "ffff", 0x8001, true), "0a0b0100000a00d7ffff010180",
            "0a 00 d7 ffff 01 01 80" },
        { JVBLEMeshManager::handleGroupCommand(0x0a00, "ffff", 0x8001, false), "0a0b0100000a00d7ffff000180",
            "0a 00 d7 ffff 00 01 80" },
        // Who holds 8001: the group as destination and parameter, high byte first.
        { JVBLEMeshManager::devicesAddressWithGroupAddressCommand(0x8001, "ffff"), "0a0b0100008001e0ffffffff8001",
            "80 01 e0 ffff ff ff 80 01" },
        { JVBLEMeshManager::deleteGroupAddressCommand(0x8002, "ffff"), "0a0b010000ffffd7ffff000280",
            "ff ff d7 ffff 00 02 80" },
    };
    for (const auto& c : cases) {
        JVBLEMeshCommand::setSequenceForTesting(0x0a, 0x0b, 0x01);
        EXPECT_EQ(hexEncode(c.command.command()), c.frame);
        EXPECT_EQ(c.command.raw(), c.raw);
    }
}

TEST_F(BLEMeshFrame, LightModeSensorAndCountdownCommands)
{
    struct Case {
        const char* name;
        JVBLEMeshCommand command;
        const char* frame;
    };
    const Case cases[] = {
        { "light mode to node 5", JVBLEMeshManager::lightModelCommand(0x0500, "0001", false, { "02", "10" }),
            "0a0b0100000500e200010210" },
        { "light mode to group 8001", JVBLEMeshManager::lightModelCommand(0x8001, "0001", true, { "01" }),
            "0a0b0100000180e2000101" },
        // Points 1 and 101 of a sensor: each id as two hex digits after "10".
        { "sensor state", JVBLEMeshManager::sensorStateCommand(0x0300, { 1, 101 }, "1102"), "0a0b0100000300ea1102100165" },
        { "sensor state, no point", JVBLEMeshManager::sensorStateCommand(0x0300, {}, "1102"), "0a0b0100000300ea110210" },
        { "countdown", JVBLEMeshManager::countdownCommand(0x0300, "0001"), "0a0b0100000300ea00011001" },
        { "status of all", JVBLEMeshManager::statusAllCommand(0x0300, "0001"), "0a0b0100000300da000110" },
    };
    for (const auto& c : cases) {
        JVBLEMeshCommand::setSequenceForTesting(0x0a, 0x0b, 0x01);
        EXPECT_EQ(hexEncode(c.command.command()), c.frame) << c.name;
    }
}

TEST(BLEMeshGatewayForms, CommandsAsTheGatewayTakesThemOverTheCloud)
{
    struct Case {
        const char* name;
        std::string form;
        const char* expected;
    };
    const Case cases[] = {
        { "every node forgets 8002", JVBLEMeshManager::rawDataDeleteGroupAddress(0x8002, "0108"), "ffffd70108000280" },
        { "node 10 leaves 8001", JVBLEMeshManager::rawDataDeleteDeviceAddress(0x0a00, 0x8001, "0108"), "0a00d70108000180" },
        { "node 10 joins 8001", JVBLEMeshManager::rawDataAddDeviceAddress(0x0a00, 0x8001, "0108"), "0a00d70108010180" },
        { "node 1 out", JVBLEMeshManager::rawDataKickoutLight(0x0100, "0108"), "0100e3010800" },
        { "status of node 1", JVBLEMeshManager::rawDataGetStatusAll(0x0100, "0108"), "0100da010810" },
        { "countdown of node 1, capital pcc", JVBLEMeshManager::rawDataCountDown(0x0100, "1A02"), "0100ea1a021001" },
        // The members question keeps its spaced form.
        { "who holds 8001", JVBLEMeshManager::rawDataGetDevicesAddressWithGroupAddress(0x8001, "ffff"),
            "80 01 e0 ffff ff ff 80 01" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.form, c.expected) << c.name;
}

TEST_F(BLEMeshFrame, TenParametersFillTheFrameAndElevenSendNone)
{
    JVBLEMeshCommand::setSequenceForTesting(1, 2, 3);
    std::vector<std::string> ten(10, "ff");
    EXPECT_EQ(command(179, 0x0100, false, ten).frameLength(), 20u);
    EXPECT_EQ(command(179, 0x0100, false, ten).command().size(), 20u);
    std::vector<std::string> eleven(11, "ff");
    EXPECT_EQ(command(179, 0x0100, false, eleven).command().size(), 10u);
    EXPECT_EQ(command(179, 0x0100, false, eleven).raw(), "01 00 e2 0108");
}

TEST_F(BLEMeshFrame, OpcodesOfEveryCommandType)
{
    const char* expected = "e0d7dde3e0cfd0dad2e2e2e2d2eaead2eaf2eaf4e2ea";
    for (std::uint64_t type = 170; type <= 191; ++type) {
        JVBLEMeshCommand c;
        c.commandType = type;
        EXPECT_EQ(c.commandString().value_or("?"), std::string(expected + (type - 170) * 2, 2)) << type;
    }
    for (std::uint64_t type : { 0ull, 169ull, 192ull }) {
        JVBLEMeshCommand c;
        c.commandType = type;
        EXPECT_FALSE(c.commandString().has_value()) << type;
    }
}

TEST_F(BLEMeshFrame, SequenceCountsToTwoHundredFiftyThreeThenWrapsToOne)
{
    JVBLEMeshCommand::setSequenceForTesting(0x10, 0x20, 252);
    auto third = [] { return command(176, 0x0100, false, { "01" }).command()[2]; };
    EXPECT_EQ(third(), 252);
    EXPECT_EQ(third(), 253);
    EXPECT_EQ(third(), 1) << "254 is never sent";
    EXPECT_EQ(third(), 2);

    JVBLEMeshCommand::resetSequenceForTesting();
    Bytes first = command(176, 0x0100, false, {}).command();
    EXPECT_GE(first[2], 1);
    EXPECT_LE(first[2], 253);
    EXPECT_NE(first[0], 0);
    EXPECT_NE(first[0], 255);
    Bytes second = command(176, 0x0100, false, {}).command();
    EXPECT_EQ(second[0], first[0]) << "S0 and S1 stay for the process";
    EXPECT_EQ(second[1], first[1]);
}

TEST_F(BLEMeshFrame, NodeIdTextsAgree)
{
    EXPECT_EQ(JVBLEMeshNodeId::addressText(5), "1280");
    EXPECT_EQ(JVBLEMeshNodeId::cloudText(10), "0a");
    EXPECT_EQ(JVBLEMeshNodeId::recordText(5), "05");
    EXPECT_EQ(JVBLEMeshNodeId::fromRecord("10"), 10u);
    EXPECT_EQ(JVBLEMeshNodeId::fromCloud("0a"), 10u);
    EXPECT_EQ(JVBLEMeshNodeId::fromRecord(""), 0u);
    EXPECT_EQ(JVBLEMeshNodeId::addressOfText("0xffff"), 0u);
    EXPECT_EQ(JVBLEMeshNodeId::addressOfText("65535"), 0xFFFFu);
    for (unsigned n = 1; n < 256; ++n)
        EXPECT_EQ(JVBLEMeshNodeId::fromCloud(JVBLEMeshNodeId::cloudText(n)), JVBLEMeshNodeId::fromRecord(JVBLEMeshNodeId::recordText(n)));
}

TEST(BLEMeshAdvertisement, ManufacturerDataOfThirtyThreeBytesOnly)
{
    Bytes data = hexDecode("11223344" "0000000000000000" "0108" "00" "0500" "6c616d7031323334" "3132" "080000000000").value();
    ASSERT_EQ(data.size(), 33u);
    auto node = JVBleMeshDeviceModel::modelWithAdvertisement(
        Value::dict({ { "kCBAdvDataManufacturerData", data }, { "kCBAdvDataLocalName", "KalvorNet" } }));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->mac, 0x11223344u);
    EXPECT_EQ(node->type, 0x0108u);
    EXPECT_EQ(node->address, 1280u);
    EXPECT_EQ(node->productId, "lamp1234");
    EXPECT_EQ(node->version, "1.2");
    EXPECT_EQ(node->vendorInfo, "080000000000");
    EXPECT_EQ(node->name, "KalvorNet");
    EXPECT_TRUE(node->hasGateway());
    EXPECT_TRUE(node->isGateway());

    for (std::size_t size : { 0u, 32u, 34u }) {
        Bytes other(size, 0x01);
        EXPECT_FALSE(JVBleMeshDeviceModel::modelWithAdvertisement(Value::dict({ { "kCBAdvDataManufacturerData", other } })))
            << size;
    }
    data[12] = 0x00, data[13] = 0x01, data[27] = 0x00;
    auto light = JVBleMeshDeviceModel::modelWithAdvertisement(Value::dict({ { "kCBAdvDataManufacturerData", data } }));
    EXPECT_FALSE(light->isGateway());
}
