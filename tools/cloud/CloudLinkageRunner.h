#pragma once
// CloudLinkageRunner: carries out the kept links (CloudLinkageStore). It
// hears every device report through the cloud's broker client (beside the
// scene engine) and, for each reported key of an enabled multi-control
// group or point of a sync pair, sends the same value to the other
// devices as a command (CloudPublisher::sendCommand).
//
//   auto& runner = cloud.linkage();
//   runner.waitIdle();                 // tests: the sends a report caused ended
//   for (const Value& line : runner.runLog()) ...   // {"from", "devId", "dps", "outcome"}
//
// A device that already holds the value is not sent it again, so a
// device's answer to a linked value ends the chain instead of echoing
// back. A disabled group and an offline device get nothing.
//
// Thread-safety: reports arrive on the broker client's thread; sends run
// on a global queue (a send waits for the device's report, which comes on
// that same broker thread). stop() waits for running sends.

#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class LocalCloud;

class CloudLinkageRunner : public std::enable_shared_from_this<CloudLinkageRunner> {
public:
    explicit CloudLinkageRunner(LocalCloud& cloud);
    void start();
    void stop();

    // What a report of `dps` by `devId` sends, by device: {devId: {dp: value}}.
    Value plannedFor(const std::string& devId, const Value& dps) const;
    void onReport(const std::string& devId, const Value& dps);

    std::vector<Value> runLog() const;
    std::size_t activeSends() const;
    // Reports of the device heard so far, each counted once its sends are
    // under way.
    std::size_t heardCount(const std::string& devId) const;
    // Bounded by `seconds` of real time; whether every send ended.
    bool waitIdle(double seconds = 10.0) const;

private:
    void send(const std::string& from, const std::string& devId, const Value& dps);
    void note(const Value& line);

    LocalCloud& m_cloud;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_idle;
    std::size_t m_active { 0 };
    std::map<std::string, std::size_t> m_heard;
    std::size_t m_listener { 0 };
    bool m_stopping { false };
    std::vector<Value> m_log;
};
