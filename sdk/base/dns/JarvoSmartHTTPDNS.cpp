/*
 * Answers host lookups from records in memory and fills those records through HTTPS queries sent
 * in the background. A lookup reduces its text to a host, returns what is held and passes missing
 * or stale hosts to resolveIpWithHosts, which marks the ones it may ask for and dispatches
 * sendQuery; queryFinished then stores the answers in memory and in user defaults. m_lock guards
 * the in-flight marks, the pauses and the service settings, while m_storeLock covers rewriting the
 * stored answers. A host marked in flight must be released on each path that ends its query, or it
 * is not asked for again.
 */
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"

#include <algorithm>
#include <array>
#include <random>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/helpers/NSObjectJVSDKJSON.h"
#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/NSUserDefaults.h"
#include "sdk/base/dns/JVIPRequestServerTrust.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/log/JVBaseKitLog.h"
#include "sdk/base/settings/JVSDKSettings.h"
#include "sdk/base/settings/JVSDKStorageKeys.h"

namespace {

constexpr const char* kEventQuery = "301a414324c7170052c396188fdccd6d";
constexpr const char* kEventQueryFailed = "eb9988834a16c4cc847f98121cdaa150";
constexpr const char* kEventQueryAnswered = "c12048e3c9e74f809e2400e37313f9d3";
constexpr double kQueryTimeout = 15.0;

struct RegionAddresses {
    const char* region;
    std::array<const char*, 2> addresses;
};

// Kept as Base64 and decoded when the table is loaded.
constexpr std::array<RegionAddresses, 4> kDefaultServiceAddresses { {
    { "AY", { "MjAzLjAuMTEzLjEw", nullptr } },
    { "AZ", { "MTk4LjUxLjEwMC4yMA==", "MTk4LjUxLjEwMC4yMQ==" } },
    { "EU", { "MTk4LjUxLjEwMC4zMA==", "MTk4LjUxLjEwMC4zMQ==" } },
    { "IN", { "MjAzLjAuMTEzLjQw", "MjAzLjAuMTEzLjQx" } },
} };

std::map<std::string, std::vector<std::string>, std::less<>> defaultServiceAddresses()
{
    std::map<std::string, std::vector<std::string>, std::less<>> table;
    for (const auto& row : kDefaultServiceAddresses)
        for (const char* encoded : row.addresses)
            if (encoded)
                if (auto decoded = base64Decode(encoded))
                    table[row.region].push_back(stringFromBytes(*decoded));
    return table;
}

std::size_t randomIndex(std::size_t count)
{
    static std::mutex lock;
    static std::mt19937 generator { std::random_device {}() };
    // Drawing a number changes the shared generator, so the lock has to cover the draw. The count
    // must be at least 1, because 0 - 1 wraps to the largest size_t; both callers turn away empty
    // lists first.
    std::lock_guard guard(lock);
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(generator);
}

double absoluteNow()
{
    // Wall time is needed here because request times are saved and compared again in a later run.
    // The retry pauses live only in memory and use the monotonic clock instead.
    return Clock::current().wallNow() - JVDNSDomainModel::kReferenceDateOffset;
}

std::string describeList(const std::vector<std::string>& items)
{
    std::string out = "(";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + items[i];
    return out + ")";
}

Bytes storeKey()
{
    return JVSDKStorageKeys::keyData(JVSDKStorageKeys::storeKeyText());
}

} // namespace

std::shared_ptr<JarvoSmartHTTPDNS> JarvoSmartHTTPDNS::sharedInstance()
{
    // Never destroyed: the broker's thread may still degrade a host while
    // the process exits.
    static const auto* shared = new std::shared_ptr<JarvoSmartHTTPDNS>([] {
        auto dns = std::make_shared<JarvoSmartHTTPDNS>();
        // Loads the stored answers before any caller receives the instance; threads arriving
        // meanwhile wait for the static initialisation to end.
        dns->setCachedIPEnabled(true);
        return dns;
    }());
    return *shared;
}

