#pragma once
// JarvoSmartHTTPDNS: IPv4 addresses for the cloud's host names without the
// device's name lookup.
//
// It asks the maker's HTTP-DNS service over HTTPS, keeps the answers with
// their time to live in memory and, encrypted, in user defaults, serves a
// cached answer at once and refreshes it in the background. A client that
// failed to connect to an address marks the host degraded; a degraded host
// gets no address for the rest of the run, so the client uses the name.
//
//   auto dns = JarvoSmartHTTPDNS::sharedInstance();
//   if (auto ip = dns->getIpWithHost("https://a1-eu.kalvorsmart.com/api.json"))
//       request->setHostAddressOverride("a1-eu.kalvorsmart.com", *ip);   // TLS keeps the name
//   ...
//   dns->setDegradationWithHost("a1-eu.kalvorsmart.com", true);          // after a failed connect
//
// A lookup never waits for the network; at most one query per host is in
// flight. Only answers for hosts that were asked for are taken.
//
// The service: its host name (the "host" header and the certificate's
// name) and its addresses per region are settings with built-in defaults;
// the local cloud points them at loopback ("127.0.0.1:<port>").
//
// Thread-safety: every call is safe from any thread. Queries run on a
// global queue and complete on their own serial queue.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/containers/JVSDKSafeMutableDictionary.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "sdk/base/dns/JVDNSDomainModel.h"

class JarvoSmartHTTPDNS : public NSObject {
    JV_CLASS(JarvoSmartHTTPDNS, NSObject)
public:
    static constexpr const char* kStoreKey = "JarvoDNSDomainDataKey_V2";
    static constexpr const char* kLegacyStoreKey = "JarvoDNSDomainDataKey";
    static constexpr const char* kDefaultServiceHost = "httpdns.kalvorsmart.com";
    static constexpr double kRetryFirst = 1.0;
    static constexpr double kRetryMax = 60.0;

    // Made on first use, with the stored answers loaded.
    static std::shared_ptr<JarvoSmartHTTPDNS> sharedInstance();

    bool cachedIPEnabled() const;
    // true loads the stored answers.
    void setCachedIPEnabled(bool enabled);

    // One of the host's addresses, chosen at random, or nullopt. Takes a
    // URL text or a host name.
    std::optional<std::string> getIpWithHost(std::string_view hostOrUrl);
    // The known addresses, or nullopt; starts a query when the answer is
    // missing or stale (a stale answer is still returned).
    std::optional<std::vector<std::string>> getIpsByHostAsync(std::string_view hostOrUrl);
    // Queries all of them at once (URL texts or host names), past any
    // pause a failed query left (lookups wait for it: see m_backoff).
    void setPreResolveHosts(const std::vector<std::string>& hostsOrUrls);
    void resolveIpWithHosts(const std::vector<std::string>& hosts);

    // Only for a host that has an answer; the name is taken as given.
    void setDegradationWithHost(std::string_view host, bool enable);
    bool isDegradated(std::string_view host) const;

    // The service address for the current region, or nullopt for a region
    // without one.
    std::optional<std::string> dnsServerIp() const;
    // The host of a URL text, the text itself when it has no host part,
    // nullopt for an empty text.
    static std::optional<std::string> formatterHost(std::string_view text);

    void initCacheData();
    // The stored answers (host -> answer with "requestTime"), nil when
    // there are none or they cannot be read.
    Value getCachedJson() const;
    // Merges host -> answer entries into the stored answers.
    void updateCacheData(const Value& answers);

    // The answer held for a host (nullptr when none).
    std::shared_ptr<JVDNSDomainModel> recordForHost(std::string_view host) const;
    bool isQueryInFlight(std::string_view host) const;

    // The service's settings.
    std::string serviceHost() const;
    void setServiceHost(std::string host);
    // Plain address texts ("a.b.c.d" or "a.b.c.d:port") for a region code;
    // an empty list leaves the region without a service.
    void setServiceAddresses(const std::string& regionCode, std::vector<std::string> addresses);
    // Back to the built-in host and addresses.
    void resetServiceSettings();

    // A resolver of its own (tests); the stored answers are not loaded
    // until setCachedIPEnabled(true).
    JarvoSmartHTTPDNS();

private:
    void sendQuery(std::vector<std::string> hosts, std::string serviceAddress);
    void queryFinished(const std::vector<std::string>& hosts, const std::string& serviceAddress, const Value& params,
        const Bytes& data, const std::optional<NSError>& error);
    void clearInFlight(const std::vector<std::string>& hosts, bool failed = false);

    // A host whose query failed is asked again only after a pause that
    // doubles with each failure (kRetryFirst up to kRetryMax seconds on
    // the platform clock), so lookups during an outage do not each send one.
    struct Backoff {
        double notBefore { 0 };
        double delay { 0 };
    };

    mutable std::mutex m_lock;
    bool m_cachedIPEnabled { false };
    std::map<std::string, bool, std::less<>> m_domainRequestList;
    std::map<std::string, Backoff, std::less<>> m_backoff;
    // Hosts looked up in a region with no service, by that region: asked
    // again only once the region (set at sign-in) or its service changes.
    std::map<std::string, std::string, std::less<>> m_unservedInRegion;
    std::string m_serviceHost { kDefaultServiceHost };
    std::map<std::string, std::vector<std::string>, std::less<>> m_serviceAddresses;

    JVSDKSafeMutableDictionary<std::string, std::shared_ptr<JVDNSDomainModel>> m_recordsList;
    // Serialises read-merge-write of the stored answers.
    mutable std::mutex m_storeLock;
};
