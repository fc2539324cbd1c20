#pragma once
// JVNetDiagnoService: one network diagnosis over a list of hosts, written
// into one plain-text log. The log opens with the app's environment; then
// each host is looked up, each of its addresses pinged and the route to it
// traced, as the host's type asks. The screen follows the run through the
// delegate and copies or shares the log at the end.
//
//   auto service = JVNetDiagnoService::initWithDomains(domains, package);
//   service->setDelegate(screen);           // held weakly
//   service->start();                       // returns after the environment
//   ...
//   service->stop();                        // the run ends at its next check
//
// Every line is recorded as text, never read as a format, and goes to the
// log, the app log and the delegate in one order. A run holds the service
// alive until it ends, even when its owner lets go.
//
// Thread-safety: start and stop on the main thread; the hosts are
// diagnosed on a background thread, one step at a time on a serial queue;
// the log may be read from any thread (readers get a copy); delegate calls
// arrive on the main thread.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "features/diagnostics/netdiag/JVNetDiagnoEnvironment.h"
#include "features/diagnostics/netdiag/JVNetDiagnoPackage.h"
#include "platform/foundation/Dispatch.h"

struct JVNetDiagnoDomain {
    std::string domain; // the host name, used unchanged
    std::string alias;  // how the log and the screen name it
    long type { 0 };    // bit 0 ping, bit 1 traceroute; the lookup always runs
};

enum class JVNetDiagnoStep { Lookup = 0, Ping = 1, TraceRoute = 2 };

class JVNetDiagnoServiceDelegate {
public:
    virtual ~JVNetDiagnoServiceDelegate() = default;
    virtual void netDiagnoProgressWithAlias(const std::string& /*alias*/, JVNetDiagnoStep) { }
    // The line just written, without its line feed.
    virtual void netDiagnoRecordStepInfo(const std::string& /*line*/) { }
    virtual void netDiagnoDidEnd(const std::string& /*log*/) { }
};

class JVNetDiagnoService : public std::enable_shared_from_this<JVNetDiagnoService> {
public:
    static constexpr int kTraceMaxTtl = 30;
    static constexpr long kTraceTimeoutMicroseconds = 5'000'000;
    static constexpr int kTraceAttempts = 3;
    static constexpr std::uint16_t kTracePort = 30001;

    static std::shared_ptr<JVNetDiagnoService> initWithDomains(std::vector<JVNetDiagnoDomain> domains,
        std::shared_ptr<JVNetDiagnoPackage> package = std::make_shared<JVSystemNetDiagnoPackage>());

    void setDelegate(const std::shared_ptr<JVNetDiagnoServiceDelegate>& delegate) { m_delegate = delegate; }
    // Tests and the screen may hand the facts in; otherwise they are read at start.
    void setEnvironmentSource(std::function<JVNetDiagnoEnvironment()> source) { m_environment = std::move(source); }

    void start();
    void stop() { m_stop = true; }
    bool isStopped() const { return m_stop; }

    // A copy of the log so far.
    std::string disgnoLog() const;
    const std::vector<JVNetDiagnoDomain>& domainArray() const { return m_domains; }

    // One line, taken as it is.
    void recordLog(const std::string& line);

private:
    JVNetDiagnoService(std::vector<JVNetDiagnoDomain> domains, std::shared_ptr<JVNetDiagnoPackage> package);
    void recordAppEnv();
    void recordDomainTest();
    void recordDomainIPAddress(const std::string& host);
    void recordPingTest();
    void recordTraceRoute(const std::string& host);
    void stepProgress(const std::string& alias, JVNetDiagnoStep step);

    std::vector<JVNetDiagnoDomain> m_domains;
    std::shared_ptr<JVNetDiagnoPackage> m_package;
    std::weak_ptr<JVNetDiagnoServiceDelegate> m_delegate;
    std::function<JVNetDiagnoEnvironment()> m_environment;
    mutable std::mutex m_logLock;
    std::string m_log;
    // Written by a step, read by the loop after the step queue drained.
    std::vector<std::string> m_currentHosts;
    std::atomic<bool> m_stop { false };
};
