#pragma once
// LocalCloud: a cloud of our own on loopback, speaking the HTTPS API of
// docs/protocols.md, for tests and for the demo the run command starts.
//
// It serves the named API calls ("/api.json", "/log.json": signature, time
// and replay checks, "postData" decryption, sealed and signed replies, batch
// calls), the HTTP-DNS service ("/v1/dns_query"), the pinning list
// ("/v1/certs_query") and object storage by signed PUT ("/storage/..."). Its
// accounts, sessions, homes and devices live in SQLite. Its TLS identity is
// issued at start by a certificate authority made in memory; clients trust
// caCertificatePem() and verify the host name as against any cloud.
//
//   LocalCloud cloud;
//   ASSERT_TRUE(cloud.start());
//   auto app = cloud.registerApp("appkey", "appsecret", "com.kalvor.smart");
//   config.setAdditionalTrustedCertificatesPEM(cloud.caCertificatePem());
//   config.setHostAddressOverrides(cloud.hostAddressOverrides());
//   ... requests to cloud.apiUrl() ...
//   cloud.injectFault(CloudFault::serverError("jarvo.p.time.get", "USER_SESSION_LOSS"));
//   EXPECT_EQ(cloud.receivedCount("jarvo.p.time.get"), 1u);
//
// The cloud's clock is the platform clock (a test's ManualClock too) plus
// a skew the test may set. The server runs on its own threads; a cloud is
// started once and stops when stop() runs or the object goes away.
//
// Thread-safety: every method may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURLRequest.h"
#include "tools/cloud/CloudApi.h"
#include "tools/cloud/CloudBrokerAccess.h"
#include "tools/cloud/CloudCertificateAuthority.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/cloud/CloudReceivedCall.h"
#include "tools/cloud/CloudRecords.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudQRLogins.h"
#include "tools/cloud/CloudVerificationCodes.h"

class JVRSAKey;

class CloudSocialCalls;
class CloudTimerCalls;
class CloudMessageCalls;
class CloudSealedPictures;
class CloudPushCalls;
class CloudDndCalls;
class CloudFeedbackCalls;
class CloudTestFlightCalls;
class CloudFirmwareCalls;
class CloudMeTabCalls;
class CloudRobotStore;
class CloudHomeScreenCalls;
class CloudSceneEngine;
class CloudFaceService;
class CloudLinkageRunner;

struct LocalCloudOptions {
    // SQLite file; ":memory:" keeps nothing after the cloud goes away.
    std::string databasePath { ":memory:" };
    std::string bindAddress { "127.0.0.1" };
    // 0 picks a free port.
    std::uint16_t port { 0 };
    // More loopback addresses served on the same port (an "HTTP-DNS
    // address" that faults can tell apart from the host name's).
    std::vector<std::string> extraAddresses;
    // The names the server certificate covers; the first is the API host
    // that URLs and login replies name.
    std::vector<std::string> hostNames { "api.kalvor.test", "localhost" };
    // Also put the bound addresses into the certificate, so a client may
    // verify against an address (off: a client must keep the host name).
    bool certificateCoversAddresses { false };
    // Set: the authority and the server certificate are kept in this
    // folder and used again at the next start (CloudKeptIdentity), so an
    // app that pinned the certificate keeps reaching the cloud. Empty: made
    // anew in memory at every start.
    std::string keptIdentityFolder;
    // How long an idle connection is kept for the client's next request;
    // 0 closes every connection after its reply. Kept connections are
    // closed at stop(), after a rotation, when a dropped-connection fault
    // is armed, and when every server thread is taken.
    int keepAliveSeconds { 30 };
    // Set: the cloud writes a mosquitto broker's files there, keeps its
    // password and ACL files in step with the sessions, and login replies
    // name the broker (see CloudBrokerAccess).
    std::optional<CloudBrokerOptions> broker;
    // PBKDF2 rounds for the passwords set from now on (each account keeps
    // its own count, so a later start with another still signs it in).
    // Tests that sign up hundreds of accounts take kTestPasswordRounds:
    // their passwords guard nothing, and the hashing was a fifth of such a
    // program's time.
    int passwordRounds { CloudStore::kPasswordRounds };
    static constexpr int kTestPasswordRounds = 100;
    // Where the RSA key whose public half the token calls hand out for the
    // password comes from, asked at the first token call; empty: a 2048-bit
    // one is made then. Making one takes about a quarter of a second, most
    // tests sign in once on a cloud of their own and most of the others
    // open sessions without a token, so test clouds take testLoginKey,
    // which makes one per program when first asked.
    std::function<std::shared_ptr<JVRSAKey>()> loginKey;
    static std::shared_ptr<JVRSAKey> testLoginKey();
    // Serve the test calls under /test/ (CloudTestCalls): the clock moved,
    // the codes sent read back. Off: they are 404 like any unknown path.
    bool testCalls { false };
    // Set: each request answered is said here, one line each (when it
    // came, its API or path, how it ended, how long it took), from the
    // server thread that answered it. No parameter or answer is in it.
    std::function<void(std::string_view)> callLog;
};

