/*
 * Runs a whole cloud in one process behind HTTPS. start() opens the store, gets a TLS identity,
 * registers the API families, binds one port on the configured addresses and gives each server an
 * accept thread. A request goes from an httplib handler to serve(), which applies connection
 * faults and copies it, and on to route(), which picks the API gateway, the robot store, an
 * injected fault or an endpoint. Impl holds the state these steps share. Accessors that
 * dereference the store or a call family need a start() that succeeded, and stop() depends on its
 * order of steps.
 */
#include "tools/cloud/LocalCloud.h"

#include "foundation/crypto/JVRSAKey.h"
#include "tools/cloud/CloudKeptIdentity.h"
#include "tools/cloud/CloudErrorDomain.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <thread>

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudAccountCalls.h"
#include "tools/cloud/CloudMeTabCalls.h"
#include "tools/cloud/CloudQRCodeCalls.h"
#include "tools/cloud/CloudConnections.h"
#include "tools/cloud/CloudFormBody.h"
#include "tools/cloud/CloudServerThreads.h"
#include "tools/cloud/CloudTLSSessions.h"
#include "tools/cloud/CloudVoiceLinkCalls.h"
#include "tools/cloud/CloudValueAddedCalls.h"
#include "tools/cloud/CloudWatchCalls.h"
#include "tools/cloud/CloudVoiceDictionaryCalls.h"
#include "tools/cloud/CloudCodeCalls.h"
#include "tools/cloud/CloudQRLoginCalls.h"
#include "tools/cloud/CloudConfigCalls.h"
#include "tools/cloud/CloudCountryCalls.h"
#include "tools/cloud/CloudHomeScreenCalls.h"
#include "tools/cloud/CloudIconfontCalls.h"
#include "tools/cloud/CloudSceneStyleCalls.h"
#include "tools/cloud/CloudDomainCalls.h"
#include "tools/cloud/CloudAnalyticsCalls.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudSplashCalls.h"
#include "tools/cloud/CloudApiGateway.h"
#include "tools/cloud/CloudApiRegistry.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudFaultPlan.h"
#include "tools/cloud/CloudObjectStorage.h"
#include "tools/cloud/CloudRobotCalls.h"
#include "tools/cloud/CloudRobotStore.h"
#include "tools/cloud/CloudProfileCalls.h"
#include "tools/cloud/CloudReceivedLog.h"
#include "tools/cloud/CloudReplayGuard.h"
#include "tools/cloud/CloudSecurityImage.h"
#include "tools/cloud/CloudPushCalls.h"
#include "tools/cloud/CloudDndCalls.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSTimeZone.h"
#include "tools/cloud/CloudDeviceCalls.h"
#include "tools/cloud/CloudDeviceHistory.h"
#include "tools/cloud/CloudCameraCalls.h"
#include "tools/cloud/CloudCloudDiskCalls.h"
#include "tools/cloud/CloudCameraMessages.h"
#include "tools/cloud/CloudCameraPhotoCalls.h"
#include "tools/cloud/CloudCameraStorage.h"
#include "tools/cloud/CloudCameraStorageCalls.h"
#include "tools/cloud/CloudCameraSettingCalls.h"
#include "tools/cloud/CloudMemoryPointCalls.h"
#include "tools/cloud/face/CloudFaceCalls.h"
#include "tools/cloud/face/CloudFaceService.h"
#include "tools/cloud/CloudDeviceDetailCalls.h"
#include "tools/cloud/CloudOfflineReminder.h"
#include "tools/cloud/CloudGroupCalls.h"
#include "tools/cloud/CloudGroupState.h"
#include "tools/cloud/CloudZigbeeLocalGroupCalls.h"
#include "tools/cloud/CloudHomeCalls.h"
#include "tools/cloud/CloudFamilyCalls.h"
#include "tools/cloud/CloudMemberCalls.h"
#include "tools/cloud/CloudMemberRightsCalls.h"
#include "tools/cloud/CloudMeshCalls.h"
#include "tools/cloud/CloudMeshGroupCalls.h"
#include "tools/cloud/CloudSigMeshCalls.h"
#include "tools/cloud/CloudPairingCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudTestCalls.h"
#include "tools/cloud/CloudCategoryCalls.h"
#include "tools/cloud/CloudProductSearchCalls.h"
#include "tools/cloud/CloudPairingFeedbackCalls.h"
#include "tools/cloud/CloudPairingResetCalls.h"
#include "tools/cloud/CloudSceneActionCalls.h"
#include "tools/cloud/CloudSceneCalls.h"
#include "tools/cloud/CloudDpSyncCalls.h"
#include "tools/cloud/CloudLinkageRunner.h"
#include "tools/cloud/CloudMultiControlCalls.h"
#include "tools/cloud/CloudSettingsCalls.h"
#include "tools/cloud/CloudStorePages.h"
#include "tools/cloud/CloudSceneEngine.h"
#include "tools/cloud/CloudShareCalls.h"
#include "tools/cloud/CloudServiceEndpoints.h"
#include "tools/cloud/CloudSocialCalls.h"
#include "tools/cloud/CloudFeedbackCalls.h"
#include "tools/cloud/CloudTestFlightCalls.h"
#include "tools/cloud/CloudFirmwareCalls.h"
#include "tools/cloud/CloudMessageCalls.h"
#include "tools/cloud/CloudTimerCalls.h"
#include "tools/cloud/CloudWebContainerCalls.h"
#include "tools/cloud/CloudSpeechCalls.h"
#include "tools/cloud/CloudShopCalls.h"
#include "tools/cloud/CloudSealedPictures.h"
#include "tools/cloud/CloudStorageCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudTimeCalls.h"
#include "tools/cloud/ble/CloudBleCalls.h"

