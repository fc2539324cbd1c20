// What analytics reads that it did not write itself in this run: crash
// report files left by an earlier run (possibly cut short), the SDK's event
// notifications, rows of the analytics database, and the marker of a stall
// an earlier run was killed in.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "features/diagnostics/analytics/JVAPMModel.h"
#include "features/diagnostics/analytics/JarvoSmartAPMCrash.h"
#include "features/diagnostics/analytics/JarvoSmartAPMEvent.h"
#include "platform/crash/JVCrashReporter.h"
#include "platform/crash/JVStallMonitor.h"
#include "platform/foundation/Value.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {

const std::string& reportFolder()
{
    // Never destroyed: the clean-up at exit still reads it.
    static const std::string* folder = new std::string([] {
        char pattern[] = "/tmp/jv-fuzz-crash-XXXXXX";
        const char* made = mkdtemp(pattern);
        // The folder goes when the run ends.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(reportFolder(), ec);
        });
        return std::string(made ? made : "");
    }());
    return *folder;
}

} // namespace

// Any bytes as a stored report: it is either skipped (and removed) or
// read as a JSON object, and becomes one crash record with a category.
int crashReport(const std::uint8_t* data, std::size_t size)
{
    const std::string& folder = reportFolder();
    if (folder.empty())
        return 0;
    std::filesystem::path file = std::filesystem::path(folder) / "0000000000000001-crash-1-0.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    auto reports = JVCrashReporter::reportsIn(folder);
    JV_FUZZ_CHECK(reports.size() <= 1);
    for (const auto& r : reports) {
        auto parsed = Value::fromJSON(r.text);
        JV_FUZZ_CHECK(parsed && parsed->isDictionary());
        auto models = JarvoSmartAPMCrash::modelsFromReports(reports);
        JV_FUZZ_CHECK(models.size() == 1);
        // Redacted and written back, it is still the report's JSON object.
        auto sent = Value::fromJSON(models[0].attributes["crash"].stringValue());
        JV_FUZZ_CHECK(sent && sent->isDictionary());
        std::string category = JarvoSmartAPMCrash::category(r.text);
        JV_FUZZ_CHECK(!category.empty());
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}

// Any JSON as a notification's user info and as a core record.
int apmNotification(const std::uint8_t* data, std::size_t size)
{
    auto value = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value)
        return 0;
    JarvoSmartAPMEvent::APMEvent(*value);
    JVAPMModel model = JVAPMModel::fromRecord(*value);
    Value object = model.uploadObject();
    JV_FUZZ_CHECK(object.isDictionary());
    JV_FUZZ_CHECK(Value::fromJSON(object.toJSON()).has_value());
    (void)JVAPMModel::merge({ model, model });
    return 0;
}

// Any JSON object as a stored row; its columns of the wrong type read as
// unset, never as something else.
int apmStoredRow(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)JVAPMModel::dictionaryWithJSON(Value(std::string(text)));
    (void)JVAPMModel::dictionaryWithJSON(Value(Bytes(data, data + size)));
    auto row = Value::fromJSON(text);
    if (!row || !row->isDictionary())
        return 0;
    JVAPMModel model = JVAPMModel::fromRow(*row);
    JV_FUZZ_CHECK(model.attributes.isNil() || model.attributes.isDictionary());
    JV_FUZZ_CHECK(model.infos.isNil() || model.infos.isDictionary());
    if (!(*row)["eventId"].isString())
        JV_FUZZ_CHECK(model.eventID.empty());
    return 0;
}

// Any bytes as a stall marker left by an earlier run: it reads as nothing,
// or as a stack whose every address lies in a module of this process.
int stallMarker(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    auto stack = JVStallMonitor::markerStack(text);
    if (!stack)
        return 0;
    for (auto address : *stack)
        JV_FUZZ_CHECK(!JVStallMonitor::frameKey(address).empty());
    return 0;
}

} // namespace jvfuzz
