/*
 * Checks a script-facing module on two levels: its LZ4 decoder called directly as a static
 * function, and its methods called from JavaScript over a bridge. The bridge tests open a panel
 * for the device lamp1 and run a script whose callbacks append tagged rows to a log. They then
 * take that log and compare it whole, so a missing, extra or reordered answer fails. The map state
 * manager is shared beyond a single test, so the fixture resets it both before and after.
 */
#include "features/sweeper/laser/JVRCTLaserManager.h"
#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "platform/foundation/Base64.h"
#include "tests/features/panel/bridges/BridgeModuleFixture.h"

namespace {

// The high half of a block's first byte counts its literals: 0x20 announces two, 0x80 eight. The
// length passed is room for the output, not its exact size: 100 still gives 01ab, while 1 is too
// little for two bytes and gives no text, not a shortened one. The bytes F0 01 announce 15 + 1 =
// 16 literals and then end, so that block fails too.
TEST(JVRCTLaserManagerLZ4, Base64BlocksBecomeHexText)
{
    // A literal-only block of the two bytes 01 ab, and of eight bytes.
    std::string twoBytes = base64Encode(Bytes { 0x20, 0x01, 0xAB });
    std::string eightBytes = base64Encode(Bytes { 0x80, 0, 1, 2, 3, 4, 5, 6, 7 });
    struct Case {
        std::string text;
        std::int64_t length;
        std::optional<std::string> hex;
    };
    const Case cases[] = {
        { twoBytes, 2, "01ab" },
        { twoBytes, 100, "01ab" },
        { twoBytes, 1, std::nullopt },
        { twoBytes, 0, std::nullopt },
        { twoBytes, -5, std::nullopt },
        { eightBytes.substr(0, 4) + "\n" + eightBytes.substr(4, 4) + "\r\n" + eightBytes.substr(8), 8, "0001020304050607" },
        { "!!!!", 8, std::nullopt },
        { base64Encode(Bytes { 0xF0, 0x01 }), 8, std::nullopt },
        { "", 8, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVRCTLaserManager::decompressToHex(c.text, c.length), c.hex) << c.text << " / " << c.length;
}

class LaserManagerModule : public BridgeModuleFixture {
protected:
    void SetUp() override
    {
        BridgeModuleFixture::SetUp();
        JVRCTSweeperMapStateManager::sharedManager().attempDealloc();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the shared state is reset while the base fixture still stands.
        JVRCTSweeperMapStateManager::sharedManager().attempDealloc();
        BridgeModuleFixture::TearDown();
    }
};

TEST_F(LaserManagerModule, AnswersWithoutAMapOrCredentials)
{
    open("lamp1");
    // Of a success and error pair only the callback that is called leaves a row under its tag.
    // startConnectSweeperDataChannel takes no callback and so adds no row. The calls for lamp2 and
    // for the empty device id are refused as foreign to this panel; the history call for lamp1
    // gets past that check and fails on its limit of 0.
    run(R"JS(
        var L = NativeModules.JVRCTLaserManager;
        L.getLaserMapPoints(rec('points'));
        L.setLaserMapState(2, rec('state'));
        L.getCloudFileUrl('kalvor-robot', '/lamp1/layout/lay.bin', rec('url'), rec('urlError'));
        L.updateCloudConfig('lamp2', rec('config'), rec('configError'));
        L.laserDecompressLZ4(')JS" + base64Encode(Bytes { 0x20, 0x01, 0xAB }) + R"JS(', 2, rec('hex'), rec('hexError'));
        L.startConnectSweeperDataChannel();
        L.getSweeperHistoryData('lamp2', 10, 0, rec('runs'), rec('runsError'));
        L.getSweeperHistoryDataWithTime('lamp1', 0, 0, 1, 2, rec('dayRuns'), rec('dayRunsError'));
        L.getVoicePacks('lamp2', rec('packs'), rec('packsError'));
        L.downloadVoicePack('', 'voice-calm', rec('load'), rec('loadError'));
    )JS");
    Value log = takeLog();
    EXPECT_EQ(log, Value::array({
        row({ "points", Value::dict({ { "type", 0 }, { "data", Value::array({}) } }) }),
        row({ "state" }),
        row({ "urlError", err(1501, "") }),
        row({ "configError", err(1501, "device not of this panel") }),
        row({ "hex", "01ab" }),
        row({ "runsError", err(1501, "device not of this panel") }),
        row({ "dayRunsError", err(1501, "limit is 1 or more, offset 0 or more") }),
        row({ "packsError", err(1501, "device not of this panel") }),
        row({ "loadError", err(1501, "device not of this panel") }),
    })) << log.toJSON();
    EXPECT_EQ(JVRCTSweeperMapStateManager::sharedManager().mapState(), 0u) << "no map: the state is not stored";
}

TEST_F(LaserManagerModule, BytesFormGivesTheScriptAUint8ArrayOfTheSameCells)
{
    open("lamp1");
    // 300 bytes, one literal run: 0 to 255 once each, then 44 zeros.
    Bytes cells(300);
    // Bytes starts out zeroed, so only the first 256 cells need a value. The script must then
    // count 1 + 44 = 45 zeros and a single 255.
    for (std::size_t i = 0; i < 256; ++i)
        cells[i] = std::uint8_t(i);
    // The literal count is 15 from the high half of 0xF0, plus 255, plus 30, which makes 300. A
    // length byte of 255 says that another follows, so the 30 is needed to end the count.
    Bytes block = { 0xF0, 0xFF, 30 };
    block.insert(block.end(), cells.begin(), cells.end());
    std::string base64 = base64Encode(block);
    run(R"JS(
        var L = NativeModules.JVRCTLaserManager;
        function bytesOf(tag) {
          return function (b, counts) {
            log.push([tag, b instanceof Uint8Array, b.length, Array.prototype.slice.call(b), counts[0], counts[1], counts[255]]);
          };
        }
        L.laserDecompressLZ4Bytes(')JS" + base64 + R"JS(', 300, bytesOf('cells'), rec('cellsError'));
        L.laserDecompressLZ4Bytes(')JS" + base64 + R"JS(', 299, bytesOf('short'), rec('shortError'));
        L.laserDecompressLZ4Bytes('!!!!', 8, bytesOf('junk'), rec('junkError'));
        L.laserDecompressLZ4Bytes(')JS" + base64 + R"JS(', 0, bytesOf('none'), rec('noneError'));
    )JS");
    Value all = Value::array({});
    for (auto b : cells)
        all.append(Value(std::int64_t(b)));
    Value log = takeLog();
    EXPECT_EQ(log, Value::array({
        row({ "cells", true, 300, all, 45, 1, 1 }),
        row({ "shortError", err(1501, "") }),
        row({ "junkError", err(1501, "") }),
        row({ "noneError", err(1501, "") }),
    })) << log.toJSON();
}

TEST_F(LaserManagerModule, OnlyThePanelDevicesNoticesReachThePanelOnBothRoads)
{
    open("lamp1");
    // Both listeners are on before the first notice goes out, so an empty log means the notice was
    // dropped and not that nobody listened.
    run("listenApp(['laserMqttEventData']); listen('JVRCTLaserManager', ['laserMqttEventData']);");
    auto module = this->module<JVRCTLaserManager>();
    ASSERT_TRUE(module);
    Value notice = Value::dict({ { "mapId", "7" }, { "mapType", 1 }, { "mapPath", "/lamp1/route/rou.bin" } });
    module->noticeReceived("lamp2", notice);
    module->noticeReceived("lamp1", Value::array({ 1, 2 }));
    settle();
    EXPECT_EQ(takeLog(), Value::array({})) << "another device's notice, or one that is no dictionary, is dropped";
    module->noticeReceived("lamp1", notice);
    settle();
    // The panel gets the notice with gwId added, the device it came for; the other entries pass
    // unchanged.
    Value body = notice;
    body.set("gwId", "lamp1");
    EXPECT_EQ(takeLog(), Value::array({ row({ "app:laserMqttEventData", body }), row({ "JVRCTLaserManager:laserMqttEventData", body }) }));
    // The module's own road alone.
    module->sendEvent_laserMqttEventData(body);
    settle();
    EXPECT_EQ(takeLog(), Value::array({ row({ "JVRCTLaserManager:laserMqttEventData", body }) }));
}

} // namespace