namespace {

// The limit is applied twice: httplib gets it as its payload maximum, and the POST reader counts
// for itself and answers 413 above 8,388,608 bytes.
constexpr std::size_t kMaxBody = 8 * 1024 * 1024;
constexpr const char* kKeyExchangeGroups = "X25519:P-256:P-384:P-521";
// Used when keepAliveSeconds is above 0; otherwise a connection carries one request.
constexpr std::size_t kKeepAliveRequests = 1000;
// An idle kept connection holds a server thread. A world's programs keep
// a few dozen between their calls, more than a small machine has cores,
// and closing one races the call its client is sending on it.
constexpr std::size_t kServerThreads = 64;

// A nid of 0 means no group was negotiated. That and a group without a name both give "", so
// callers test for empty instead of null.
std::string groupName(SSL* ssl, int nid)
{
    const char* name = nid ? SSL_group_to_name(ssl, nid) : nullptr;
    return name ? name : "";
}

// The client's key exchange groups, first preference first, comma-separated.
std::string offeredGroups(SSL* ssl)
{
    // Called without a buffer, OpenSSL returns the number of groups; the second call fills a
    // vector of that size. Zero or less means there is no list to read.
    int count = SSL_get1_groups(ssl, nullptr);
    if (count <= 0)
        return {};
    std::vector<int> groups(std::size_t(count), 0);
    SSL_get1_groups(ssl, groups.data());
    std::string names;
    for (int nid : groups) {
        std::string name = groupName(ssl, nid);
        // Groups without a name are left out, so the text may hold fewer than the client offered,
        // still in the client's order.
        if (name.empty())
            continue;
        names += (names.empty() ? "" : ",") + name;
    }
    return names;
}

// Deleters that let unique_ptr own OpenSSL objects, so when one half of an identity fails to
// parse, the other is still freed.
struct X509Free { void operator()(X509* c) const { X509_free(c); } };
struct PKeyFree { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };

// The parsed form of an identity, as the TLS handshake uses it.
struct LoadedIdentity {
    // The PEM form stays next to the parsed one because serverIdentity() hands it out.
    CloudServerIdentity identity;
    std::unique_ptr<X509, X509Free> certificate;
    std::unique_ptr<EVP_PKEY, PKeyFree> key;
};

Result<std::shared_ptr<LoadedIdentity>> load(CloudServerIdentity identity)
{
    auto loaded = std::make_shared<LoadedIdentity>();
    // A memory BIO reads from the string it is given without copying it. The identity may
    // therefore be moved into the result only after both PEM texts have been read.
    BIO* certBio = BIO_new_mem_buf(identity.certificatePem.data(), int(identity.certificatePem.size()));
    loaded->certificate.reset(PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr));
    BIO_free(certBio);
    BIO* keyBio = BIO_new_mem_buf(identity.privateKeyPem.data(), int(identity.privateKeyPem.size()));
    loaded->key.reset(PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr));
    BIO_free(keyBio);
    // Malformed PEM gives a null pointer. Refusing when either half is missing means that an
    // identity in use has both certificate and key.
    if (!loaded->certificate || !loaded->key)
        return makeError(kLocalCloudErrorDomain, 4, "the server identity does not load");
    loaded->identity = std::move(identity);
    return loaded;
}

// Decodes one form name or value: "+" becomes a space and "%XX" the byte it spells, so "a%2Bb+c"
// gives "a+b c". A percent sign without two hex digits after it stays, so "50%" comes out
// unchanged.
std::string formDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            // With the loop's own step this passes the percent sign and both digits.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// "a=1&b=2" as decoded pairs, in order.
std::vector<std::pair<std::string, std::string>> formFields(std::string_view body)
{
    std::vector<std::pair<std::string, std::string>> fields;
    // Takes one pair off the front per round until nothing is left. Empty pairs, as in "a=1&&b=2",
    // are skipped. A field without "=" gets an empty value, and the first "=" does the splitting:
    // "k=x=y" is k with the value "x=y".
    while (!body.empty()) {
        auto amp = body.find('&');
        std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        if (pair.empty())
            continue;
        auto eq = pair.find('=');
        fields.emplace_back(formDecoded(pair.substr(0, eq)), eq == std::string_view::npos ? std::string() : formDecoded(pair.substr(eq + 1)));
    }
    return fields;
}

std::string lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

// The state behind LocalCloud. The order of the members matters, as they are destroyed in reverse:
// the store is declared ahead of the broker, publisher and robot store built on it, and the TLS
// sessions ahead of the servers whose contexts use them.
struct LocalCloud::Impl {
    // `owner` is still under construction here, so the parts that receive it may keep the
    // reference but can't call into it yet. The gateway gets references to the registry, faults,
    // replays and log, which are declared before it and so exist already.
    explicit Impl(LocalCloud& owner, LocalCloudOptions options)
        : options(std::move(options))
        , sealedPictures(owner)
        , gateway(owner, registry, faults, replays, log)
        , cloud(owner)
    {
    }

    LocalCloudOptions options;
    std::unique_ptr<CloudStore> store;
    std::unique_ptr<CloudCertificateAuthority> authority;
    std::unique_ptr<CloudBrokerAccess> broker;
    std::unique_ptr<CloudPublisher> publisher;
    CloudApiRegistry registry;
    CloudFaultPlan faults;
    CloudReplayGuard replays;
    CloudReceivedLog log;
    CloudObjectStorage storage;
    CloudSealedPictures sealedPictures;
    std::unique_ptr<CloudRobotStore> robotStore;
    CloudVerificationCodes codes;
    CloudQRLogins qrLogins;
    // Reasons by session id, written by endSessionsOfAccount() and read by sessionEndReason().
    std::map<std::string, std::string> endReasons;
    // Callbacks from whenDestroyed(), which the destructor runs after stop().
    std::vector<std::function<void()>> forgetters;
    std::atomic<bool> singleDevice { false };
    std::shared_ptr<CloudSocialCalls> social;
    std::shared_ptr<CloudTimerCalls> timers;
    std::shared_ptr<CloudMessageCalls> messages;
    std::shared_ptr<CloudPushCalls> pushes;
    std::shared_ptr<CloudDndCalls> dnd;
    std::shared_ptr<CloudFeedbackCalls> feedback;
    std::shared_ptr<CloudTestFlightCalls> testFlight;
    std::shared_ptr<CloudFirmwareCalls> firmware;
    std::shared_ptr<CloudMeTabCalls> meTab;
    std::shared_ptr<CloudHomeScreenCalls> homeScreen;
    std::shared_ptr<CloudSceneEngine> scenes;
    std::unique_ptr<CloudFaceService> faces;
    std::shared_ptr<CloudLinkageRunner> linkage;
    CloudApiGateway gateway;
    LocalCloud& cloud;

    // Guards identity, skew, endReasons and forgetters, which server threads and callers may reach
    // at the same time. It is not recursive: code that holds it must not call now() or
    // currentIdentity(), which take it themselves.
    mutable std::mutex lock;
    // Shared ownership lets a handshake go on with the certificate and key it fetched while
    // useIdentity() puts new ones in place.
    std::shared_ptr<LoadedIdentity> identity;
    CloudTLSSessions tlsSessions;
    // Outlives the servers, whose connections it tracks.
    CloudConnections connections;
    // Seconds that now() adds to the wall clock: 3600 puts the cloud one hour ahead.
    double skew { 0 };

    std::vector<std::unique_ptr<httplib::SSLServer>> servers;
    std::vector<std::thread> threads;
    // Stays 0 until bindAll() has bound the first address and the extra ones.
    std::atomic<std::uint16_t> port { 0 };
    std::atomic<bool> running { false };
    // Unlike `running`, this stays set after a failed start or a stop.
    bool started { false };

    std::shared_ptr<LoadedIdentity> currentIdentity() const
    {
        // The lock covers the copy of the pointer and no more, so a handshake doesn't hold it
        // while using the identity.
        std::lock_guard guard(lock);
        return identity;
    }

    std::vector<std::string> identityNames() const
    {
        // The names the certificate has to cover. The robot store's host joins whatever the
        // options say, since this server answers for it too. With certificateCoversAddresses the
        // bound addresses join as well, so that a client connecting by address can match the
        // certificate.
        std::vector<std::string> names = options.hostNames;
        names.push_back(CloudRobotStore::host());
        if (options.certificateCoversAddresses) {
            names.push_back(options.bindAddress);
            names.insert(names.end(), options.extraAddresses.begin(), options.extraAddresses.end());
        }
        return names;
    }

    Status useIdentity(CloudServerIdentity issued)
    {
        // Parsing comes before the swap: an identity that doesn't load is reported and the one in
        // use stays.
        JV_TRY(auto loaded, load(std::move(issued)));
        {
            std::lock_guard guard(lock);
            identity = std::move(loaded);
        }
        // This has to come before the generation is read below, because the connections to close
        // are those older than the new generation.
        tlsSessions.identityChanged();
        // A kept connection would go on showing the old certificate.
        connections.closeKeptBefore(tlsSessions.generation());
        return {};
    }

