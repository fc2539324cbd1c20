/*
 * Checks server certificates against a per-host list of pinned digests and keeps that list fresh.
 * verdict() only decides; isLegalWithHost() turns its answer into accept or refuse, posts an event
 * and, for unlisted, out-of-date or mismatched hosts, calls updateCertificate(). The refresh runs
 * in the background, and its reply replaces the map in memory and then the encrypted copy in the
 * user defaults, which fetchCertificate() reads at the next start. Map keys are lower-case host
 * names. m_isRequestCertificate keeps checks from starting overlapping refreshes, and m_generation
 * ties a refresh to the reset() period it began in.
 */
#include "sdk/base/pinning/JarvoCertificateManager.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/helpers/NSObjectJVSDKJSON.h"
#include "foundation/sdk/JVSDKLogUtils.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/NSUserDefaults.h"
#include "sdk/base/api/JVAPMDataHandler.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/log/JVBaseKitLog.h"
#include "sdk/base/settings/JVSDKSettings.h"
#include "sdk/base/settings/JVSDKStorageKeys.h"

namespace {

// The lambda takes unsigned char because tolower() is undefined for negative values. "Host.A" and
// "host.a" both become "host.a".
std::string lowercase(std::string_view text)
{
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

double now()
{
    return Clock::current().wallNow();
}

std::optional<Bytes> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Stream-buffer iterators copy raw bytes, whitespace included; an empty file gives empty
    // Bytes, not nullopt.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Unusable elements are dropped one by one: of three elements, one without a domain, the other two
// still count.
std::vector<JarvoCertificateModel> entriesOf(const Value& list)
{
    std::vector<JarvoCertificateModel> entries;
    for (const Value& element : list.arrayValue())
        if (auto entry = JarvoCertificateModel::fromValue(element); entry && !entry->domain.empty())
            entries.push_back(std::move(*entry));
    return entries;
}

} // namespace

std::shared_ptr<JarvoCertificateManager> JarvoCertificateManager::sharedInstance()
{
    // The shared_ptr lives on the heap and is never destroyed, so the manager stays usable while
    // other statics are torn down at exit. config() has to run after make_shared, because it needs
    // an owning shared_ptr to derive its weak references from.
    static const auto& shared = *new auto([] {
        auto manager = std::make_shared<JarvoCertificateManager>();
        manager->config();
        return manager;
    }());
    return shared;
}

JarvoCertificateManager::JarvoCertificateManager() = default;

void JarvoCertificateManager::config()
{
    fetchCertificate();
    NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<JarvoCertificateManager>(),
        kSetNowDataNotification, [weak = weakFromThis<JarvoCertificateManager>()](const NSNotification&) {
            if (auto self = weak.lock())
                self->setNowData();
        });
}

bool JarvoCertificateManager::isPinningEnabled()
{
    return JVEnvConfig::isJarvoApp() || JVSDKSettings::sharedInstance()->useSSLPinning();
}

// Has no side effects, so the refresh's own peer check can share it. The order of tests matters:
// the switches that turn checking off come before the lookup, and a mismatch is settled before
// expiry is looked at, so an out-of-date entry never excuses a wrong certificate.
JarvoCertificateManager::Verdict JarvoCertificateManager::verdict(
    std::string_view host, const NSURLServerTrust& trust) const
{
    if (!isPinningEnabled())
        return Verdict::Unchecked;
    if (JVSDKSettings::sharedInstance()->debugMode()
        && jvsdk_toBool(NSUserDefaults::standardUserDefaults()->objectForKey(kCloseSSLPinningKey)))
        return Verdict::Unchecked;
    if (host.empty())
        return Verdict::Unchecked;
    // The key must be folded as replaceCertificates() folds it, or a host written in capitals
    // would look unlisted.
    auto entry = m_certifates.objectForKey(lowercase(host));
    if (!entry)
        return Verdict::NotIncluded;
    // Only the first certificate of the chain is compared. An empty chain gives an empty digest,
    // which counts as a mismatch even if an entry holds an empty pin.
    std::string digest = trust.certificateChain.empty() ? std::string() : sha256WithcertData(trust.certificateChain.front());
    auto pinned = entry->sha256s();
    // One match among the pins is enough, so a host can list its current certificate and its
    // successor side by side.
    if (digest.empty() || std::ranges::find(pinned, digest) == pinned.end())
        return Verdict::Mismatched;
    return entry->isOutOfDate(now()) ? Verdict::MatchedOutOfDate : Verdict::Matched;
}