class LocalCloud {
public:
    static constexpr double kTimeTolerance = 300;
    static constexpr double kStorageUrlLifetime = 900;

    explicit LocalCloud(LocalCloudOptions options = {});
    ~LocalCloud();
    LocalCloud(const LocalCloud&) = delete;
    LocalCloud& operator=(const LocalCloud&) = delete;

    // Opens the store, makes the certificate authority and the server
    // identity, registers the built-in calls and starts listening.
    Status start();
    void stop();
    bool isRunning() const;

    std::uint16_t port() const;
    const std::string& apiHost() const;
    const std::vector<std::string>& hostNames() const;
    // "https://<host>:<port><path>"; the API host unless another is named.
    std::string url(std::string_view path = "/", std::string_view host = {}) const;
    std::string apiUrl() const { return url("/api.json"); }
    // Every host name -> the bind address, for a URL session.
    HostAddressMap hostAddressOverrides() const;

    const std::string& caCertificatePem() const;
    CloudServerIdentity serverIdentity() const;
    // A new leaf certificate (same names, same authority) for later
    // handshakes; no session of the earlier one resumes.
    Status rotateServerIdentity();
    // TLS handshakes so far on every address: full ones, and those that
    // resumed a session by its ticket.
    std::size_t fullHandshakes() const;
    std::size_t resumedHandshakes() const;

    // Apps. The image secret is chosen here; securityImage() is the bundle
    // resource the app ships with.
    Result<CloudApp> registerApp(const std::string& appKey, const std::string& appSecret, const std::string& bundleId);
    Status registerApp(const CloudApp& app);
    std::optional<Bytes> securityImage(const std::string& appKey) const;