    Status issueIdentity()
    {
        // The existing authority signs the new certificate, so a client that trusts the CA
        // certificate accepts the server after a rotation as well.
        JV_TRY(auto issued, authority->issueServerIdentity(identityNames()));
        return useIdentity(std::move(issued));
    }

    Status makeOrLoadIdentity()
    {
        // Without a folder, a new authority is created at start, and clients need its certificate
        // anew. With one, authority and server identity both come from CloudKeptIdentity, and
        // nothing is issued here.
        if (options.keptIdentityFolder.empty()) {
            JV_TRY(authority, CloudCertificateAuthority::create());
            return issueIdentity();
        }
        JV_TRY(auto kept, CloudKeptIdentity::loadOrMake(options.keptIdentityFolder, identityNames()));
        authority = std::move(kept.authority);
        return useIdentity(std::move(kept.server));
    }

    std::unique_ptr<httplib::SSLServer> makeServer()
    {
        // Builds one server that is not bound yet. bindAll() makes one per address, and they share
        // this Impl, hence one identity, one set of TLS sessions and one record of connections.
        auto server = std::make_unique<httplib::SSLServer>([this](SSL_CTX& ctx) {
            SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
            // Ahead of the machine's defaults, which may put a NIST curve
            // first; those stay accepted.
            SSL_CTX_set1_groups_list(&ctx, kKeyExchangeGroups);
            // The identity is chosen per handshake, so a rotation applies to
            // the next connection.
            SSL_CTX_set_cert_cb(
                &ctx,
                [](SSL* ssl, void* arg) -> int {
                    // OpenSSL takes a plain function here, so Impl comes in through `arg`.
                    // Returning 0 fails the handshake, as happens when there is no identity or
                    // OpenSSL refuses it. The SSL object takes its own references to certificate
                    // and key, so `current` may go when the callback returns.
                    auto current = static_cast<Impl*>(arg)->currentIdentity();
                    if (!current)
                        return 0;
                    return SSL_use_certificate(ssl, current->certificate.get()) == 1
                            && SSL_use_PrivateKey(ssl, current->key.get()) == 1
                        ? 1
                        : 0;
                },
                this);
            // Ties a new connection to the identity generation its handshake ran under, which
            // closeKeptBefore() later goes by.
            tlsSessions.observeHandshakes([this](SSL* ssl, std::uint64_t generation) { connections.opened(ssl, generation); });
            tlsSessions.install(&ctx);
            return true;
        });
        server->set_payload_max_length(kMaxBody);
        // A reply's last segment would otherwise wait on a kept connection
        // for the client's delayed acknowledgement.
        server->set_tcp_nodelay(true);
        // An idle kept connection holds a thread: when none is left, the
        // idle ones are closed (their clients connect again).
        server->new_task_queue = [this] {
            // httplib takes ownership of the returned queue. Where its own default count is above
            // 64, the larger number is used.
            return new CloudServerThreads(std::max<std::size_t>(CPPHTTPLIB_THREAD_POOL_COUNT, kServerThreads),
                [this] { connections.closeKept(); });
        };
        if (options.keepAliveSeconds > 0) {
            server->set_keep_alive_timeout(options.keepAliveSeconds);
            server->set_keep_alive_max_count(kKeepAliveRequests);
        } else {
            // "Connection: close" on every reply: a client never reuses a
            // connection the server is about to drop, and stop() never waits
            // for an idle one.
            server->set_keep_alive_max_count(1);
        }
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            serve(request, response);
        };
        // The pattern matches any path, because the choice between paths is made in route() and
        // not by the library.
        server->Get(".*", handler);
        // POST bodies are read here, not by the library, whose form parser
        // refuses any form over 8 KiB: crash reports with every thread's
        // stack are larger. Form fields join the query as before.
        server->Post(".*", [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader) {
            if (closedUnread(request, response))
                return;
            std::string body;
            bool whole = reader([&body](const char* data, std::size_t size) {
                body.append(data, size);
                // Returning false ends the read, so the body held in memory goes past the limit by
                // one chunk at most.
                return body.size() <= kMaxBody;
            });
            if (!whole) {
                response.status = 413;
                return;
            }
            // A non-null body tells serve() two things: the close-unread fault has been asked for
            // already, and form fields still have to be parsed.
            serve(request, response, &body);
        });
        // A POST without a body never reaches the reader.
        server->Post(".*", handler);
        server->Put(".*", handler);
        server->Delete(".*", handler);
        return server;
    }

    // A call a connection-level fault met: nothing of it was served.
    void recordFault(const httplib::Request& raw, SSL* connection, std::string outcome)
    {
        // httplib's request is the source here, so the server name, TLS groups and body stay empty
        // in this record, unlike in those made by route().
        CloudReceivedCall record;
        record.method = raw.method;
        record.path = raw.path;
        record.hostHeader = raw.get_header_value("Host");
        record.tlsResumed = SSL_session_reused(connection) == 1;
        record.localAddress = raw.local_addr;
        record.contentType = raw.get_header_value("Content-Type");
        record.outcome = std::move(outcome);
        log.add(std::move(record));
    }

    // Before the body is read, so the client is still sending it when the
    // connection ends under it.
    bool closedUnread(const httplib::Request& raw, httplib::Response& response)
    {
        SSL* connection = const_cast<SSL*>(raw.ssl);
        // The connection is tested first, so no fault is taken that could not be carried out.
        if (!connection || !faults.take(raw.path, raw.local_addr, { CloudFault::Kind::CloseUnread }))
            return false;
        // Logged before the connection ends, so a client that sees the failure finds the call in
        // the log already.
        recordFault(raw, connection, "fault:closed");
        // TLS is closed first, then the socket in both directions. The 500 set afterwards has no
        // connection left to travel on; it gives httplib a finished response.
        SSL_shutdown(connection);
        ::shutdown(SSL_get_fd(connection), SHUT_RDWR);
        response.status = 500;
        return true;
    }

    bool cutReply(const httplib::Request& raw, httplib::Response& response)
    {
        SSL* connection = const_cast<SSL*>(raw.ssl);
        if (!connection || !faults.take(raw.path, raw.local_addr, { CloudFault::Kind::CutReply }))
            return false;
        recordFault(raw, connection, "fault:cut");
        // Written straight to the TLS connection, past httplib. The head promises 64 bytes of body
        // and none follow, so the client has a good status line and then an incomplete reply.
        constexpr std::string_view head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 64\r\n\r\n";
        SSL_write(connection, head.data(), int(head.size()));
        // An end of the stream read by the server's TLS is answered with its
        // "decode error" alert, as when a kept connection is closed, so the
        // client reads a failure rather than a plain end.
        ::shutdown(SSL_get_fd(connection), SHUT_RD);
        char none;
        // The read is made for its effect on the TLS state; what lands in `none` is not used.
        SSL_read(connection, &none, 1);
        ::shutdown(SSL_get_fd(connection), SHUT_RDWR);
        response.status = 500;
        return true;
    }

    void serve(const httplib::Request& raw, httplib::Response& response, const std::string* body = nullptr)
    {
        // For a POST read by the reader the close-unread fault was asked for before the body
        // arrived. Asking again here could spend a second fault on the same call.
        if ((!body && closedUnread(raw, response)) || cutReply(raw, response))
            return;
        CloudHttpRequest request;
        request.method = raw.method;
        request.path = raw.path;
        request.target = raw.target;
        request.body = body ? *body : raw.body;
        request.localAddress = raw.local_addr;
        // Names are lowered so that code reading this map doesn't depend on how the client spelled
        // them.
        for (const auto& [name, value] : raw.headers)
            request.headers.emplace(lower(name), value);
        request.hostHeader = raw.get_header_value("Host");
        request.contentType = raw.get_header_value("Content-Type");
        // The library shows its own connection as const.
        SSL* connection = const_cast<SSL*>(raw.ssl);
        if (connection) {
            // The name is null when the client sent none, as is usual when it connects by IP
            // address.
            if (const char* name = SSL_get_servername(raw.ssl, TLSEXT_NAMETYPE_host_name))
                request.serverName = name;
            request.tlsResumed = SSL_session_reused(raw.ssl) == 1;
            request.tlsGroup = groupName(connection, SSL_get_negotiated_group(connection));
            request.tlsOfferedGroups = offeredGroups(connection);
        }
        for (const auto& [name, value] : raw.params)
            request.query.emplace(name, value);
        // A prefix is compared because parameters such as "; charset=UTF-8" may follow the type.
        // These fields are added after those of the URL.
        if (body && request.contentType.starts_with("application/x-www-form-urlencoded"))
            for (const auto& [name, value] : formFields(*body))
                request.query.emplace(name, value);

        // Marks the connection as being in a request until requestEnded(). Nothing has been routed
        // or logged at this point, so a call turned away here leaves no record and can be sent
        // again without having taken effect.
        if (connection && !connections.requestStarted(connection, CloudTLSSessions::handshakeGeneration(connection))) {
            // Closed while kept: the client sends again on a new connection.
            ::shutdown(SSL_get_fd(connection), SHUT_RDWR);
            response.status = 500;
            return;
        }
        // The wall clock dates the log line; the duration comes from the monotonic clock, which a
        // change of the system time doesn't disturb. The cloud's skew is not part of either.
        const double came = Clock::current().wallNow(), started = Clock::current().monotonicNow();
        // Time spent waiting in a Hold fault passes inside this call and counts in the logged
        // duration.
        CloudHttpReply reply = route(request);
        if (options.callLog)
            options.callLog(callLine(request, reply, came, Clock::current().monotonicNow() - started));
        // A drop must meet a fresh connection, or the client would send
        // again on a new one and never see it.
        bool closeAfter = connection
            && (connections.requestEnded(connection, tlsSessions.generation()) || faults.has(CloudFault::Kind::DropConnection));
        // requestEnded() stands to the left of the || above so that it runs whatever faults are
        // pending. With the two swapped, a waiting drop fault would skip it.
        if (closeAfter && !reply.drop)
            response.set_header("Connection", "close");
        // A dropped reply sends nothing: the socket is shut before httplib can write, and the 500
        // just completes the response object.
        if (reply.drop) {
            if (raw.ssl)
                ::shutdown(SSL_get_fd(raw.ssl), SHUT_RDWR);
            response.status = 500;
            return;
        }
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            response.set_header(name, value);
        response.set_content(reply.body, reply.contentType.c_str());
    }

    // "1799094679.702 jarvo.m.msg.list 4.0 -> 200 in 12 ms": what a world's
    // log keeps of a call, to tell a slow answer from a late question.
    static std::string callLine(const CloudHttpRequest& request, const CloudHttpReply& reply, double came, double took)
    {
        // The API calls share one path, which would say little in a log. The action "a" and
        // version "v" are looked for in the form body first and then in the URL's query; if
        // neither has an "a", the path stays.
        std::string asked = request.path;
        if (request.path == "/api.json" || request.path == "/log.json") {
            std::size_t question = request.target.find('?');
            // Everything after the first "?": "/api.json?a=x&v=1.0" gives "a=x&v=1.0". The
            // substring is taken from a string_view, since std::string::substr would return a
            // temporary that `query` outlives.
            std::string_view query = question == std::string::npos ? std::string_view() : std::string_view(request.target).substr(question + 1);
            for (std::string_view fields : { std::string_view(request.body), query })
                if (auto form = CloudFormBody::parse(fields); form && (*form)["a"].isString()) {
                    asked = (*form)["a"].stringValue() + " " + (*form)["v"].stringValue();
                    break;
                }
        }
        // snprintf cuts an entry that doesn't fit, so a very long path shortens the line instead
        // of running over the buffer. `took` is in seconds: 0.0123 prints as "12 ms".
        char line[512];
        std::snprintf(line, sizeof line, "%.3f %s %s -> %s in %.0f ms", came, request.method.c_str(), asked.c_str(),
            reply.drop ? "dropped" : std::to_string(reply.status).c_str(), took * 1000);
        return line;
    }

    CloudHttpReply route(const CloudHttpRequest& request)
    {
        // API paths leave before a record is made or a fault is taken. The gateway was given the
        // same log and fault plan at construction.
        if (request.path == "/api.json" || request.path == "/log.json")
            return gateway.handle(request);

        CloudReceivedCall record;
        record.method = request.method;
        record.path = request.path;
        record.hostHeader = request.hostHeader;
        record.serverName = request.serverName;
        record.tlsResumed = request.tlsResumed;
        record.tlsGroup = request.tlsGroup;
        record.tlsOfferedGroups = request.tlsOfferedGroups;
        record.localAddress = request.localAddress;
        record.contentType = request.contentType;
        record.body = request.body;

        CloudHttpReply reply;
        // The robot store is asked ahead of the fault plan, so a request it handles is not met by
        // the Hold, status, drop or array faults below.
        if (robotStore && robotStore->handles(request)) {
            reply = robotStore->handle(request, now());
            record.outcome = std::to_string(reply.status);
            log.add(std::move(record));
            return reply;
        }
        // A held call goes on to the next check once it is let go, so one request can be held and
        // then also meet a status, drop or array fault.
        if (faults.take(request.path, request.localAddress, { CloudFault::Kind::Hold }))
            faults.hold();
        if (auto fault = faults.take(request.path, request.localAddress,
                { CloudFault::Kind::HttpStatus, CloudFault::Kind::DropConnection, CloudFault::Kind::ArrayReply })) {
            if (fault->kind == CloudFault::Kind::HttpStatus)
                reply = CloudHttpReply::text(fault->status, fault->body);
            else if (fault->kind == CloudFault::Kind::DropConnection)
                reply = CloudHttpReply::dropped();
            else
                reply = CloudHttpReply::json("[]");
            record.outcome = reply.drop ? "fault:drop" : reply.status == 200 ? "fault:array" : "fault:http";
            log.add(std::move(record));
            return reply;
        }

        // The first branch that matches wins, so a new path has to go above any handles() check
        // that would also accept it. A method that doesn't fit, such as DELETE under "/storage/",
        // falls through to the later checks and ends in the 404 if none takes it.
        if (request.path == "/v1/dns_query")
            reply = CloudServiceEndpoints::dnsQuery(request, *store);
        else if (request.path == "/v1/certs_query")
            reply = CloudServiceEndpoints::certsQuery(request, *store);
        else if (request.path.starts_with("/storage/") && request.method == "PUT")
            reply = storage.handlePut(request, *store, now());
        else if (request.path.starts_with("/storage/") && request.method == "GET")
            reply = storage.handleGet(request, *store);
        else if (request.path.starts_with(CloudSealedPictures::kPrefix) && request.method == "GET")
            reply = sealedPictures.handleGet(request);
        else if (request.path.starts_with(CloudPictures::kPrefix) && request.method == "GET")
            reply = CloudPictures::handleGet(request);
        else if (CloudCameraStorage::handles(request))
            reply = CloudCameraStorage::handleGet(cloud, request);
        else if (CloudCameraMessages::handles(request))
            reply = CloudCameraMessages::handle(cloud, request);
        else if (CloudStorePages::handles(request))
            reply = CloudStorePages::handle(cloud, request);
        else if (CloudSettingsCalls::handles(request))
            reply = CloudSettingsCalls::handle(cloud, request);
        else if (CloudValueAddedCalls::handles(request))
            reply = CloudValueAddedCalls::handle(cloud, request);
        else if (CloudVoiceLinkCalls::handles(request))
            reply = CloudVoiceLinkCalls::handle(cloud, request);
        else if (request.path.starts_with(CloudPairingCalls::kDevicePrefix) && request.method == "POST")
            reply = CloudPairingCalls::handleDevicePost(cloud, request);
        else if (options.testCalls && request.path.starts_with(CloudTestCalls::kPrefix))
            reply = CloudTestCalls::handle(cloud, request);
        else
            reply = CloudHttpReply::text(404, "not found");
        // The record is added after the handling, so it carries the status; a call that is still
        // held is not in the log yet.
        record.outcome = std::to_string(reply.status);
        log.add(std::move(record));
        return reply;
    }

    double now() const
    {
        std::lock_guard guard(lock);
        return Clock::current().wallNow() + skew;
    }

    // Binds the first address and every extra one on the same port; leaves
    // `servers` empty when an extra address had that port taken.
    Status bindAll()
    {
        // The caller has three results to tell apart: an error ends start(), success with
        // `servers` filled is done, and success with `servers` empty asks for another try.
        auto first = makeServer();
        if (!first->is_valid())
            return makeError(kLocalCloudErrorDomain, 6, "the TLS server could not be set up");
        // Both ways of binding are brought to one form: the bound port, or a value that is not
        // positive. A port of 0 in the options lets the system choose.
        int bound = options.port == 0 ? first->bind_to_any_port(options.bindAddress)
                                      : (first->bind_to_port(options.bindAddress, options.port) ? options.port : -1);
        if (bound <= 0)
            return makeError(kLocalCloudErrorDomain, 7, "cannot listen on " + options.bindAddress);
        // Gathered in a local list, so `servers` receives either the full set or nothing.
        std::vector<std::unique_ptr<httplib::SSLServer>> bindings;
        bindings.push_back(std::move(first));
        for (const auto& address : options.extraAddresses) {
            auto extra = makeServer();
            // The extra addresses need the same port number as the first, since url() and port()
            // give out a single one.
            if (!extra->bind_to_port(address, bound))
                return {};
            bindings.push_back(std::move(extra));
        }
        servers = std::move(bindings);
        port = std::uint16_t(bound);
        return {};
    }
};