JarvoSmartHTTPDNS::JarvoSmartHTTPDNS()
    : m_serviceAddresses(defaultServiceAddresses())
{
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(kLegacyStoreKey);
}

bool JarvoSmartHTTPDNS::cachedIPEnabled() const
{
    std::lock_guard lock(m_lock);
    return m_cachedIPEnabled;
}

void JarvoSmartHTTPDNS::setCachedIPEnabled(bool enabled)
{
    {
        std::lock_guard lock(m_lock);
        m_cachedIPEnabled = enabled;
    }
    // Loading runs after m_lock is released, so reading and decrypting the store does not hold up
    // other calls. Passing false only changes the flag: records already loaded stay in memory.
    if (enabled)
        initCacheData();
}

std::optional<std::string> JarvoSmartHTTPDNS::getIpWithHost(std::string_view hostOrUrl)
{
    auto ips = getIpsByHostAsync(hostOrUrl);
    if (!ips || ips->empty())
        return std::nullopt;
    return (*ips)[randomIndex(ips->size())];
}

std::optional<std::vector<std::string>> JarvoSmartHTTPDNS::getIpsByHostAsync(std::string_view hostOrUrl)
{
    auto host = formatterHost(hostOrUrl);
    if (!host || host->empty())
        return std::nullopt;
    auto record = m_recordsList.objectForKey(*host);
    // This check comes before any query is started, so a degraded host with an old answer causes
    // no refresh from lookups either.
    if (record && record->degradation())
        return std::nullopt;
    // A record without addresses fails this test and falls through to the query below, as if the
    // host were unknown.
    if (record && !record->Ips().empty()) {
        if (record->isStale(absoluteNow())) {
            JV_BASE_LOG_INFO("The host " + *host + " ips is unavailable, will update.");
            resolveIpWithHosts({ *host });
        }
        return record->Ips();
    }
    resolveIpWithHosts({ *host });
    return std::nullopt;
}

void JarvoSmartHTTPDNS::setPreResolveHosts(const std::vector<std::string>& hostsOrUrls)
{
    std::vector<std::string> hosts;
    for (const auto& text : hostsOrUrls)
        if (auto host = formatterHost(text); host && !host->empty())
            hosts.push_back(*host);
    // Asked for on purpose (sign-in, a new region): no pause holds it back.
    {
        // The pauses have to go before the call below, because resolveIpWithHosts skips a paused
        // host. Hosts in flight or unserved in the current region are still skipped there.
        std::lock_guard lock(m_lock);
        for (const auto& host : hosts)
            m_backoff.erase(host);
    }
    resolveIpWithHosts(hosts);
}

void JarvoSmartHTTPDNS::resolveIpWithHosts(const std::vector<std::string>& hosts)
{
    const std::string region = JVEnvConfig::regionCode();
    std::vector<std::string> taken;
    {
        // Choosing the hosts and marking them happen under one hold of the lock, so two threads
        // asking for the same host cannot both take it.
        std::lock_guard lock(m_lock);
        const double now = Clock::current().monotonicNow();
        for (const auto& host : hosts) {
            auto it = m_domainRequestList.find(host);
            auto paused = m_backoff.find(host);
            if (paused != m_backoff.end() && now < paused->second.notBefore)
                continue;
            // The region has no HTTP-DNS: asking again on every lookup would
            // only repeat the warning.
            if (auto unserved = m_unservedInRegion.find(host);
                unserved != m_unservedInRegion.end() && unserved->second == region)
                continue;
            // The marks are set only after this loop, so a host listed twice in one call would
            // pass the first test both times; the search in `taken` drops the second.
            if ((it == m_domainRequestList.end() || !it->second) && std::ranges::find(taken, host) == taken.end())
                taken.push_back(host);
        }
        for (const auto& host : taken)
            m_domainRequestList[host] = true;
    }
    if (taken.empty())
        return;
    // m_lock must be free by now: dnsServerIp takes it itself, and std::mutex cannot be locked
    // twice by one thread.
    auto serviceAddress = dnsServerIp();
    if (!serviceAddress || serviceAddress->empty()) {
        // No query will follow, so the marks set above are taken back here. Remembering the region
        // rather than a plain flag lets the host through again once the region code differs.
        std::lock_guard lock(m_lock);
        for (const auto& host : taken) {
            m_domainRequestList[host] = false;
            m_unservedInRegion[host] = region;
        }
        return;
    }

    JV_BASE_LOG_INFO("fetch hosts " + describeList(taken) + " ip with server ip " + *serviceAddress);
    JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventQuery, Value(Value::Dictionary {}));
    // The queued block holds the resolver weakly, so waiting work does not keep it alive; if it is
    // gone by then, nothing is sent.
    DispatchQueue::global()->async(
        [weak = weakFromThis<JarvoSmartHTTPDNS>(), taken = std::move(taken), address = *serviceAddress]() mutable {
            if (auto self = weak.lock())
                self->sendQuery(std::move(taken), std::move(address));
        });
}

