#include "features/diagnostics/netdiag/JVNetDiagnoService.h"

#include "foundation/helpers/JVDispatch.h"
#include "foundation/log/JVLogger.h"

namespace {

std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

} // namespace

std::shared_ptr<JVNetDiagnoService> JVNetDiagnoService::initWithDomains(std::vector<JVNetDiagnoDomain> domains,
    std::shared_ptr<JVNetDiagnoPackage> package)
{
    return std::shared_ptr<JVNetDiagnoService>(new JVNetDiagnoService(std::move(domains), std::move(package)));
}

JVNetDiagnoService::JVNetDiagnoService(std::vector<JVNetDiagnoDomain> domains, std::shared_ptr<JVNetDiagnoPackage> package)
    : m_domains(std::move(domains))
    , m_package(std::move(package))
{
}

std::string JVNetDiagnoService::disgnoLog() const
{
    std::lock_guard lock(m_logLock);
    return m_log;
}

void JVNetDiagnoService::recordLog(const std::string& line)
{
    std::weak_ptr<JVNetDiagnoServiceDelegate> weak = m_delegate;
    auto tell = [weak, line] {
        if (auto delegate = weak.lock())
            delegate->netDiagnoRecordStepInfo(line);
    };
    const bool onMain = DispatchQueue::isMainThread();
    {
        std::lock_guard lock(m_logLock);
        m_log += line;
        m_log += '\n';
        // The line is an argument, never the format: a "%" in a ping or route
        // line stays as it is.
        JVLogger_impl(0, "OtherModule", __FILE__, __func__, __LINE__, "NetDiagno - %s", line.c_str());
        // Posted under the lock, so the delegate sees the lines in log order.
        if (!onMain)
            DispatchQueue::main()->async(tell);
    }
    if (onMain)
        tell();
}

void JVNetDiagnoService::stepProgress(const std::string& alias, JVNetDiagnoStep step)
{
    std::weak_ptr<JVNetDiagnoServiceDelegate> weak = m_delegate;
    jv_async_on_main([weak, alias, step] {
        if (auto delegate = weak.lock())
            delegate->netDiagnoProgressWithAlias(alias, step);
    });
}

void JVNetDiagnoService::start()
{
    recordLog("Start diagnosis...");
    recordAppEnv();
    // The queued work keeps the service alive until the run ends.
    auto self = shared_from_this();
    DispatchQueue::global()->async([self] { self->recordDomainTest(); });
}

void JVNetDiagnoService::recordAppEnv()
{
    const JVNetDiagnoEnvironment e = m_environment ? m_environment() : JVNetDiagnoEnvironment::current();
    recordLog("App name: " + e.appName);
    recordLog("App version: " + e.appVersion);
    recordLog("App build: " + e.appBuild);
    recordLog("App bundle ID: " + e.appBundleId);
    recordLog("App Key: " + e.appKey);
    recordLog("Device type: " + e.deviceName);
    recordLog("System version: " + e.systemVersion);
    recordLog("User account: " + e.userAccount);
    recordLog("Country code: " + e.countryCode);
    recordLog("Region code: " + e.regionCode);
    recordLog("Carrier name: " + e.carrierName);
    recordLog(std::string("VPN: ") + (e.isVPNOn ? "on" : "off"));
    recordLog("isoCountryCode: " + e.isoCountryCode);
    recordLog("mobileCountryCode: " + e.mobileCountryCode);
    recordLog("mobileNetworkCode: " + e.mobileNetworkCode);
    recordLog("");
    recordLog("Network type: " + e.networkType);
    recordLog("Device IP Address: " + e.deviceIpAddress);
    if (e.networkType != "Unconnected") {
        recordLog("Wifi geteway address: " + e.gatewayAddress);
        recordLog("DNS server address: " + joined(e.dnsServers));
    }
}

void JVNetDiagnoService::recordDomainTest()
{
    auto steps = DispatchQueue::serial("com.kalvor.netdiagnosis.steps");
    auto self = shared_from_this();
    // Waiting on the serial queue waits for every step queued before.
    auto wait = [&steps] { steps->sync([] { }); };
    for (const JVNetDiagnoDomain& entry : m_domains) {
        wait();
        if (m_stop)
            break;
        recordLog("-----------------------------------------");
        recordLog("Diagnosis domain: " + entry.alias);
        stepProgress(entry.alias, JVNetDiagnoStep::Lookup);
        const std::string host = entry.domain;
        steps->async([self, host] { self->recordDomainIPAddress(host); });
        wait();
        if (m_stop)
            break;
        if (m_currentHosts.empty())
            continue;
        if (entry.type & 1) {
            stepProgress(entry.alias, JVNetDiagnoStep::Ping);
            steps->async([self] { self->recordPingTest(); });
        }
        wait();
        if (m_stop)
            break;
        if (entry.type & 2) {
            stepProgress(entry.alias, JVNetDiagnoStep::TraceRoute);
            steps->async([self, host] { self->recordTraceRoute(host); });
        }
    }
    wait();
    recordLog("Diagnosis finished!");
    recordLog("");
    std::weak_ptr<JVNetDiagnoServiceDelegate> weak = m_delegate;
    const std::string log = disgnoLog();
    jv_async_on_main([weak, log] {
        if (auto delegate = weak.lock())
            delegate->netDiagnoDidEnd(log);
    });
}

void JVNetDiagnoService::recordDomainIPAddress(const std::string& host)
{
    recordLog("Start analysis domain...");
    JVNetDiagnoPackage::Lookup lookup = m_package->lookup(host);
    m_currentHosts = lookup.addresses;
    if (!m_currentHosts.empty())
        recordLog("DNS analysis result: " + joined(m_currentHosts) + " (" + lookup.elapsedMilliseconds + "ms)");
    else
        recordLog("DNS analysis result: failed");
    recordLog("");
}

void JVNetDiagnoService::recordPingTest()
{
    for (const std::string& address : m_currentHosts) {
        recordLog("Ping " + address + "...");
        m_package->ping(address, false, [this](const std::string& line) { recordLog(line); });
        recordLog("Ping finished");
    }
    recordLog("");
}

void JVNetDiagnoService::recordTraceRoute(const std::string& host)
{
    recordLog("Start tracerouter...");
    m_package->traceRoute(host, kTraceMaxTtl, kTraceTimeoutMicroseconds, kTraceAttempts, kTracePort,
        [this](const std::string& line) { recordLog(line); });
    recordLog("Tracerouter finished");
    recordLog("");
}