std::shared_ptr<JVRSAKey> LocalCloudOptions::testLoginKey()
{
    // Made once per process and shared, because generating a 2048-bit RSA key is slow. C++ has one
    // thread initialise a local static while others wait for it.
    static const std::shared_ptr<JVRSAKey> key = JVRSAKey::generateKeyPair(2048).second;
    return key;
}

// Nothing is opened yet: the store, the identity and the ports come with start().
LocalCloud::LocalCloud(LocalCloudOptions options)
    : m_impl(std::make_unique<Impl>(*this, std::move(options)))
{
}

LocalCloud::~LocalCloud()
{
    // The servers have to be down before the callbacks run and the members go, as their threads
    // use both the store and Impl.
    stop();
    std::vector<std::function<void()>> forgetters;
    {
        std::lock_guard guard(m_impl->lock);
        // Swapped out under the lock and called without it, so a callback may use now() or another
        // method that takes the lock.
        forgetters.swap(m_impl->forgetters);
    }
    for (auto& forget : forgetters)
        forget();
}

Status LocalCloud::start()
{
    // The flag is set before any work is done, so an attempt that fails counts too; trying again
    // takes a new LocalCloud.
    if (m_impl->started)
        return makeError(kLocalCloudErrorDomain, 5, "a local cloud starts once");
    m_impl->started = true;
    // A dropped connection must not end the process when the server writes to it.
    std::signal(SIGPIPE, SIG_IGN);

    // The store has to be open first, because the robot store, the broker access and the publisher
    // are built on it.
    JV_TRY(m_impl->store, CloudStore::open(m_impl->options.databasePath, m_impl->options.passwordRounds));
    m_impl->robotStore = std::make_unique<CloudRobotStore>(*m_impl->store);
    JV_TRY_STATUS(CloudHomeStore(*m_impl->store).rekeyGuessableGroups());
    // Goes before the broker, whose prepare() needs the authority that this step sets.
    JV_TRY_STATUS(m_impl->makeOrLoadIdentity());
    // Without broker options both pointers stay null, and brokerAccess() and publisher() return
    // null to their callers.
    if (const auto& brokerOptions = m_impl->options.broker) {
        m_impl->broker = std::make_unique<CloudBrokerAccess>(*m_impl->store, *brokerOptions);
        JV_TRY_STATUS(m_impl->broker->prepare(*m_impl->authority));
        // The app looks the broker's name up through HTTP-DNS.
        JV_TRY_STATUS(m_impl->store->putDnsRecord(CloudDnsRecord { brokerOptions->hostName, { brokerOptions->address } }));
        // The lambda holds a bare pointer to the broker, which is why stop() takes the observer
        // off. A refresh that fails is ignored.
        m_impl->store->setAccessObserver([broker = m_impl->broker.get()] { (void)broker->refresh(); });
        auto [user, password] = m_impl->broker->cloudLogin();
        // The publisher logs in with the cloud's own broker account. Its clock goes through
        // Impl::now(), so a skew that is set later reaches it as well.
        m_impl->publisher = std::make_unique<CloudPublisher>(*m_impl->store,
            CloudPublisherOptions { .address = brokerOptions->address, .port = brokerOptions->port,
                .caFile = m_impl->broker->caFile().string(), .userName = user, .password = password,
                .now = [impl = m_impl.get()] { return impl->now(); } });
        JV_TRY_STATUS(m_impl->publisher->start());
    }

    // The families are registered before a port is bound, so the first request a client can send
    // already finds its API. The result of the account calls is kept because CloudMeTabCalls takes
    // it further down.
    CloudTimeCalls::registerInto(*this);
    auto accountCalls = CloudAccountCalls::registerInto(*this, m_impl->options.loginKey);
    CloudCodeCalls::registerInto(*this);
    CloudQRLoginCalls::registerInto(*this);
    CloudProfileCalls::registerInto(*this);
    m_impl->pushes = CloudPushCalls::registerInto(*this);
    m_impl->dnd = CloudDndCalls::registerInto(*this);
    // Set after `dnd`, since alarmIsQuiet() dereferences it.
    m_impl->pushes->setQuietCheck([this](const std::string& uid, const Value& message) { return alarmIsQuiet(uid, message); });
    CloudSpeechCalls::registerInto(*this);
    CloudShopCalls::registerInto(*this);
    m_impl->social = CloudSocialCalls::registerInto(*this);
    CloudStorageCalls::registerInto(*this);
    CloudDeviceCalls::registerInto(*this);
    CloudGroupCalls::registerInto(*this);
    CloudGroupState::registerInto(*this);
    CloudZigbeeLocalGroupCalls::registerInto(*this);
    CloudHomeCalls::registerInto(*this);
    CloudMemberCalls::registerInto(*this);
    CloudFamilyCalls::registerInto(*this);
    CloudShareCalls::registerInto(*this);
    CloudDeviceDetailCalls::registerInto(*this);
    CloudCameraSettingCalls::registerInto(*this);
    CloudCameraCalls::registerInto(*this);
    CloudCloudDiskCalls::registerInto(*this);
    CloudCameraStorageCalls::registerInto(*this);
    CloudCameraMessages::registerInto(*this);
    CloudCameraPhotoCalls::registerInto(*this);
    CloudMemoryPointCalls::registerInto(*this);
    CloudOfflineReminder::registerInto(*this);
    CloudMemberRightsCalls::registerInto(*this);
    CloudMeshCalls::registerInto(*this);
    CloudSigMeshCalls::registerInto(*this);
    CloudMeshGroupCalls::registerInto(*this);
    CloudPairingCalls::registerInto(*this);
    CloudCategoryCalls::registerInto(*this);
    CloudProductSearchCalls::registerInto(*this);
    CloudPairingFeedbackCalls::registerInto(*this);
    CloudPairingResetCalls::registerInto(*this);
    CloudConfigCalls::registerInto(*this);
    CloudDomainCalls::registerInto(*this);
    CloudSplashCalls::registerInto(*this);
    CloudCountryCalls::registerInto(*this);
    CloudIconfontCalls::registerInto(*this);
    CloudSceneStyleCalls::registerInto(*this);
    m_impl->timers = CloudTimerCalls::registerInto(*this);
    m_impl->messages = CloudMessageCalls::registerInto(*this);
    m_impl->feedback = CloudFeedbackCalls::registerInto(*this);
    m_impl->testFlight = CloudTestFlightCalls::registerInto(*this);
    m_impl->firmware = CloudFirmwareCalls::registerInto(*this);
    m_impl->meTab = CloudMeTabCalls::registerInto(*this, accountCalls);
    CloudRobotCalls::registerInto(*this);
    CloudPanelCalls::registerInto(*this);
    CloudWebContainerCalls::registerInto(*this);
    CloudSettingsCalls::registerInto(*this);
    m_impl->homeScreen = CloudHomeScreenCalls::registerInto(*this);
    m_impl->scenes = CloudSceneCalls::registerInto(*this);
    CloudSceneActionCalls::registerInto(*this);
    m_impl->faces = std::make_unique<CloudFaceService>(*this);
    CloudFaceCalls::registerInto(*this);
    m_impl->scenes->start();
    // A removed device's id may come back in another account's home: it
    // brings none of this home's rules, timers or history there.
    m_impl->store->setDeviceRemovedObserver([this, scenes = std::weak_ptr(m_impl->scenes),
                                                timers = std::weak_ptr(m_impl->timers)](const std::string& devId) {
        // The weak pointers keep this observer from prolonging the life of the engine or the
        // timers; if one is gone, its step is skipped and the others still run.
        if (auto engine = scenes.lock())
            engine->deviceRemoved(devId);
        if (auto kept = timers.lock())
            kept->deviceRemoved(devId);
        CloudDeviceHistory::forget(*this, devId);
    });
    CloudMultiControlCalls::registerInto(*this);
    CloudDpSyncCalls::registerInto(*this);
    m_impl->linkage = std::make_shared<CloudLinkageRunner>(*this);
    m_impl->linkage->start();
    CloudBleCalls::registerInto(*this);
    CloudAnalyticsCalls::registerInto(*this);
    CloudQRCodeCalls::registerInto(*this);
    CloudVoiceLinkCalls::registerInto(*this);
    CloudValueAddedCalls::registerInto(*this);
    CloudWatchCalls::registerInto(*this);
    CloudVoiceDictionaryCalls::registerInto(*this);

    // A free port of the first address may be taken on an extra one; a
    // port picked by the system is then picked again.
    const int attempts = m_impl->options.port == 0 ? 8 : 1;
    // A fixed port gets one try and a system-chosen one up to eight. Each round binds the first
    // address afresh and so may land on another port. An error from bindAll() ends start() without
    // further tries.
    for (int attempt = 0; attempt < attempts && m_impl->servers.empty(); ++attempt) {
        JV_TRY_STATUS(m_impl->bindAll());
    }
    // Getting here means that the first address could be bound each time and an extra one could
    // not.
    if (m_impl->servers.empty())
        return makeError(kLocalCloudErrorDomain, 7, "cannot listen on " + m_impl->options.bindAddress + " and its extra addresses");
    for (auto& server : m_impl->servers)
        m_impl->threads.emplace_back([raw = server.get()] { raw->listen_after_bind(); });
    // A stop() before a server has entered its accept loop would be lost,
    // so start() returns only once every server runs.
    for (auto& server : m_impl->servers)
        while (!server->is_running())
            std::this_thread::yield();
    // Set last, when the accept loops are running. stop() does its work only if it finds this flag
    // set.
    m_impl->running = true;
    return {};
}