    // Accounts and sessions. Passwords are given in clear here and kept
    // only as a salted hash of their MD5 text.
    Result<CloudAccount> createAccount(CloudAccount account, const std::string& password);
    Result<CloudSession> openSession(const std::string& uid, const std::string& appKey);
    // The session's later calls get USER_SESSION_LOSS.
    Status endSession(const std::string& sid);
    // Ends every live session of the account but `keepSid`; their later
    // calls get USER_SESSION_LOSS with "from" = `reason` ("modifyPwd",
    // "applyLogout", "denyLoginWithMultipleDevice").
    void endSessionsOfAccount(const std::string& uid, const std::string& reason, const std::string& keepSid = {});
    std::optional<std::string> sessionEndReason(const std::string& sid) const;
    // On: a new session of an account ends its other sessions
    // ("denyLoginWithMultipleDevice"). Off at start.
    void setSingleDeviceLogin(bool on);
    bool singleDeviceLogin() const;
    // Tokens of clients waiting for a QR login.
    CloudQRLogins& qrLogins() const;
    // The endpoint record a login reply carries ("domain").
    Value domainRecord(const std::string& regionCode) const;
    // The login reply for an account and a session (the session record's
    // keys, "domain" included).
    Value loginResult(const CloudAccount& account, const CloudSession& session) const;
    CloudStore& store() const;
    // The verification codes the account calls send and check, and their
    // outbox (lastSentTo) where tests read what a user would receive.
    CloudVerificationCodes& verificationCodes() const;
    // Plays an identity provider: this credential of `provider` ("qq",
    // "wx", "fb", "tw" or an OAuth2 type) signs in the account `uid`
    // (CloudSocialCalls).
    void linkSocialIdentity(const std::string& provider, const std::string& credential, const std::string& uid);
    // The device kit's calls and what they keep: timers, messages,
    // feedback threads and firmware offers.
    CloudTimerCalls& timers() const;
    CloudMessageCalls& messages() const;
    // Camera pictures kept sealed (alarm snapshots).
    CloudSealedPictures& sealedPictures() const;
    // Push tokens, switches and the pushes sent and still unconfirmed.
    CloudPushCalls& pushes() const;
    // Do-not-disturb periods; an alarm of a device inside one of its
    // account's periods (in the account's time zone) is listed, not pushed.
    CloudDndCalls& dnd() const;
    bool alarmIsQuiet(const std::string& uid, const Value& message) const;
    CloudFeedbackCalls& feedback() const;
    CloudTestFlightCalls& testFlight() const;
    CloudFirmwareCalls& firmware() const;
    // The home screen's dashboard items and device warnings
    // (CloudHomeScreenCalls).
    CloudHomeScreenCalls& homeScreen() const;
    // The scene rules' runs and automations (CloudSceneEngine). Valid
    // after start().
    CloudSceneEngine& scenes() const;
    // Faces in the cameras' event pictures (CloudFaceService). Valid after
    // start().
    CloudFaceService& faces() const;
    // Carries out the multi-control groups and data-point sync links.
    CloudLinkageRunner& linkage() const;
    // The broker's files, when the options name a broker.
    CloudBrokerAccess* brokerAccess() const;
    // The cloud's own client of that broker (CloudPublisher), when the
    // options name a broker; started with the cloud, connected once the
    // broker runs.
    CloudPublisher* publisher() const;

    // HTTP-DNS answers and the pinning list.
    Status setDnsRecord(const CloudDnsRecord& record);
    Status setPinEntries(const std::vector<CloudPinEntry>& entries);
    // Pins the current server certificate for every host name.
    Status pinServerCertificate();

    // Object storage.
    // The signed PUT address of a storage key, valid until `expires`.
    std::string storageUploadUrl(const std::string& cloudKey, const std::string& contentType, double expires) const;
    std::optional<Bytes> storedObject(const std::string& cloudKey) const;
    // The "me" tab's answers: red dots per account, who signed each upload.
    // Valid after start().
    CloudMeTabCalls& meTab() const;
    // Robot cleaners' object store and credentials (CloudRobotStore).
    CloudRobotStore& robotStore() const;

    // The cloud's time: the platform clock plus the skew.
    double now() const;
    void setClockSkew(double seconds);
    double clockSkew() const;

    // False when the name already answers one of the entry's versions: one
    // handler per call and version (CloudApiRegistry).
    bool registerApi(std::string name, CloudApiEntry entry);
    // A test's stand-in for a call the cloud answers.
    void replaceApi(std::string name, CloudApiEntry entry);
    // The calls registered a second time for a version (refused).
    std::vector<std::string> refusedRegistrations() const;
    // Runs when the cloud is destroyed: call families that keep state per
    // cloud outside it forget theirs, so it neither piles up nor passes to a
    // later cloud at the same address.
    void whenDestroyed(std::function<void()> forget);

    void injectFault(CloudFault fault);
    void clearFaults();
    void releaseHeld();
    std::size_t heldCount() const;
    // Copies of a kept write waiting for the first one's answer
    // (docs/protocols.md 3.10).
    std::size_t keptWritesWaiting() const;

    std::vector<CloudReceivedCall> received() const;
    // Calls with that API name (batch entries included) or, for other
    // requests, that path.
    std::vector<CloudReceivedCall> receivedCalls(std::string_view apiOrPath) const;
    std::size_t receivedCount(std::string_view apiOrPath) const;
    void clearReceived();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
