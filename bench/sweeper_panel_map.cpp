// From a robot's 601 notice to the cells decoded in its panel, for a
// 1,000 x 1,000 map: the laser module hands the notice to the panel's
// script (both roads), which reads the lay.bin header, re-encodes its LZ4
// block and has laserDecompressLZ4Bytes turn it into its cells and their
// counts, from which it takes the known ones. The file is already in the
// script (the store's leg is the network's, not the panel's). The median
// should stay under 30 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "features/panel/script/JVRCTBridge.h"
#include "features/sweeper/laser/JVRCTLaserManager.h"
#include "platform/foundation/Base64.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptRootView.h"
#include "sdk/sweeper/JVSweeperLZ4.h"

namespace {

// Sends map notices to a small panel script and checks that it really decoded the cells. The map
// file is built once and stored in the script's variable mapFile, so a notice only triggers the
// decoding. The script's listener cuts the packed block out of that file, passes it to the laser
// module and keeps the outcome in known, heard and failure. Those are read back after the loop,
// because the timed part itself looks at no result.
constexpr int kSide = 1000;

// Builds the file that the script's decode() walks, so the two must change together. Six bytes and
// seven 16-bit numbers make a 20-byte header, where the script starts. Byte 5 says that one record
// follows; it takes 3 + 4 = 7 bytes, its third byte being the name's length. The cell count is
// then at 27, the packed size at 31 and the block at 35.
std::string layoutFileBase64()
{
    Bytes cells(std::size_t(kSide * kSide));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::size_t x = i % kSide, y = i / kSide;
        // The test for the right edge comes first, so it wins over the walls: cell 999 is 0 though
        // its row is a wall, and cell 1000, the start of the next row, is 0x11. The script checks
        // just these two. Columns 901 to 999 give 99,000 zeros, which leaves 901,000 known cells.
        cells[i] = x > 900 ? 0 : (x % 97 == 0 || y % 89 == 0) ? 0x11 : (x + y) % 7 == 0 ? 0x13 : 0x12;
    }
    Bytes block = *jv_compressLZ4Block(cells);
    // Low byte first, as the script's u16 and u32 read them: 1000 is written as E8 03, and
    // 1,000,000 as 40 42 0F 00.
    auto u16 = [](Bytes& b, unsigned v) { b.push_back(std::uint8_t(v)), b.push_back(std::uint8_t(v >> 8)); };
    auto u32 = [&](Bytes& b, std::uint32_t v) { u16(b, v & 0xFFFF), u16(b, v >> 16); };
    Bytes file = { 'K', 'V', 'L', 'M', 1, 1 };
    for (unsigned v : { unsigned(kSide), unsigned(kSide), 100u, 1u, 1u, 5u, 5u })
        u16(file, v);
    file.insert(file.end(), { 1, 40, 4, 'H', 'a', 'l', 'l' });
    u32(file, std::uint32_t(cells.size()));
    u32(file, std::uint32_t(block.size()));
    file.insert(file.end(), block.begin(), block.end());
    return base64Encode(file);
}

void BM_SweeperNoticeToDecodedCells(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto path = std::filesystem::temp_directory_path() / ("sweeper-panel-map-" + std::to_string(::getpid()) + ".js");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // bridge loads it. In the script, known starts at -1; -2 means the module reported a failure,
    // -3 that the two probed cells were wrong.
    std::ofstream(path) << R"JS(
        var B64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
        function fromBase64(t) { var o = [], b = 0, n = 0; for (var i = 0; i < t.length; i++) { var v = B64.indexOf(t.charAt(i)); if (v < 0) continue; b = (b << 6) | v; n += 6; if (n >= 8) { n -= 8; o.push((b >> n) & 255); } } return o; }
        function toBase64(x) { var o = ''; for (var i = 0; i < x.length; i += 3) { var v = (x[i] << 16) | ((x[i + 1] || 0) << 8) | (x[i + 2] || 0); o += B64.charAt(v >> 18 & 63) + B64.charAt(v >> 12 & 63) + (i + 1 < x.length ? B64.charAt(v >> 6 & 63) : '=') + (i + 2 < x.length ? B64.charAt(v & 63) : '='); } return o; }
        function u16(b, a) { return b[a] | (b[a + 1] << 8); }
        function u32(b, a) { return u16(b, a) + u16(b, a + 2) * 65536; }
        var mapFile = '', known = -1, heard = 0, failure = '';
        new NativeEventEmitter(NativeModules.JVRCTLaserManager).addListener('laserMqttEventData', function () {
          heard++;
          try { decode(); } catch (e) { failure = String(e); }
        });
        function decode() {
          var bytes = fromBase64(mapFile), at = 20;
          for (var r = 0; r < bytes[5]; r++) at += 3 + bytes[at + 2];
          var cells = u32(bytes, at), packed = u32(bytes, at + 4);
          NativeModules.JVRCTLaserManager.laserDecompressLZ4Bytes(toBase64(bytes.slice(at + 8, at + 8 + packed)), cells, function (map, counts) {
            // The right edge is unknown, the rest floor or wall.
            known = map[999] === 0 && map[1000] === 0x11 ? map.length - counts[0] : -3;
          }, function () { known = -2; });
        }
        AppRegistry.registerComponent('JVRCTApp', function () { return function (p, root) { root.render(h('View', null)); }; });
    )JS";
    auto bridge = JVRCTBridge::make(path.string());
    bridge->waitForIdle();
    auto root = ScriptRootView::make(bridge, "JVRCTApp", Value::dict());
    bridge->setRootView(root);
    auto context = std::make_shared<JVRCTPanelContext>();
    context->setDevId("bench-robot");
    context->setRootView(root);
    bridge->setJv_panelContext(context);
    std::string file = layoutFileBase64();
    // Base64 text has no quotes or backslashes, so it can stand in a script literal as it is.
    bridge->performWithEngine([file](ScriptEngine& e) { e.evaluate("mapFile = '" + file + "';", "file.js"); });
    bridge->waitForIdle();
    auto module = bridge->moduleOfType<JVRCTLaserManager>();
    Value notice = Value::dict({ { "mapId", "1" }, { "mapType", 0 }, { "mapPath", "/bench-robot/layout/lay.bin" } });
    for (auto _ : state) {
        module->noticeReceived("bench-robot", notice);
        // The notice is handled in turns: the script first, then whatever that queued on the main
        // thread, then the script again for anything sent back to it. Without the last wait an
        // iteration could end before its answer arrived.
        bridge->waitForIdle();
        NSRunLoop::runUntilIdle();
        bridge->waitForIdle();
    }
    std::string known;
    bridge->performWithEngine([&](ScriptEngine& e) { e.evaluate("String(known) + ' ' + heard + ' ' + failure", "probe.js", &known); });
    // The probe writes to a local through a reference, so it must have finished before known is
    // read.
    bridge->waitForIdle();
    // atoll stops at the first space, so "901000 6 " gives 901000, while the whole text, with the
    // notice count and the failure, goes into the error.
    if (std::atoll(known.c_str()) <= 0)
        state.SkipWithError(("the panel decoded no cells: " + known).c_str());
    state.counters["knownCells"] = double(std::atoll(known.c_str()));
    root.reset();
    bridge->invalidate();
    std::filesystem::remove(path);
}
BENCHMARK(BM_SweeperNoticeToDecodedCells)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