bool JarvoCertificateManager::isRefreshPeerAllowed(const NSURLServerTrust& trust) const
{
    // The same pins as every other connection, without events or a second
    // refresh: a service with an entry must match it. An unlisted service
    // is left to standard verification, as any unlisted host; demanding a
    // pin of it would lock the app out for good once every pin is stale.
    return verdict(trust.host, trust) != Verdict::Mismatched;
}

bool JarvoCertificateManager::isLegalWithHost(std::string_view host, const NSURLServerTrust& trust)
{
    if (host.empty() && isPinningEnabled())
        JV_BASE_LOG_ERROR("host is nil!");
    // Only Mismatched leaves the switch and refuses the connection; each other verdict returns
    // true from its case.
    switch (verdict(host, trust)) {
    case Verdict::Unchecked:
        return true;
    case Verdict::NotIncluded:
        sendWithType(EventType::NotIncluded, std::string(host));
        JV_BASE_LOG_INFO("certificate is not include ,host = " + std::string(host));
        // Without this a list that names none of the app's hosts (an empty
        // preset, a first start) would never be fetched, and pinning would
        // never engage: the first contact fetches and stores it, and the
        // hosts it names are held to it from then on.
        updateCertificate();
        return true;
    case Verdict::MatchedOutOfDate:
        // The certificate still matches; the refresh fetches its successor.
        JV_BASE_LOG_WARN("certificate is out of date");
        sendWithType(EventType::OutOfDate, std::string(host));
        updateCertificate();
        JV_BASE_LOG_INFO("certificate success");
        return true;
    case Verdict::Matched:
        sendWithType(EventType::Matched, std::string(host));
        return true;
    case Verdict::Mismatched:
        break;
    }
    JV_BASE_LOG_WARN("certificate is iscorrect. request to fetch new certificate");
    sendWithType(EventType::Mismatched, std::string(host));
    // The refresh is asynchronous and cannot rescue this handshake. If the new list holds the
    // server's digest, a later connection passes.
    updateCertificate();
    return false;
}

NSURLServerTrustHandler JarvoCertificateManager::serverTrustHandler()
{
    // The weak reference keeps a session configuration that stores this handler from keeping the
    // manager alive.
    return [weak = weakFromThis<JarvoCertificateManager>()](const NSURLServerTrust& trust) {
        auto self = weak.lock();
        return !self || self->isLegalWithHost(trust.host, trust);
    };
}

void JarvoCertificateManager::updateCertificate()
{
    // exchange() sets the flag and reads its old value in one step, so of two threads arriving
    // together just one goes on. A success leaves the flag set, while a failure clears it and lets
    // the next check try again.
    if (m_isRequestCertificate.exchange(true))
        return;
    // Checks run inside a handshake on the transfer thread; the refresh
    // starts its own load from elsewhere.
    DispatchQueue::global()->async([weak = weakFromThis<JarvoCertificateManager>(), generation = m_generation.load()] {
        auto self = weak.lock();
        if (!self)
            return;
        self->getCertificatesWithComplete(
            [weak, generation](CertificateMap, std::vector<JarvoCertificateModel> entries) {
                // The generation was read when the refresh was requested. If it was 0 and reset()
                // has since made it 1, the reply is dropped and neither the map nor the store
                // changes.
                if (auto self = weak.lock(); self && self->m_generation.load() == generation) {
                    self->replaceCertificates(entries);
                    self->saveCerts(entries);
                }
            },
            nullptr);
    });
}

