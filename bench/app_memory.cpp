// The app's memory, as a user's session leaves it: the app program itself
// (kalvorsmart, built with the benchmarks), headless, signed in as the
// demo account against the local cloud and its mosquitto on loopback. A
// journey opens and closes the plug's web panel and the lamp's script
// panel, twice, and writes a memory report (its "memory" step) at the
// home, with each panel open, and after each close.
// Counters, in MB:
//   - home, plug_open, lamp_open, after_round1, after_round2: the app
//     process's resident size at those points (goal after the panels
//     <= 130 MB);
//   - second_round_growth: what the second open and close of both panels
//     left behind over the first (goal <= 2 MB: nothing is kept once a
//     panel closes);
//   - web_processes: the resident size of the web engine's processes
//     (programs the app started) with the plug's panel open;
//   - home_own, after_round2_own, second_round_growth_own: of the resident
//     size, the app's own pages (heaps, stacks, anonymous maps), without
//     the pages of mapped programs and libraries, which the system shares
//     with their files and takes back under pressure.
// The biggest holders at the end (the allocator, the script engines'
// heaps, pictures, caches, the largest mappings: GStreamer, fonts and the
// web engine's libraries show there by name) are printed after the table,
// with what the second round added to each.
// JV_BENCH_APP=PATH launches that program instead of the app built beside
// the benchmark.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchAppWorld.h"
#include "bench/BenchChildProcess.h"
#include "bench/BenchMain.h"
#include "tests/support/VirtualDisplay.h"

namespace {

constexpr const char* kPanelsJourney = R"({"steps": [
    {"waitFor": "Living room lamp", "timeout": 60}, {"wait": 3}, {"memory": "home"},
    {"tap": "Kitchen plug"}, {"waitFor": "Power", "timeout": 30}, {"wait": 2}, {"memory": "plug_open"},
    {"back": true}, {"waitFor": "Living room lamp", "timeout": 10}, {"wait": 2},
    {"tap": "Living room lamp"}, {"waitFor": "New firmware available", "timeout": 30}, {"wait": 1}, {"tap": "Cancel"},
    {"waitFor": "lamp_power", "timeout": 30}, {"wait": 2}, {"memory": "lamp_open"},
    {"back": true}, {"waitFor": "Kitchen plug", "timeout": 10}, {"wait": 3}, {"memory": "after_round1"},
    {"tap": "Kitchen plug"}, {"waitFor": "Power", "timeout": 30}, {"wait": 2},
    {"back": true}, {"waitFor": "Living room lamp", "timeout": 10}, {"wait": 2},
    {"tap": "Living room lamp"}, {"waitFor": "New firmware available", "timeout": 30}, {"wait": 1}, {"tap": "Cancel"},
    {"waitFor": "lamp_power", "timeout": 30}, {"wait": 2},
    {"back": true}, {"waitFor": "Kitchen plug", "timeout": 10}, {"wait": 3}, {"memory": "after_round2"}
]})";

double megabytes(std::int64_t kilobytes)
{
    return double(kilobytes) / 1024.0;
}

// One line per holder: at the home, after both rounds, and what the
// second round added over the first.
void printHolders(const std::map<std::string, Value>& reports)
{
    const Value& home = reports.at("home");
    const Value& round1 = reports.at("after_round1");
    const Value& round2 = reports.at("after_round2");
    auto line = [](const std::string& name, std::int64_t atHome, std::int64_t after, std::int64_t added,
                    const std::string& items) {
        std::printf("  %-38s %9.1f %9.1f %+8.1f  %s\n", name.c_str(), megabytes(atHome), megabytes(after),
            megabytes(added), items.c_str());
    };
    std::printf("\nWhere the app's memory is, MB:              at home    after  2nd round\n");
    for (const auto& [key, name] : { std::pair { "residentKB", "resident" }, { "residentAnonymousKB", "its own pages" },
             { "residentFilesKB", "mapped files' pages" }, { "mallocInUseKB", "allocator in use" },
             { "mallocFreeKB", "allocator free, kept" } })
        line(name, home[key].intValue(), round2[key].intValue(), round2[key].intValue() - round1[key].intValue(), "");
    for (const auto& [name, held] : round2["holders"].dictionaryValue())
        line(name, home["holders"][name]["kB"].intValue(), held["kB"].intValue(),
            held["kB"].intValue() - round1["holders"][name]["kB"].intValue(),
            "in " + std::to_string(home["holders"][name]["items"].intValue()) + " / "
                + std::to_string(held["items"].intValue()));
    std::vector<std::pair<std::int64_t, std::string>> mapped;
    for (const auto& [name, kb] : round2["mappingsKB"].dictionaryValue())
        mapped.emplace_back(kb.intValue(), name);
    std::sort(mapped.rbegin(), mapped.rend());
    std::printf("  largest mappings:\n");
    for (const auto& [kb, name] : mapped)
        line("  " + name, home["mappingsKB"][name].intValue(), kb, kb - round1["mappingsKB"][name].intValue(), "");
}

void BM_AppMemory_PanelsOpenedAndClosedTwice(benchmark::State& state)
{
    // The web panel needs a display, and the app takes the program's.
    if (!testsupport::startVirtualDisplay()) {
        state.SkipWithError("Xvfb is needed for the web panel");
        return;
    }
    benchapp::AppWorld world;
    if (world.error.empty())
        world.signIn("Living room lamp");
    if (!world.error.empty()) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    auto journey = world.dir / "panels.json";
    testsupport::writeFile(journey, kPanelsJourney);
    std::map<std::string, Value> reports;
    for (auto _ : state) {
        benchchild::ChildProcess app(world.appArguments({ "--drive", journey.string() }), benchchild::Output::Read,
            world.appLog());
        // A line comes within 20 s or the read gives up; the panels may take a few such waits to load.
        for (int silences = 0; reports.size() < 5 && silences < 6;) {
            std::string line = app.line();
            if (line.empty()) {
                ++silences;
                continue;
            }
            auto parsed = Value::fromJSON(line);
            if (parsed && (*parsed)["memory"].isString())
                reports[(*parsed)["memory"].stringValue()] = *parsed;
        }
        auto status = app.wait();
        if (!status || *status != 0 || reports.size() < 5) {
            state.SkipWithError(("the panels journey did not finish:\n" + world.appLogTail()).c_str());
            return;
        }
    }
    for (const char* point : { "home", "plug_open", "lamp_open", "after_round1", "after_round2" })
        state.counters[point] = megabytes(reports[point]["residentKB"].intValue());
    state.counters["second_round_growth"]
        = megabytes(reports["after_round2"]["residentKB"].intValue() - reports["after_round1"]["residentKB"].intValue());
    std::int64_t web = 0;
    for (const auto& program : reports["plug_open"]["programs"].arrayValue())
        web += program["residentKB"].intValue();
    state.counters["web_processes"] = megabytes(web);
    state.counters["home_own"] = megabytes(reports["home"]["residentAnonymousKB"].intValue());
    state.counters["after_round2_own"] = megabytes(reports["after_round2"]["residentAnonymousKB"].intValue());
    state.counters["second_round_growth_own"] = megabytes(reports["after_round2"]["residentAnonymousKB"].intValue()
        - reports["after_round1"]["residentAnonymousKB"].intValue());
    printHolders(reports);
}

BENCHMARK(BM_AppMemory_PanelsOpenedAndClosedTwice)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] {});
}