void LocalCloud::whenDestroyed(std::function<void()> forget)
{
    // Callbacks run in the order they were added. The store and the other members still exist at
    // that time, since they go after the destructor's body.
    std::lock_guard guard(m_impl->lock);
    m_impl->forgetters.push_back(std::move(forget));
}

void LocalCloud::stop()
{
    // The exchange lets one caller through. A second stop(), such as the destructor's after an
    // explicit one, returns here.
    if (!m_impl->running.exchange(false))
        return;
    // Comes ahead of the joins below: a server thread still waiting in faults.hold() would keep
    // them from returning.
    m_impl->faults.shutdown();
    m_impl->gateway.shutdown();
    // No picture is looked at once the cloud stops: the face service's
    // thread reaches the store and the automations.
    if (m_impl->faces)
        m_impl->faces->stopOffers();
    // Calls waiting for a device end first, so the servers can stop.
    if (m_impl->publisher)
        m_impl->publisher->stop();
    // Runs end once their commands have (above) and their delays do.
    if (m_impl->scenes)
        m_impl->scenes->stop();
    // An empty function takes the observer off, so a device removed from the store later doesn't
    // call into the stopped engine.
    m_impl->store->setDeviceRemovedObserver({});
    if (m_impl->linkage)
        m_impl->linkage->stop();
    // Idle connections would hold the servers until they time out.
    m_impl->connections.closeAll();
    // The servers are all told to stop before the first join, so they wind down side by side. A
    // thread ends when its listen_after_bind() returns.
    for (auto& server : m_impl->servers)
        server->stop();
    for (auto& thread : m_impl->threads)
        thread.join();
    m_impl->threads.clear();
    // Must follow the joins, because each thread runs on a raw pointer to a server in this list.
    m_impl->servers.clear();
    // The observer goes first, so that a change of access can't set off a refresh after the
    // secrets are removed.
    if (m_impl->broker) {
        m_impl->store->setAccessObserver({});
        m_impl->broker->removeSecrets();
    }
}