// The stored list takes precedence. The preset is read when nothing is stored or the stored text
// cannot be decrypted.
void JarvoCertificateManager::fetchCertificate()
{
    JV_BASE_LOG_INFO("fetchCertificate begin");
    Value list;
    if (auto hex = NSUserDefaults::standardUserDefaults()->stringForKey(kStoreKey); hex && !hex->empty()) {
        if (auto text = jvsdk_aes128DecryptWithKey(*hex, JVSDKStorageKeys::certificateStoreKey())) {
            list = jvsdk_objectFromJSONString(*text);
            if (list.isNil())
                return;
        }
    }
    if (list.isNil())
        list = readPreCertificateSettingsFromLocalFile();
    replaceCertificates(entriesOf(list));
}

void JarvoCertificateManager::replaceCertificates(const std::vector<JarvoCertificateModel>& entries)
{
    // The new map is built aside and swapped in by one call, so checks running meanwhile do not
    // meet a half-filled list. Of entries whose domains differ only in case, the last one wins.
    JVSDKSafeMutableDictionary<std::string, JarvoCertificateModel>::Map map;
    for (const auto& entry : entries)
        if (!entry.domain.empty())
            map.insert_or_assign(lowercase(entry.domain), entry);
    m_certifates.setDictionary(std::move(map));
}

void JarvoCertificateManager::saveCerts(const std::vector<JarvoCertificateModel>& entries)
{
    Value list = Value::array();
    for (const auto& entry : entries)
        list.append(entry.toValue());
    // If encryption fails, the list stored earlier stays in place. fetchCertificate() must use the
    // same key to read this text back.
    auto hex = jvsdk_aes128EncryptWithKey(list.toJSON(), JVSDKStorageKeys::certificateStoreKey());
    if (!hex)
        return;
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(Value(*hex), kStoreKey);
    defaults->synchronize();
}

// Fetches the list without applying it: the caller's `complete` decides what to do with the
// entries. Either callback may be empty.
void JarvoCertificateManager::getCertificatesWithComplete(Completion complete, Failure failure)
{
    auto request = NSMutableURLRequest::requestWithURL(certificateServiceURL());
    request->setHTTPMethod("POST");
    request->setTimeoutInterval(JVEnvConfig::sharedInstance()->timeoutInterval());
    request->setValue("application/json", "Content-Type");
    request->setHTTPBody(bytesFromString("[{}]"));

    auto config = JVSDKSettings::sharedInstance()->sessionConfiguration();
    config.setServerTrustHandler([weak = weakFromThis<JarvoCertificateManager>()](const NSURLServerTrust& trust) {
        auto self = weak.lock();
        return !self || self->isRefreshPeerAllowed(trust);
    });
    auto session = NSURLSession::sessionWithConfiguration_delegate_delegateQueue(
        std::move(config), {}, DispatchQueue::serial("JarvoCertificateManager.refresh"));

    // Shared by the transport error and the unusable reply. The generation check stops a request
    // begun before a reset() from clearing the flag of a refresh begun after it; the event and the
    // failure callback go out regardless.
    auto fail = [weak = weakFromThis<JarvoCertificateManager>(), generation = m_generation.load(), failure](
                    const NSError& error) {
        JV_BASE_LOG_INFO("certificate request fail,error = " + error.description());
        if (auto self = weak.lock()) {
            if (self->m_generation.load() == generation)
                self->m_isRequestCertificate.store(false);
            self->sendWithType(EventType::RefreshFailed, std::nullopt);
        }
        if (failure)
            failure(error);
    };
    session
        ->dataTaskWithRequest_completionHandler(request,
            [weak = weakFromThis<JarvoCertificateManager>(), complete = std::move(complete), fail](const Bytes& data,
                const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
                if (error)
                    return fail(*error);
                // The cast gives null for a response that is not HTTP, which the test below must
                // rule out before it asks for the status code.
                auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                Value reply = jvsdk_objectFromJSONString(stringFromBytes(data));
                // An error page or a bare value must not wipe the pins.
                if (!http || http->statusCode() != 200 || !reply.isArray())
                    return fail(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "certificate list unreadable"));
                auto entries = entriesOf(reply);
                // Keyed by the domain as the service spelled it, unlike the manager's own
                // lower-case map. A repeated domain keeps its last entry here, while the vector
                // keeps them all.
                CertificateMap certificates;
                for (const auto& entry : entries)
                    certificates.insert_or_assign(entry.domain, entry);
                // The list is in place before anyone hears of the success.
                if (complete)
                    complete(std::move(certificates), std::move(entries));
                if (auto self = weak.lock())
                    self->sendWithType(EventType::RefreshSucceeded, std::nullopt);
                JV_BASE_LOG_INFO("certificate request success");
            })
        ->resume();
}

