#pragma once
// JVBLEReportService: forwards what one Bluetooth device reports to the
// cloud ("jarvo.m.device.dp.report" 1.0), in order, on a serial queue of
// its own: the report passes the schema (raw points go as the device sent
// them), carries the device's time when it gave one, and goes to the
// offline cache (JVBLEDPDataCache) when the cloud does not take it; the
// cache is sent again, oldest first, after the device's next report the
// cloud took; a kept report leaves the cache only once the cloud took it,
// so a replay that fails half-way keeps it and every one behind it. A virtual device's published points come back through it as
// if the device had applied them. docs/protocols.md 43.8.
//
//   auto reporter = std::make_shared<JVBLEReportService>(devId);
//   reporter->reportDps(dps, dpsTime, nullptr);
//
// Thread-safety: calls from any thread; the completion runs on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Value.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

class JVBLEDPDataCache {
public:
    struct Entry {
        std::string devId;
        Value dps;
        Value dpsTime;
        std::uint64_t serial { 0 };
        // Sent and not yet answered.
        bool inFlight { false };
    };
    static std::shared_ptr<JVBLEDPDataCache> sharedInstance();
    void restoreDataWithDevId(const std::string& devId, const Value& dps, const Value& dpsTime);
    // The device's oldest kept report, marked as sent; none while the
    // oldest one is already on its way, so reports reach the cloud in order.
    std::optional<Entry> claimOldestWithDevId(const std::string& devId);
    // The cloud's answer to a claimed report: taken, it leaves the cache;
    // refused, it stays where it was, to be sent again.
    void settle(std::uint64_t serial, bool taken);
    std::size_t count() const;
    void clear();

private:
    mutable std::mutex m_lock;
    std::vector<Entry> m_entries;
    std::uint64_t m_nextSerial { 1 };
};

class JVBLEReportService : public std::enable_shared_from_this<JVBLEReportService> {
public:
    static constexpr double kReportWaitSeconds = 10;

    explicit JVBLEReportService(std::string devId);
    const std::string& devId() const { return m_devId; }

    void reportDps(const Value& dps, const Value& dpsTime, std::function<void()> completion);
    // Blocking (on the report queue): true when the cloud took it.
    bool reportToServer(const Value& dps, const Value& dpsTime);
    // Sends the device's kept reports, oldest first, until one is refused.
    void replayKeptReports();
    void reportVirtualDeviceDps(const Value& dps);
    static const JarvoSmartSchemaModel* getSchemaModel(const std::string& dpId,
        const std::vector<JarvoSmartSchemaModel>& schemaArray);

private:
    bool replayToServer(const JVBLEDPDataCache::Entry& kept);

    std::string m_devId;
    std::shared_ptr<DispatchQueue> m_queue;
    std::shared_ptr<JarvoSmartRequest> m_request;
};