bool LocalCloud::isRunning() const
{
    return m_impl->running;
}

std::uint16_t LocalCloud::port() const
{
    return m_impl->port;
}

const std::string& LocalCloud::apiHost() const
{
    // The options must name at least one host: front() of an empty vector is undefined.
    return m_impl->options.hostNames.front();
}

const std::vector<std::string>& LocalCloud::hostNames() const
{
    return m_impl->options.hostNames;
}

std::string LocalCloud::url(std::string_view path, std::string_view host) const
{
    std::string name = host.empty() ? apiHost() : std::string(host);
    // A missing leading slash is added, so "v1/certs_query" and "/v1/certs_query" give the same
    // URL. An empty host stands for the first host name.
    std::string slash = path.starts_with('/') ? "" : "/";
    return "https://" + name + ":" + std::to_string(port()) + slash + std::string(path);
}

HostAddressMap LocalCloud::hostAddressOverrides() const
{
    HostAddressMap map;
    // Maps the names this server answers for to its bind address, so a client can use the names on
    // the certificate without a DNS entry for them. Extra addresses don't appear in the map.
    for (const auto& name : m_impl->options.hostNames)
        map[name] = m_impl->options.bindAddress;
    map[CloudRobotStore::host()] = m_impl->options.bindAddress;
    return map;
}