std::string JarvoCertificateManager::sha256WithcertData(const Bytes& certificateDer)
{
    // verdict() compares this text as it stands with the entry's pins.
    return jvsdk_sha256String(certificateDer);
}

// A failure at any step gives nil: no bundle, no resource, an unreadable file, failed decryption,
// or JSON that is not an array.
Value JarvoCertificateManager::readPreCertificateSettingsFromLocalFile() const
{
    auto bundle = NSBundle::mainBundle();
    if (!bundle)
        return Value();
    auto path = bundle->pathForResource(kPresetResourceName, "");
    if (!path)
        return Value();
    auto sealed = readFile(*path);
    if (!sealed)
        return Value();
    auto plain = jvsdk_aes256DecryptWithKeyData(*sealed, JVSDKStorageKeys::keyData(JVSDKStorageKeys::storeKeyText()));
    if (!plain)
        return Value();
    Value list = jvsdk_objectFromJSONString(stringFromBytes(*plain));
    return list.isArray() ? list : Value();
}

void JarvoCertificateManager::sendWithType(EventType type, const std::optional<std::string>& host) const
{
    Value attributes = Value::dict({ { "type", int(type) } });
    // The refresh events concern no single host and pass nullopt, which leaves the key out. The
    // type travels as its number, so a mismatch is sent as 3.
    if (host)
        attributes.set("host", *host);
    JVSDKNotification::jvsdk_postNotificationName_object_userInfo(JarvoSmartAPMEventNotification, nullptr,
        Value::dict({ { "event", kEvent }, { "attributes", attributes }, { "eventId", "API_TAG_Certificate" },
            { "limit", 30 }, { "handler", Value(std::make_shared<JVAPMDataHandler>()) } }));
}

// Only expiries change; the digests stay, so listed hosts are still held to the same certificates.
// The store is not written, so a later load brings the stored expiries back.
void JarvoCertificateManager::setNowData()
{
    auto map = m_certifates.snapshot();
    // Read once, so all pins get the same moment.
    const double expiry = now();
    for (auto& [host, entry] : map)
        for (auto& cert : entry.certs)
            cert.eTime = expiry;
    m_certifates.setDictionary(std::move(map));
}

std::string JarvoCertificateManager::certificateServiceURL() const
{
    bool release = JVSDKSettings::sharedInstance()->env() == JVSDKSettings::kEnvRelease;
    // Guards the two addresses, which setCertificateServiceURLs() may be replacing on another
    // thread. The caller gets a copy, so a request already built keeps its address.
    std::lock_guard lock(m_lock);
    return release ? m_releaseServiceURL : m_preReleaseServiceURL;
}

void JarvoCertificateManager::setCertificateServiceURLs(std::string releaseURL, std::string preReleaseURL)
{
    std::lock_guard lock(m_lock);
    m_releaseServiceURL = std::move(releaseURL);
    m_preReleaseServiceURL = std::move(preReleaseURL);
}

void JarvoCertificateManager::resetServiceSettings()
{
    setCertificateServiceURLs(kDefaultReleaseServiceURL, kDefaultPreReleaseServiceURL);
}

void JarvoCertificateManager::reset()
{
    // Must precede clearing the flag. In the other order, a refresh starting in between would
    // carry the old generation, and its reply would be thrown away.
    m_generation.fetch_add(1);
    m_isRequestCertificate.store(false);
    resetServiceSettings();
    // fetchCertificate() returns early when the decrypted text parses to nil, so without this step
    // the old list could survive the reset.
    m_certifates.setDictionary({});
    fetchCertificate();
}
