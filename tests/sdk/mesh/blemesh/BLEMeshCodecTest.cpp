// The data-point codecs through the hub: which codec takes a dictionary,
// the command each makes, and what each reads out of a node's report.

#include <gtest/gtest.h>

#include "platform/foundation/Hex.h"
#include "sdk/mesh/blemesh/JVBLEMeshDPSHub.h"

namespace {

struct Encoded {
    std::uint64_t type { 0 };
    std::vector<std::string> params;
    std::string description;
};

std::optional<Encoded> encode(const Value& dps)
{
    auto command = JVBLEMeshDPSHub().commandFor("1280", "0001", dps, false);
    if (!command)
        return std::nullopt;
    return Encoded { command->commandType, command->dataParams, command->logDescription };
}

// A 20-byte report: node, opcode, product, parameters from byte 10.
Bytes report(std::uint8_t node, std::uint8_t opcode, std::uint8_t product, std::vector<std::uint8_t> params)
{
    Bytes frame(20, 0);
    frame[3] = node;
    frame[7] = opcode;
    frame[9] = product;
    for (std::size_t i = 0; i < params.size() && i < 10; ++i)
        frame[10 + i] = params[i];
    return frame;
}

using P = std::vector<std::string>;

} // namespace

TEST(BLEMeshCodec, TheFirstCodecThatKnowsAKeyTakesTheWholeDictionary)
{
    JVBLEMeshDPSHub hub;
    struct Case { Value dps; std::optional<std::string> product; };
    const Case cases[] = {
        { Value::dict({ { "2", "2019" } }), "08" },
        { Value::dict({ { "1", true } }), "01" },
        { Value::dict({ { "42", true }, { "1", false } }), "01" },
        { Value::dict({ { "42", true } }), "02" },
        { Value::dict({ { "121", 5 } }), "10" },
        { Value::dict({ { "2", "x" }, { "1", true } }), "08" },
        { Value::dict({ { "999", 1 } }), std::nullopt },
        { Value::dict(), std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(hub.checkPcc(c.dps), c.product) << c.dps.toJSON();
}

TEST(BLEMeshCodec, CommandsOfEveryCodec)
{
    struct Case { Value dps; std::uint64_t type; P params; const char* description; };
    const Case cases[] = {
        { Value::dict({ { "2", "2019061512304501" } }), 189, { "f0", "e3", "07", "06", "0f", "0c", "1e", "2d", "01" }, "Time_syn" },
        { Value::dict({ { "2", "2019" } }), 189, { "f0" }, "Time_syn" },
        { Value::dict({ { "2", "x" }, { "1", true } }), 189, { "f0" }, "Time_syn" },
        { Value::dict({ { "1", true } }), 176, { "01" }, "All_On" },
        { Value::dict({ { "42", true }, { "1", false } }), 176, { "00" }, "All_Off" },
        { Value::dict({ { "2", 505 } }), 189, { "f0" }, "Time_syn" },   // a Wi-Fi lamp's brightness is the mesh's time point
        { Value::dict({ { "3", 128 } }), 179, { "09", "00", "00", "00", "00", "00", "80", "00", "04" }, "RGBWCLSV" },
        { Value::dict({ { "3", 0 } }), 179, { "09", "00", "00", "00", "00", "00", "00", "00", "04" }, "RGBWCLSV" },
        { Value::dict({ { "3", 255 } }), 179, { "09", "00", "00", "00", "00", "00", "ff", "00", "04" }, "RGBWCLSV" },
        { Value::dict({ { "3", 300 } }), 179, { "09", "00", "00", "00", "00", "00", "ff", "00", "04" }, "RGBWCLSV" },
        { Value::dict({ { "3", -1 } }), 179, { "09", "00", "00", "00", "00", "00", "00", "00", "04" }, "RGBWCLSV" },
        { Value::dict({ { "4", 0 } }), 179, { "09", "00", "00", "00", "00", "ff", "00", "00", "18" }, "RGBWCLSV" },
        { Value::dict({ { "4", 100 } }), 179, { "09", "00", "00", "00", "ff", "00", "00", "00", "18" }, "RGBWCLSV" },
        { Value::dict({ { "4", 50 } }), 179, { "09", "00", "00", "00", "7f", "80", "00", "00", "18" }, "RGBWCLSV" },
        { Value::dict({ { "4", 120 } }), 179, { "09", "00", "00", "00", "ff", "00", "00", "00", "18" }, "RGBWCLSV" },
        { Value::dict({ { "101", 255 }, { "102", 0 }, { "103", 16 } }), 179, { "09", "ff", "00", "10", "00", "00", "00", "00", "e0" }, "RGBWCLSV" },
        { Value::dict({ { "101", 300 } }), 179, { "09", "ff", "00", "00", "00", "00", "00", "00", "e0" }, "RGBWCLSV" },
        { Value::dict({ { "104", 10 }, { "105", 20 } }), 179, { "09", "00", "00", "00", "0a", "14", "00", "00", "18" }, "RGBWCLSV" },
        { Value::dict({ { "109", "scene_3" } }), 180, { "0a", "04" }, "set light Mode" },
        { Value::dict({ { "109", "white" } }), 180, { "0a", "00" }, "set light Mode" },
        { Value::dict({ { "109", "party" } }), 180, {}, "set light Mode" },
        { Value::dict({ { "112", "" } }), 188, { "10", "01", "03" }, "fetch device light model" },
        { Value::dict({ { "112", "1" "0102030405060708ff" } }), 187, { "19", "0102030405060708ff" }, "edit device light model" },
        { Value::dict({ { "42", true }, { "44", false } }), 181, { "01", "01", "00", "00", "00", "00", "00", "a0" }, "set Switch State" },
        { Value::dict({ { "47", true } }), 181, { "01", "00", "00", "00", "00", "00", "01", "04" }, "set Switch State" },
        { Value::dict({ { "41", "10120" "00000" "00000" "00000" "00000" "00000" } }), 182, { "87", "80", "00", "00", "00", "00", "00", "00", "00" }, "set sub switch countdown" },
        { Value::dict({ { "41", "short" } }), 182, {}, "set sub switch countdown" },
        { Value::dict({ { "48", "1010093001111111" } }), 190, { "f1", "01", "00", "01", "00", "a2", "03", "7F" }, "set_timer" },
        { Value::dict({ { "49", "3" } }), 191, { "10", "02", "03" }, "get_timer" },
        { Value::dict({ { "49", "" } }), 191, { "10", "02" }, "get_timer" },
        { Value::dict({ { "150", "a" } }), 185, { "96", "03", "01", "61" }, "setAlarmWithAddress" },
        { Value::dict({ { "121", 300 } }), 185, { "79", "02", "02", "012c" }, "setAlarmWithAddress" },
        { Value::dict({ { "121", 5 }, { "122", "7" } }), 185, { "79", "02", "02", "0005", "7a", "03", "01", "07" }, "setAlarmWithAddress" },
    };
    for (const auto& c : cases) {
        auto got = encode(c.dps);
        ASSERT_TRUE(got) << c.dps.toJSON();
        EXPECT_EQ(got->type, c.type) << c.dps.toJSON();
        EXPECT_EQ(got->params, c.params) << c.dps.toJSON();
        EXPECT_EQ(got->description, c.description) << c.dps.toJSON();
    }
}

TEST(BLEMeshCodec, DictionariesThatMakeNoCommand)
{
    for (const Value& dps : { Value::dict({ { "121", 1 }, { "122", 2 }, { "123", 3 } }),   // three actuator points
             Value::dict({ { "41", "12048" "00000" "00000" "00000" "00000" "00000" } }),      // count past 11 bits
             Value::dict({ { "112", "1" "0102030405060708090a0b" } }),                      // a scene past 20 bytes
             Value::dict({ { "999", true } }) })
        EXPECT_FALSE(encode(dps)) << dps.toJSON();
}

TEST(BLEMeshCodec, CommandsAreAddressedFromTheNodeIdText)
{
    JVBLEMeshDPSHub hub;
    auto node = hub.commandFor("1280", "0001", Value::dict({ { "1", true } }), false);
    EXPECT_EQ(node->address, 0x0500u);
    EXPECT_EQ(node->pcc, "0001");
    auto group = hub.commandFor("32769", "0001", Value::dict({ { "1", true } }), true);
    EXPECT_EQ(group->address, 0x8001u);
    EXPECT_TRUE(group->isGroup);
    EXPECT_EQ(hub.commandFor("0xffff", "0001", Value::dict({ { "1", true } }), false)->address, 0u);
    EXPECT_EQ(hub.rawFor("1280", "0001", Value::dict({ { "1", true } }), false).value(), "05 00 d0 0001 01");
}

TEST(BLEMeshCodec, ReportsOfEveryCodec)
{
    JVBLEMeshDPSHub hub;
    struct Case { Bytes frame; Value dps; bool sceneQuery; };
    const Case cases[] = {
        { report(5, 0xDB, 1, { 0xff, 0x80, 0x40, 0x00, 0x00, 0x80, 0, 0xE0 }),
            Value::dict({ { "1", true }, { "3", 128 }, { "101", 255 }, { "102", 128 }, { "103", 64 }, { "104", 0 }, { "105", 0 }, { "109", "colour" } }), false },
        { report(5, 0xDB, 1, { 0, 0, 0, 10, 20, 0, 0, 0x00 }),
            Value::dict({ { "1", false }, { "3", 0 }, { "101", 0 }, { "102", 0 }, { "103", 0 }, { "104", 10 }, { "105", 20 }, { "109", "white" } }), false },
        { report(5, 0xDB, 1, { 0, 0, 0, 0, 0, 1, 0, 0x01 }),
            Value::dict({ { "1", true }, { "3", 1 }, { "101", 0 }, { "102", 0 }, { "103", 0 }, { "104", 0 }, { "105", 0 } }), true },
        { report(5, 0xEB, 1, { 0x11, 1, 2, 3, 4, 5, 6, 7, 8, 9 }),
            Value::dict({ { "111", "1010203040506070809" }, { "109", "scene_1" } }), false },
        { report(5, 0xEB, 1, { 0x10, 1, 2, 3, 4, 5, 6, 7, 8, 9 }),
            Value::dict({ { "111", "00102030405060708" }, { "109", "scene_1" } }), false },
        { report(5, 0xEB, 1, { 0x02, 10, 20, 30, 40, 50, 60 }),
            Value::dict({ { "101", 10 }, { "102", 20 }, { "103", 30 }, { "104", 40 }, { "105", 50 }, { "3", 60 } }), false },
        { report(6, 0xDB, 2, { 1, 0, 1, 0, 0, 0 }),
            Value::dict({ { "42", 1 }, { "43", 0 }, { "44", 1 }, { "45", 0 }, { "46", 0 }, { "47", 0 } }), false },
        { report(6, 0xEB, 2, { 2, 0x01, 0x00, 0x01, 0x00, 0xa2, 0x03, 0x7f }), Value::dict({ { "49", "1010093001111111" } }), false },
        { report(6, 0xEB, 2, { 2, 0, 0, 0, 0, 0x05, 0x03, 0x00 }), Value::dict({ { "49", "0000077300000000" } }), false },
        { report(6, 0xEB, 2, { 1, 0x87, 0x80, 0, 0, 0, 0, 0, 0, 0 }),
            Value::dict({ { "41", "10120" "00000" "00000" "00000" "00000" "00000" } }), false },
        { report(6, 0xEB, 2, { 9 }), Value::dict(), false },
        { report(7, 0xEB, 16, { 0x7B, 2, 2, 1, 5, 0x7C, 1, 1, 0, 0 }), Value::dict({ { "123", 15 }, { "124", false } }), false },
        { report(7, 0xEB, 4, { 0x7B, 2, 2, 0, 37, 0x7C, 2, 1, 9, 0 }), Value::dict({ { "123", 37 }, { "124", 9 } }), false },
        { report(7, 0xDB, 16, { 1, 2, 3, 4, 5, 6, 7 }),
            Value::dict({ { "131", 1 }, { "132", 2 }, { "133", 3 }, { "134", 4 }, { "135", 5 }, { "136", 6 }, { "137", 7 } }), false },
    };
    for (const auto& c : cases) {
        auto model = hub.decode(c.frame);
        ASSERT_TRUE(model) << hexEncode(c.frame);
        EXPECT_EQ(model->dps, c.dps) << hexEncode(c.frame) << " gave " << model->dps.toJSON();
        EXPECT_EQ(model->address, std::uint32_t(c.frame[3]) << 8);
        EXPECT_EQ(model->wantsSceneQuery, c.sceneQuery);
    }
    EXPECT_FALSE(hub.decode(report(5, 0xDB, 8, {}))) << "the base product decodes nothing";
    EXPECT_FALSE(hub.decode(report(5, 0xDB, 3, {}))) << "no codec of product 3";
    EXPECT_FALSE(hub.decode(report(5, 0xDC, 1, {})));
    EXPECT_FALSE(hub.decode(Bytes(19, 0)));
}

TEST(BLEMeshCodec, OnlineEntries)
{
    JVBLEMeshBaseDeviceDP base;
    JVBLEMeshLightDP light;
    JVBLEMeshElectricianDP switches;
    Bytes frame = report(1, 0xDC, 0, { 3, 0, 0, 0, 4, 1, 0xA0, 0 });
    auto first = base.parseOnlineStateDataToDP(frame, true);
    EXPECT_EQ(first->address, 768u);
    EXPECT_FALSE(first->isOnline);
    EXPECT_EQ(first->dps, Value::dict());
    EXPECT_EQ(light.parseOnlineStateDataToDP(frame, true)->dps, Value::dict({ { "1", false }, { "3", 0 } }));
    auto second = switches.parseOnlineStateDataToDP(frame, false, "0302");
    EXPECT_EQ(second->address, 1024u);
    EXPECT_TRUE(second->isOnline);
    EXPECT_EQ(second->dps, Value::dict({ { "42", true }, { "43", false }, { "44", true } }));
    EXPECT_EQ(switches.parseOnlineStateDataToDP(frame, false, "")->dps, Value::dict());
    EXPECT_FALSE(base.parseOnlineStateDataToDP(report(1, 0xDB, 0, {}), true));
}

TEST(BLEMeshCodec, BinaryTextHelpers)
{
    using B = JVBLEMeshBaseDeviceDP;
    EXPECT_EQ(B::decimalToBinary(5, 8), "00000101");
    EXPECT_EQ(B::decimalToBinary(5, 2), "101");
    EXPECT_EQ(B::decimalToBinary(5, 11), "00000000101");
    EXPECT_EQ(B::decimalToBinary(0, 3), "000");
    EXPECT_EQ(B::decimalToBinary(4096, 11), "1000000000000");
    EXPECT_EQ(B::getDecimalByBinary("11100000"), 224);
    EXPECT_EQ(B::getDecimalByBinary("1x1"), 5);
    EXPECT_EQ(B::getDecimalByBinary(""), 0);
    EXPECT_EQ(JVBLEMeshElectricianDP::hexToBinaryString("a"), "00001010");
    EXPECT_EQ(JVBLEMeshElectricianDP::binaryToHexString("111"), "7");
    EXPECT_EQ(JVBLEMeshElectricianDP::binaryToHexString("01111111"), "7F");
    EXPECT_EQ(B::productStr(16), "10");
    EXPECT_EQ(B::productStr(3), "");
}