void JarvoSmartHTTPDNS::sendQuery(std::vector<std::string> hosts, std::string serviceAddress)
{
    Value params = Value::array();
    // Hosts "a.test" and "b.test" become [{"domain": "a.test"}, {"domain": "b.test"}], so one
    // request covers the whole batch.
    for (const auto& host : hosts)
        params.append(Value::dict({ { "domain", host } }));

    auto request = NSMutableURLRequest::requestWithURL("https://" + serviceAddress + "/v1/dns_query");
    request->setHTTPMethod("POST");
    request->setTimeoutInterval(kQueryTimeout);
    // The URL holds an address, so the service's name has to travel in this header. The trust
    // handler built below takes its expected name from the same place.
    request->setValue(serviceHost(), "host");
    request->setValue("application/json", "Content-Type");
    request->setHTTPBody(bytesFromString(params.toJSON()));

    auto trust = std::make_shared<JVIPRequestServerTrust>();
    trust->setOriginDomain(serviceHost());
    // The header is already set, so this leaves it as it is; the origin domain is only the
    // fallback for a request without one.
    trust->prepareRequest(*request);
    auto config = JVSDKSettings::sharedInstance()->sessionConfiguration();
    config.setTimeoutIntervalForRequest(kQueryTimeout);
    config.setServerTrustHandler(
        trust->serverTrustHandler(*request), "JVIPRequestServerTrust " + trust->domainForRequest(*request));
    auto session = NSURLSession::sessionWithConfiguration_delegate_delegateQueue(
        std::move(config), {}, DispatchQueue::serial("JarvoSmartHTTPDNS.query"));

    session->dataTaskWithRequest_completionHandler(request,
        [weak = weakFromThis<JarvoSmartHTTPDNS>(), hosts = std::move(hosts), serviceAddress, params](
            const Bytes& data, const std::shared_ptr<NSURLResponse>&, const std::optional<NSError>& error) {
            // The reply may arrive after the resolver is destroyed, in which case it is dropped.
            // The hosts are passed along because queryFinished needs them both to filter the
            // answers and to release the marks.
            if (auto self = weak.lock())
                self->queryFinished(hosts, serviceAddress, params, data, error);
        })
        ->resume();
}