const std::string& LocalCloud::caCertificatePem() const
{
    // The method returns a reference, so it needs an object that lives on for the time before
    // start() has set the authority.
    static const std::string none;
    return m_impl->authority ? m_impl->authority->certificatePem() : none;
}

CloudServerIdentity LocalCloud::serverIdentity() const
{
    // Empty before start(). The caller gets a copy, which a later rotation doesn't change.
    auto current = m_impl->currentIdentity();
    return current ? current->identity : CloudServerIdentity {};
}

std::size_t LocalCloud::fullHandshakes() const { return m_impl->tlsSessions.fullHandshakes(); }
std::size_t LocalCloud::resumedHandshakes() const { return m_impl->tlsSessions.resumedHandshakes(); }

Status LocalCloud::rotateServerIdentity()
{
    // issueIdentity() dereferences the authority, so this check has to stay ahead of it.
    if (!m_impl->authority)
        return makeError(kLocalCloudErrorDomain, 8, "the cloud has not started");
    return m_impl->issueIdentity();
}

Result<CloudApp> LocalCloud::registerApp(const std::string& appKey, const std::string& appSecret, const std::string& bundleId)
{
    // Draws the image secret for the caller, in the 32 bytes that the other overload insists on,
    // and returns the app so that the caller learns it.
    CloudApp app { appKey, appSecret, bundleId, CloudCrypto::randomBytes(32) };
    JV_TRY_STATUS(registerApp(app));
    return app;
}

Status LocalCloud::registerApp(const CloudApp& app)
{
    // Checked on the way in because securityImage() later builds from the stored key and secret
    // without testing them again.
    if (app.appKey.empty() || app.appKey.size() > 255 || app.imageSecret.size() != 32)
        return makeError(kLocalCloudErrorDomain, 9, "an app needs a key of 1 to 255 bytes and a 32-byte image secret");
    return store().putApp(app);
}

std::optional<Bytes> LocalCloud::securityImage(const std::string& appKey) const
{
    auto app = store().app(appKey);
    if (!app)
        return std::nullopt;
    return CloudSecurityImage::make(app->appKey, app->imageSecret);
}

Result<CloudAccount> LocalCloud::createAccount(CloudAccount account, const std::string& password)
{
    // The store receives the MD5 of the password in hex, not the password text. The uid it hands
    // out is written into the account that is returned.
    std::string md5 = hexEncode(MessageDigest::digest(MessageDigest::Algorithm::MD5, bytesFromString(password)));
    JV_TRY(account.uid, store().createAccount(account, md5));
    return account;
}

Result<CloudSession> LocalCloud::openSession(const std::string& uid, const std::string& appKey)
{
    // An unknown uid ends here, before a session is created for it. The session's time comes from
    // now() and so includes the skew.
    if (!store().account(uid))
        return makeError(kLocalCloudErrorDomain, 10, "no account " + uid);
    return store().createSession(uid, appKey, now());
}

Status LocalCloud::endSession(const std::string& sid)
{
    // Notes no reason, unlike endSessionsOfAccount().
    return store().revokeSession(sid);
}

void LocalCloud::endSessionsOfAccount(const std::string& uid, const std::string& reason, const std::string& keepSid)
{
    // Goes through the live sessions of all accounts and picks those of `uid`, leaving out the one
    // named by keepSid.
    for (const auto& session : store().liveSessions()) {
        if (session.uid != uid || session.sid == keepSid)
            continue;
        // A session that could not be revoked gets no reason, and the loop goes on with the next
        // one.
        if (!store().revokeSession(session.sid))
            continue;
        // Taken after the store call and for one entry at a time, so the lock isn't held while the
        // store works.
        std::lock_guard guard(m_impl->lock);
        m_impl->endReasons[session.sid] = reason;
    }
}

std::optional<std::string> LocalCloud::sessionEndReason(const std::string& sid) const
{
    std::lock_guard guard(m_impl->lock);
    auto it = m_impl->endReasons.find(sid);
    if (it == m_impl->endReasons.end())
        return std::nullopt;
    return it->second;
}

// The flag is atomic, so it can change while server threads read it. Setting it doesn't end
// sessions that are open already.
void LocalCloud::setSingleDeviceLogin(bool on) { m_impl->singleDevice = on; }

bool LocalCloud::singleDeviceLogin() const { return m_impl->singleDevice; }

CloudQRLogins& LocalCloud::qrLogins() const { return m_impl->qrLogins; }

Value LocalCloud::domainRecord(const std::string& regionCode) const
{
    // Both API fields point at this server. mobileMqttsUrl is the broker's host name, or "" when
    // the options have no broker; the other MQTT fields stay empty.
    std::string api = apiUrl();
    return Value::dict({
        { "mobileApiUrl", api },
        { "gwApiUrl", api },
        { "mobileMqttUrl", "" },
        { "mobileMqttsUrl", m_impl->options.broker ? m_impl->options.broker->hostName : "" },
        { "gwMqttUrl", "" },
        { "mobileMediaMqttUrl", "" },
        // Speech requests come to the same server (CloudSpeechCalls).
        { "voxletHttpsUrl", url("/") },
        { "pxApiUrl", "" },
        { "regionCode", regionCode },
    });
}

Value LocalCloud::loginResult(const CloudAccount& account, const CloudSession& session) const
{
    // The domain record is built from the account's region code, so the client learns with its
    // login where to send the calls that follow.
    return Value::dict({
        { "sid", session.sid },
        { "ecode", session.ecode },
        { "uid", account.uid },
        { "username", account.username },
        { "nickname", account.nickname },
        { "mobile", account.mobile },
        { "email", account.email },
        { "headPic", account.headPic },
        { "phoneCode", account.countryCode },
        { "partnerIdentity", account.partnerIdentity },
        { "timezoneId", account.timezoneId },
        { "tempUnit", account.tempUnit },
        { "dataVersion", account.dataVersion },
        { "regFrom", 0 },
        { "snsNickname", "" },
        { "domain", domainRecord(account.regionCode) },
    });
}

