#pragma once
// JarvoCertificateManager: certificate pinning for the cloud's hosts.
//
// Per host name it keeps the SHA-256 digests of the server certificates the
// app accepts and answers whether a certificate that standard verification
// already accepted is also a pinned one. The list comes from the local
// store, at first from a preset resource, and is refreshed from the cloud's
// certificate service when an entry nears its expiry or a certificate does
// not match, or when a host without an entry is contacted (so the list is
// fetched and stored at first contact even when the preset names none of
// the app's hosts). Hosts without an entry are accepted, so pinning only ever
// narrows the hosts the list names.
//
//   auto config = JVSDKSettings::sharedInstance()->sessionConfiguration();
//   config.setServerTrustHandler(JarvoCertificateManager::sharedInstance()->serverTrustHandler());
//
// Pinning is on for the maker's own app, and for any app that turns on
// JVSDKSettings::useSSLPinning (set through JarvoSmartSDK). When on, a listed
// host is accepted only with one of its pinned certificates, also while its entry nears expiry (that
// only starts a refresh). The refresh itself runs over a session checked
// against the same pins: a certificate service that has an entry must
// present one of its pinned certificates (list it to pin it). A reply that
// is not a pin list leaves the list as it was.
//
// Thread-safety: every call is safe from any thread; checks run on the URL
// sessions' transfer thread and never block.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/containers/JVSDKSafeMutableDictionary.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSURLSessionConfiguration.h"
#include "platform/foundation/Value.h"
#include "sdk/base/pinning/JarvoCertificateModel.h"

class JarvoCertificateManager : public NSObject {
    JV_CLASS(JarvoCertificateManager, NSObject)
public:
    static constexpr const char* kSetNowDataNotification = "JarvoCertificateManagerSetNowDataNotification";
    static constexpr const char* kStoreKey = "kCertificateKey";
    static constexpr const char* kPresetResourceName = "cerficate_v1";
    // Developer switch, read only in the SDK's debug mode.
    static constexpr const char* kCloseSSLPinningKey = "CloseSSLPinning";
    static constexpr const char* kEvent = "1e1d98b3229aec74d7b6a9da0d5dc867";
    static constexpr const char* kDefaultReleaseServiceURL = "https://certs.kalvorsmart.com:443/v1/certs_query";
    static constexpr const char* kDefaultPreReleaseServiceURL = "https://certs-pre.kalvorsmart.com:8001/v1/certs_query";

    enum class EventType {
        NotIncluded = 1,
        Matched = 2,
        Mismatched = 3,
        OutOfDate = 4,
        RefreshSucceeded = 5,
        RefreshFailed = 6,
    };

    using CertificateMap = std::map<std::string, JarvoCertificateModel, std::less<>>;
    using Completion = std::function<void(CertificateMap certificates, std::vector<JarvoCertificateModel> entries)>;
    using Failure = std::function<void(const NSError& error)>;

    // Made on first use; making it loads the list and starts observing
    // kSetNowDataNotification.
    static std::shared_ptr<JarvoCertificateManager> sharedInstance();
    // What the transport calls to make sure the manager exists.
    void setup() { }
    void config();

    // Whether a connection to `host` whose verified chain is `trust` may go on.
    bool isLegalWithHost(std::string_view host, const NSURLServerTrust& trust);
    // isLegalWithHost() for the name the session checked.
    NSURLServerTrustHandler serverTrustHandler();
    static bool isPinningEnabled();

    // Starts a refresh unless one is running or has succeeded in this run.
    void updateCertificate();
    void fetchCertificate();
    void saveCerts(const std::vector<JarvoCertificateModel>& entries);
    void getCertificatesWithComplete(Completion complete, Failure failure);
    static std::string sha256WithcertData(const Bytes& certificateDer);
    // The preset list (an array of entries), or nil.
    Value readPreCertificateSettingsFromLocalFile() const;
    void sendWithType(EventType type, const std::optional<std::string>& host) const;
    // Every pinned certificate expires now, so every entry asks for a refresh.
    void setNowData();

    bool isRequestCertificate() const { return m_isRequestCertificate.load(); }
    CertificateMap certificates() const { return m_certifates.snapshot(); }

    // The certificate service for the SDK's environment (release when
    // JVSDKSettings::env() is 2, pre-release otherwise).
    std::string certificateServiceURL() const;
    void setCertificateServiceURLs(std::string releaseURL, std::string preReleaseURL);
    void resetServiceSettings();

    // Back to how a start of the program finds it: the list loaded again
    // from the store (or the preset), no refresh run yet, the default
    // service addresses. A refresh still under way is dropped when it ends.
    void reset();

    // A manager of its own, with an empty list (tests); config() loads it.
    JarvoCertificateManager();

private:
    enum class Verdict { Unchecked, NotIncluded, Matched, MatchedOutOfDate, Mismatched };
    Verdict verdict(std::string_view host, const NSURLServerTrust& trust) const;
    bool isRefreshPeerAllowed(const NSURLServerTrust& trust) const;
    void replaceCertificates(const std::vector<JarvoCertificateModel>& entries);

    JVSDKSafeMutableDictionary<std::string, JarvoCertificateModel> m_certifates;
    std::atomic<bool> m_isRequestCertificate { false };
    // Counts reset()s, so a refresh started before one changes nothing after it.
    std::atomic<unsigned> m_generation { 0 };

    mutable std::mutex m_lock;
    std::string m_releaseServiceURL { kDefaultReleaseServiceURL };
    std::string m_preReleaseServiceURL { kDefaultPreReleaseServiceURL };
};