void JarvoSmartHTTPDNS::queryFinished(const std::vector<std::string>& hosts, const std::string& serviceAddress,
    const Value& params, const Bytes& data, const std::optional<NSError>& error)
{
    if (error) {
        JV_BASE_LOG_ERROR("- query dns error " + error->description());
        JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventQueryFailed,
            Value::dict({ { "host", serviceAddress }, { "params", params }, { "error", error->localizedDescription() },
                { "errorCode", Value(error->code()) } }));
        // Only this path passes true, so a failed request is what starts or lengthens the pause of
        // its hosts.
        clearInFlight(hosts, true);
        return;
    }

    Value reply = jvsdk_objectFromJSONString(stringFromBytes(data));
    JV_BASE_LOG_INFO("- query dns " + (reply.isNil() ? std::string("(null)") : reply.toJSON()));
    if (reply.isDictionary()) {
        JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventQueryAnswered,
            Value::dict({ { "host", serviceAddress }, { "params", params }, { "result", reply } }));
        // One arrival time goes into both the live model and the stored copy, so a record loaded
        // in a later run counts its age from the same moment.
        const double arrival = absoluteNow();
        Value toStore = Value(Value::Dictionary {});
        for (const auto& [name, answer] : reply.dictionaryValue()) {
            // An answer for a host nobody asked about would steer requests
            // for that host; only the hosts of this query are taken.
            if (name.empty() || std::ranges::find(hosts, name) == hosts.end())
                continue;
            auto model = JVDNSDomainModel::fromValue(answer);
            // An answer that gives no model is passed over, which leaves the host's earlier
            // record, in memory and in the store, untouched.
            if (!model)
                continue;
            model->setHost(name);
            model->setRequestTime(arrival);
            m_recordsList.setObject_forKey(model, name);
            // The store gets the raw answer plus its arrival time. initCacheData hands that form
            // back to fromValue and sets no time of its own, so the time has to be in the entry.
            Value stored = answer;
            stored.set("requestTime", arrival);
            toStore.set(name, std::move(stored));
        }
        updateCacheData(toStore);
    }
    // Releases all hosts of the query, including those the reply left out, so none stays marked as
    // in flight.
    clearInFlight(hosts);
}

void JarvoSmartHTTPDNS::clearInFlight(const std::vector<std::string>& hosts, bool failed)
{
    std::lock_guard lock(m_lock);
    const double now = Clock::current().monotonicNow();
    for (const auto& host : hosts) {
        m_domainRequestList[host] = false;
        if (!failed) {
            // Dropping the entry also forgets the doubled delay, so a later failure starts again
            // from kRetryFirst.
            m_backoff.erase(host);
            continue;
        }
        auto& pause = m_backoff[host];
        // A new entry has delay 0, so the first failure waits 1 second. Further ones wait 2, 4, 8,
        // 16 and 32, then 60, because 64 is over kRetryMax; from there the delay stays at 60.
        pause.delay = std::min(kRetryMax, pause.delay > 0 ? pause.delay * 2 : kRetryFirst);
        pause.notBefore = now + pause.delay;
    }
}

void JarvoSmartHTTPDNS::setDegradationWithHost(std::string_view host, bool enable)
{
    // The record is shared, so the change shows in the next lookup. Without a record there is
    // nowhere to keep the mark and the call does nothing.
    if (auto record = m_recordsList.objectForKey(host))
        record->setDegradation(enable);
}

bool JarvoSmartHTTPDNS::isDegradated(std::string_view host) const
{
    auto record = m_recordsList.objectForKey(host);
    return record && record->degradation();
}

std::optional<std::string> JarvoSmartHTTPDNS::dnsServerIp() const
{
    std::string region = JVEnvConfig::regionCode();
    std::vector<std::string> addresses;
    {
        std::lock_guard lock(m_lock);
        // The list is copied under the lock, so the logging and the random draw below run without
        // it and a concurrent setServiceAddresses cannot change the list in between.
        if (auto it = m_serviceAddresses.find(region); it != m_serviceAddresses.end())
            addresses = it->second;
    }
    // A region missing from the table and a region given an empty list both end here.
    if (addresses.empty()) {
        JV_BASE_LOG_WARN("! Unknow region " + region);
        return std::nullopt;
    }
    return addresses[randomIndex(addresses.size())];
}

std::optional<std::string> JarvoSmartHTTPDNS::formatterHost(std::string_view text)
{
    return JVDNSDomainModel::hostOfText(text);
}