CloudStore& LocalCloud::store() const
{
    // The pointer is filled by start(), which has to come first. stop() leaves the store open, so
    // it can still be read until the cloud is destroyed.
    return *m_impl->store;
}

CloudVerificationCodes& LocalCloud::verificationCodes() const
{
    return m_impl->codes;
}

CloudTimerCalls& LocalCloud::timers() const
{
    // Set by start() and not reset by stop(). The same holds for the accessors below that
    // dereference a call family.
    return *m_impl->timers;
}

CloudSealedPictures& LocalCloud::sealedPictures() const
{
    return m_impl->sealedPictures;
}

CloudMessageCalls& LocalCloud::messages() const
{
    return *m_impl->messages;
}

CloudPushCalls& LocalCloud::pushes() const
{
    return *m_impl->pushes;
}

CloudDndCalls& LocalCloud::dnd() const
{
    return *m_impl->dnd;
}

bool LocalCloud::alarmIsQuiet(const std::string& uid, const Value& message) const
{
    std::string devId = message["msgSrcId"].stringValue();
    // Quiet hours are looked up for messages of msgType 1 that name a device. For others the
    // answer is false, so they are not held back.
    if (message["msgType"].intValue() != 1 || devId.empty())
        return false;
    double at = now();
    // The offset from GMT at this very moment, so daylight saving counts: Europe/Berlin gives 3600
    // in winter and 7200 in summer. An unknown account or time zone leaves 0, which means GMT.
    int offset = 0;
    if (auto account = store().account(uid)) {
        if (auto zone = NSTimeZone::timeZoneWithName(account->timezoneId))
            offset = zone->secondsFromGMTForDate(NSDate::dateWithTimeIntervalSince1970(at));
    }
    return m_impl->dnd->quiet(uid, devId, at, offset);
}

CloudFeedbackCalls& LocalCloud::feedback() const
{
    return *m_impl->feedback;
}

CloudTestFlightCalls& LocalCloud::testFlight() const
{
    return *m_impl->testFlight;
}

CloudFirmwareCalls& LocalCloud::firmware() const
{
    return *m_impl->firmware;
}

void LocalCloud::linkSocialIdentity(const std::string& provider, const std::string& credential, const std::string& uid)
{
    // Before start() there is nothing to link into, and the call passes without an error.
    if (m_impl->social)
        m_impl->social->linkIdentity(provider, credential, uid);
}

CloudBrokerAccess* LocalCloud::brokerAccess() const
{
    return m_impl->broker.get();
}

CloudPublisher* LocalCloud::publisher() const
{
    return m_impl->publisher.get();
}

Status LocalCloud::setDnsRecord(const CloudDnsRecord& record)
{
    return store().putDnsRecord(record);
}

Status LocalCloud::setPinEntries(const std::vector<CloudPinEntry>& entries)
{
    // The new entries replace the old ones instead of joining them. The first put that fails ends
    // the method, and the entries put before it stay.
    JV_TRY_STATUS(store().clearPinEntries());
    for (const auto& entry : entries)
        JV_TRY_STATUS(store().putPinEntry(entry));
    return {};
}

Status LocalCloud::pinServerCertificate()
{
    // Pins the certificate in use at this moment, under the host names from the options. The hash
    // belongs to that one certificate, so after rotateServerIdentity() the pins match again once
    // this has been called anew.
    CloudServerIdentity identity = serverIdentity();
    std::vector<CloudPinEntry> entries;
    for (const auto& name : hostNames())
        entries.push_back(CloudPinEntry { name, { { identity.sha256, identity.notAfter } } });
    return setPinEntries(entries);
}

std::string LocalCloud::storageUploadUrl(const std::string& cloudKey, const std::string& contentType, double expires) const
{
    return url(m_impl->storage.signedTarget(cloudKey, contentType, expires));
}

CloudRobotStore& LocalCloud::robotStore() const
{
    return *m_impl->robotStore;
}

CloudMeTabCalls& LocalCloud::meTab() const
{
    return *m_impl->meTab;
}

std::optional<Bytes> LocalCloud::storedObject(const std::string& cloudKey) const
{
    return store().object(cloudKey);
}

double LocalCloud::now() const
{
    return m_impl->now();
}

void LocalCloud::setClockSkew(double seconds)
{
    // The next now() uses the new value; a call that has already read the time keeps what it got.
    std::lock_guard guard(m_impl->lock);
    m_impl->skew = seconds;
}

double LocalCloud::clockSkew() const
{
    std::lock_guard guard(m_impl->lock);
    return m_impl->skew;
}

bool LocalCloud::registerApi(std::string name, CloudApiEntry entry)
{
    // Returns the registry's answer. Names it turned down can be read from refusedRegistrations(),
    // and replaceApi() is the way to put another entry under a name.
    return m_impl->registry.add(std::move(name), std::move(entry));
}

void LocalCloud::replaceApi(std::string name, CloudApiEntry entry)
{
    m_impl->registry.replace(std::move(name), std::move(entry));
}

std::vector<std::string> LocalCloud::refusedRegistrations() const
{
    return m_impl->registry.refused();
}

void LocalCloud::injectFault(CloudFault fault)
{
    // The kind is read first because the next line moves the fault away.
    bool drop = fault.kind == CloudFault::Kind::DropConnection;
    m_impl->faults.add(std::move(fault));
    // The fault is in the plan before the connections are closed, so a client that connects again
    // meets it.
    if (drop)
        m_impl->connections.closeKept();
}

void LocalCloud::clearFaults()
{
    m_impl->faults.clear();
}

void LocalCloud::releaseHeld()
{
    // A call waiting in route() goes on from there and is then answered like others.
    m_impl->faults.releaseHeld();
}

std::size_t LocalCloud::keptWritesWaiting() const { return m_impl->gateway.keptWritesWaiting(); }

std::size_t LocalCloud::heldCount() const
{
    return m_impl->faults.heldCount();
}

std::vector<CloudReceivedCall> LocalCloud::received() const
{
    return m_impl->log.all();
}

std::vector<CloudReceivedCall> LocalCloud::receivedCalls(std::string_view apiOrPath) const
{
    return m_impl->log.matching(apiOrPath);
}

std::size_t LocalCloud::receivedCount(std::string_view apiOrPath) const
{
    return m_impl->log.count(apiOrPath);
}

void LocalCloud::clearReceived()
{
    // Empties the log alone; pending faults and session end reasons stay.
    m_impl->log.clear();
}

CloudSceneEngine& LocalCloud::scenes() const
{
    return *m_impl->scenes;
}

CloudFaceService& LocalCloud::faces() const
{
    // stop() ends this service's offers but keeps the object, so the reference holds until the
    // cloud is destroyed.
    return *m_impl->faces;
}

CloudLinkageRunner& LocalCloud::linkage() const
{
    return *m_impl->linkage;
}

CloudHomeScreenCalls& LocalCloud::homeScreen() const
{
    return *m_impl->homeScreen;
}