void JarvoSmartHTTPDNS::initCacheData()
{
    JV_BASE_LOG_INFO("Init dns cache");
    Value stored = getCachedJson();
    for (const auto& [host, answer] : stored.dictionaryValue()) {
        if (host.empty())
            continue;
        if (auto model = JVDNSDomainModel::fromValue(answer)) {
            // The host is the key of the stored entry, so it is put on the model separately, as
            // queryFinished does for a fresh answer.
            model->setHost(host);
            m_recordsList.setObject_forKey(model, host);
        }
    }
}

Value JarvoSmartHTTPDNS::getCachedJson() const
{
    auto data = NSUserDefaults::standardUserDefaults()->dataForKey(kStoreKey);
    if (!data || data->empty())
        return Value();
    // A store that cannot be decrypted counts as having no answers. The next updateCacheData then
    // starts from an empty dictionary and replaces it.
    auto plain = jvsdk_aes256DecryptWithKeyData(*data, storeKey());
    if (!plain)
        return Value();
    return jvsdk_objectFromJSONString(stringFromBytes(*plain));
}

void JarvoSmartHTTPDNS::updateCacheData(const Value& answers)
{
    // When no answer was accepted there is nothing to merge, so the store is neither decrypted nor
    // written again.
    if (!answers.isDictionary() || answers.isEmpty())
        return;
    // Held from the read to the write. Otherwise two queries finishing together could both read
    // the old store, and the later write would lose the other's hosts. getCachedJson takes no
    // lock, so it can be called here.
    std::lock_guard lock(m_storeLock);
    Value merged = getCachedJson();
    if (!merged.isDictionary())
        merged = Value(Value::Dictionary {});
    // Entries are replaced whole, host by host: a store with a and b that receives b and c ends
    // with the old a, the new b and c.
    for (const auto& [host, answer] : answers.dictionaryValue())
        merged.set(host, answer);
    auto sealed = jvsdk_aes256EncryptWithKeyData(bytesFromString(merged.toJSON()), storeKey());
    // If encryption fails, the previous store stays in place; the new answers are then held only
    // in memory.
    if (!sealed)
        return;
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(Value(std::move(*sealed)), kStoreKey);
    defaults->synchronize();
}

std::shared_ptr<JVDNSDomainModel> JarvoSmartHTTPDNS::recordForHost(std::string_view host) const
{
    return m_recordsList.objectForKey(host);
}

bool JarvoSmartHTTPDNS::isQueryInFlight(std::string_view host) const
{
    std::lock_guard lock(m_lock);
    auto it = m_domainRequestList.find(host);
    // Finished hosts stay in the map with the value false, so finding an entry is not enough to
    // call it in flight.
    return it != m_domainRequestList.end() && it->second;
}

std::string JarvoSmartHTTPDNS::serviceHost() const
{
    std::lock_guard lock(m_lock);
    return m_serviceHost;
}

void JarvoSmartHTTPDNS::setServiceHost(std::string host)
{
    std::lock_guard lock(m_lock);
    // An empty name brings back the default, so queries have a name for their "host" header and
    // certificate check.
    m_serviceHost = host.empty() ? std::string(kDefaultServiceHost) : std::move(host);
    // Another service: what the last one failed says nothing of it.
    m_backoff.clear();
}

void JarvoSmartHTTPDNS::setServiceAddresses(const std::string& regionCode, std::vector<std::string> addresses)
{
    std::lock_guard lock(m_lock);
    m_serviceAddresses[regionCode] = std::move(addresses);
    m_backoff.clear();
    // Without this, hosts noted while the region had no address would be skipped for as long as
    // the region code stayed the same. The whole map is cleared, not just the hosts of this
    // region.
    m_unservedInRegion.clear();
}

void JarvoSmartHTTPDNS::resetServiceSettings()
{
    std::lock_guard lock(m_lock);
    // The in-flight marks are left alone: running queries still release their own hosts when they
    // finish.
    m_backoff.clear();
    m_unservedInRegion.clear();
    m_serviceHost = kDefaultServiceHost;
    m_serviceAddresses = defaultServiceAddresses();
}
