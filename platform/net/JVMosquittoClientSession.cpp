/*
 * Runs one MQTT connection through libmosquitto on a thread of its own and reports to a delegate
 * on the callback queue. connect sets up the client and starts Core::run, which connects, loops
 * and lets the library's callbacks turn replies into queued events, completions and message
 * batches. Session and thread share a Core, so it outlives whichever goes first. Its lock guards
 * the delegate, the pending completions and the ended flag, and Core::end closes an attempt once,
 * whichever side notices first. A session serves one attempt: its status never returns to Created.
 */
#include "platform/net/JVMosquittoClientSession.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <map>
#include <vector>
#include <mosquitto.h>
#include <mutex>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <optional>
#include <set>

#include "platform/foundation/PeerActivity.h"
#include "platform/foundation/TrustStores.h"

namespace {

// The longest mosquitto_loop waits without traffic, and so about how long run can take to notice a
// stop that does not wake the loop.
constexpr int kLoopTimeoutMs = 200;

void initLibraryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

bool isIPv4Literal(const std::string& host)
{
    in_addr addr {};
    return inet_pton(AF_INET, host.c_str(), &addr) == 1;
}

std::string lastTLSError()
{
    // Empties OpenSSL's error queue and keeps the newest text, so old entries do not turn up in a
    // later report. The queue belongs to the calling thread, so this has to run on the thread
    // where the TLS call failed.
    unsigned long code = ERR_get_error();
    std::string text;
    while (code) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text = buffer;
        code = ERR_get_error();
    }
    return text;
}

// libraryError passes the library's code on unchanged, so a caller can compare an error with
// kLookupErrorCode; the build stops if the two numbers ever part.
static_assert(JVMosquittoClientSession::kLookupErrorCode == MOSQ_ERR_EAI);

NSError libraryError(int rc, int savedErrno)
{
    // errno says something only with MOSQ_ERR_ERRNO: that code with ECONNREFUSED becomes a POSIX
    // error, while the same code with errno 0 falls through to the library's own text. Callers
    // save errno before other calls can change it.
    if (rc == MOSQ_ERR_ERRNO && savedErrno)
        return NSError("NSPOSIXErrorDomain", savedErrno, std::strerror(savedErrno));
    std::string message = mosquitto_strerror(rc);
    if (rc == MOSQ_ERR_TLS || rc == MOSQ_ERR_TLS_HANDSHAKE) {
        std::string detail = lastTLSError();
        if (!detail.empty())
            message += ": " + detail;
    }
    return NSError(JVMosquittoClientSession::kErrorDomain, rc, message);
}

const SystemAuthorities& systemAuthorities()
{
    // Looked up on first use and kept for the life of the process.
    static const SystemAuthorities found = defaultSystemAuthorities();
    return found;
}

} // namespace

// State shared by the session and its client thread. The thread owns a strong reference to this
// but none to the session, so a running connection does not keep its session alive; owner is weak
// for the same reason.
struct JVMosquittoClientSession::Core {
    Options options;
    std::shared_ptr<DispatchQueue> queue;
    std::weak_ptr<JVMosquittoClientSession> owner;
    mosquitto* mosq { nullptr };
    SSL_CTX* tls { nullptr };
    std::atomic<Status> status { Status::Created };
    // Set by close, the destructor and the exit handler, and never cleared. It also decides how an
    // end is reported: with it set, a lost connection counts as closed by us.
    std::atomic<bool> stopRequested { false };

    std::mutex lock;
    std::weak_ptr<JVMQTTClientSessionDelegate> delegate;
    // Completions by message id. One leaves its map under the lock, either in the matching
    // callback or in end, so it is queued only once.
    std::map<int, Completion> pendingPublish;
    std::map<int, Completion> pendingSubscribe;
    std::map<int, Completion> pendingUnsubscribe;
    bool ended { false };
    // While the broker owes an answer: a connect, an acknowledgement
    // (PeerActivity, so tests hold their clock meanwhile).
    std::optional<PeerActivity::Hold> owed;
    bool connecting { false };

    // Lock held.
    void refreshOwed()
    {
        // Call this after each change to what it reads. With one publish pending the hold is made;
        // a second publish keeps the same hold, and only when the last map is empty is it
        // released. An ended attempt owes nothing, whatever connecting says.
        bool waiting = !ended
            && (connecting || !pendingPublish.empty() || !pendingSubscribe.empty() || !pendingUnsubscribe.empty());
        if (!waiting)
            owed.reset();
        else if (!owed)
            owed.emplace(PeerLink::Mqtt);
    }

    // Captured by a queued block, the hold lasts until that block is destroyed, which bridges the
    // gap between the library's thread and the callback queue.
    static std::shared_ptr<PeerActivity::Hold> deliveryHold()
    {
        return std::make_shared<PeerActivity::Hold>(PeerLink::Mqtt);
    }

    // Messages read but not yet handed over. One drain task at a time is
    // posted for them, so the library's thread wakes the callback queue once
    // per burst rather than once per message, and order is kept.
    std::mutex inboxLock;
    // Guarded by inboxLock, which is never held together with lock, so the two need no order.
    std::vector<JVMQTTInboundMessage> inbox;
    bool drainPosted { false };

    ~Core()
    {
        // Both are null until setUp has made them. The client goes before the TLS context it was
        // given.
        if (mosq)
            mosquitto_destroy(mosq);
        if (tls)
            SSL_CTX_free(tls);
    }

    void postEvent(int event, std::optional<NSError> error)
    {
        // The block holds the session weakly, so nothing is reported once the session is gone. The
        // delegate is looked up when the block runs, so a detached delegate misses even events
        // queued earlier, and it is called without the lock because it may call back into the
        // session.
        queue->async([owner = owner, event, error = std::move(error), hold = deliveryHold()] {
            auto session = owner.lock();
            if (!session)
                return;
            std::shared_ptr<JVMQTTClientSessionDelegate> target;
            {
                std::lock_guard guard(session->m_core->lock);
                target = session->m_core->delegate.lock();
            }
            if (target)
                target->handleEvent(*session, event, error);
        });
    }

    void postCompletion(Completion completion, std::optional<NSError> error)
    {
        // Takes no lock, so callers may hold one. Unlike an event, a completion does not need the
        // session and still runs after its destruction.
        if (!completion)
            return;
        queue->async([completion = std::move(completion), error = std::move(error), hold = deliveryHold()] {
            completion(error);
        });
    }

    // Ends the attempt once: later reports of the same end are dropped.
    void end(Status finalStatus, int event, std::optional<NSError> error)
    {
        // Takes the lock itself, so it must not be called with the lock held. The maps are emptied
        // in the same step that sets the final status; subscribe, unsubscribe and publish check
        // the status under that lock, so none can add a completion that nobody would finish. The
        // delegate's event is queued ahead of the failed completions.
        std::map<int, Completion> publishes, subscribes, unsubscribes;
        {
            std::lock_guard guard(lock);
            if (ended)
                return;
            ended = true;
            status = finalStatus;
            publishes.swap(pendingPublish);
            subscribes.swap(pendingSubscribe);
            unsubscribes.swap(pendingUnsubscribe);
            refreshOwed();
        }
        postEvent(event, error);
        NSError lost(kErrorDomain, MOSQ_ERR_NO_CONN, "the MQTT connection ended");
        for (auto* pending : { &publishes, &subscribes, &unsubscribes })
            for (auto& [mid, completion] : *pending)
                postCompletion(std::move(completion), lost);
    }

    void endAfterLoop(int rc, int savedErrno)
    {
        // Sorts an end by cause: a stop we asked for is event 2 whatever rc says, a lost
        // connection 5, bad protocol data 4, and the rest 3. A keep-alive timeout, for example,
        // takes the default branch and gives 3.
        if (stopRequested) {
            end(Status::Closed, 2, std::nullopt);
            return;
        }
        switch (rc) {
        case MOSQ_ERR_CONN_LOST:
            end(Status::Closed, 5, libraryError(rc, savedErrno));
            break;
        case MOSQ_ERR_PROTOCOL:
        case MOSQ_ERR_MALFORMED_PACKET:
        case MOSQ_ERR_MALFORMED_UTF8:
            end(Status::Error, 4, libraryError(rc, savedErrno));
            break;
        default:
            end(Status::Error, 3, libraryError(rc, savedErrno));
            break;
        }
    }

    static Core& from(void* userdata) { return *static_cast<Core*>(userdata); }

    static void onConnect(mosquitto*, void* userdata, int rc)
    {
        Core& core = from(userdata);
        {
            // The broker has answered, with yes or no, so the connect no longer counts as owed.
            // The lock is released before end, which takes it again.
            std::lock_guard guard(core.lock);
            core.connecting = false;
            core.refreshOwed();
        }
        if (rc == 0) {
            core.status = Status::Connected;
            core.postEvent(0, std::nullopt);
            return;
        }
        // The library reports the broker's close that follows as well; the
        // refusal ends the attempt first, so that report is dropped.
        core.end(Status::Error, 1, NSError(kRefusedErrorDomain, rc, mosquitto_connack_string(rc)));
    }

    static void onDisconnect(mosquitto*, void* userdata, int rc)
    {
        Core& core = from(userdata);
        // rc 0 means the client itself asked for the disconnect. run reports the same end again
        // when its loop returns, and end drops that second report.
        if (rc == 0 || core.stopRequested) {
            core.end(Status::Closed, 2, std::nullopt);
            return;
        }
        core.endAfterLoop(rc, errno);
    }

    static void onPublish(mosquitto*, void* userdata, int mid)
    {
        Core& core = from(userdata);
        Completion completion;
        {
            std::lock_guard guard(core.lock);
            // Called when a QoS 0 message is written, a QoS 1 message acknowledged or a QoS 2
            // exchange complete. An id with no entry is ignored.
            auto it = core.pendingPublish.find(mid);
            if (it == core.pendingPublish.end())
                return;
            completion = std::move(it->second);
            core.pendingPublish.erase(it);
            core.refreshOwed();
        }
        core.postCompletion(std::move(completion), std::nullopt);
    }

    static void onSubscribe(mosquitto*, void* userdata, int mid, int count, const int* granted)
    {
        Core& core = from(userdata);
        Completion completion;
        {
            std::lock_guard guard(core.lock);
            auto it = core.pendingSubscribe.find(mid);
            if (it == core.pendingSubscribe.end())
                return;
            completion = std::move(it->second);
            core.pendingSubscribe.erase(it);
            core.refreshOwed();
        }
        std::optional<NSError> error;
        // Each subscribe sends one topic, so one result counts. 0 to 2 is the granted QoS, and a
        // lower one than requested still succeeds; 128 is the broker's refusal. The count is
        // tested first, so an empty list is not read.
        if (count < 1 || granted[0] > 2)
            error = NSError(kErrorDomain, MOSQ_ERR_ACL_DENIED, "the broker refused the subscription");
        core.postCompletion(std::move(completion), error);
    }

    static void onUnsubscribe(mosquitto*, void* userdata, int mid)
    {
        Core& core = from(userdata);
        Completion completion;
        {
            std::lock_guard guard(core.lock);
            auto it = core.pendingUnsubscribe.find(mid);
            if (it == core.pendingUnsubscribe.end())
                return;
            completion = std::move(it->second);
            core.pendingUnsubscribe.erase(it);
            core.refreshOwed();
        }
        core.postCompletion(std::move(completion), std::nullopt);
    }

    static void onMessage(mosquitto*, void* userdata, const mosquitto_message* message)
    {
        Core& core = from(userdata);
        // The library frees the message after this callback, so payload and topic are copied. An
        // empty message may have a null payload and gives empty data.
        const auto* bytes = static_cast<const std::uint8_t*>(message->payload);
        JVMQTTInboundMessage inbound;
        inbound.data.assign(bytes, bytes + std::max(0, message->payloadlen));
        inbound.topic = message->topic ? message->topic : "";
        inbound.qos = message->qos;
        inbound.retained = message->retain;
        inbound.mid = std::uint16_t(message->mid);
        {
            std::lock_guard guard(core.inboxLock);
            core.inbox.push_back(std::move(inbound));
            // If three messages arrive while the callback queue is busy, the first posts a drain
            // and the other two only join the inbox; the drain then hands over all three in one
            // call.
            if (core.drainPosted)
                return;
            core.drainPosted = true;
        }
        core.queue->async([owner = core.owner, hold = deliveryHold()] {
            auto session = owner.lock();
            if (!session)
                return;
            Core& self = *session->m_core;
            std::vector<JVMQTTInboundMessage> batch;
            {
                std::lock_guard guard(self.inboxLock);
                // Taking the messages and clearing the flag are one step under the lock. A message
                // that comes later finds the flag clear and posts its own drain, so none is left
                // waiting without one.
                batch.swap(self.inbox);
                self.drainPosted = false;
            }
            std::shared_ptr<JVMQTTClientSessionDelegate> target;
            {
                std::lock_guard guard(self.lock);
                target = self.delegate.lock();
            }
            if (target && !batch.empty())
                target->newMessages(*session, batch);
        });
    }

    std::optional<NSError> setUp()
    {
        initLibraryOnce();
        // An empty client id becomes null, which makes the library invent one; it accepts that
        // only with cleanSession, and otherwise returns null. The last argument comes back as
        // userdata in every callback, where from turns it into the Core.
        mosq = mosquitto_new(options.clientId.empty() ? nullptr : options.clientId.c_str(), options.cleanSession,
            this);
        if (!mosq)
            return NSError(kErrorDomain, MOSQ_ERR_NOMEM, "the MQTT client could not be created");
        mosquitto_int_option(mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        // Tells the library that publishes and other calls come from threads besides the one that
        // runs its loop.
        mosquitto_threaded_set(mosq, true);
        // An acknowledgement and the next publish are small writes back to
        // back: with Nagle's algorithm the second waits for the peer's
        // delayed ACK, some 40 ms on every command and report.
        mosquitto_int_option(mosq, MOSQ_OPT_TCP_NODELAY, 1);
        // A password without a user name is not passed on; MQTT 3.1.1 does not allow that pair.
        if (!options.userName.empty())
            mosquitto_username_pw_set(mosq, options.userName.c_str(),
                options.password.empty() ? nullptr : options.password.c_str());
        mosquitto_connect_callback_set(mosq, onConnect);
        mosquitto_disconnect_callback_set(mosq, onDisconnect);
        mosquitto_publish_callback_set(mosq, onPublish);
        mosquitto_subscribe_callback_set(mosq, onSubscribe);
        mosquitto_unsubscribe_callback_set(mosq, onUnsubscribe);
        mosquitto_message_callback_set(mosq, onMessage);
        if (options.useTLS)
            return setUpTLS();
        return std::nullopt;
    }

    std::optional<NSError> setUpTLS()
    {
        tls = SSL_CTX_new(TLS_client_method());
        if (!tls)
            return NSError(kErrorDomain, MOSQ_ERR_TLS, "no TLS context");
        SSL_CTX_set_min_proto_version(tls, TLS1_2_VERSION);
        // The system's authorities and the session's, in a store made once
        // per set and shared: reading the system's bundle for every session
        // cost more than its handshake.
        unsigned long flags = X509_VERIFY_PARAM_get_flags(X509_STORE_get0_param(SSL_CTX_get_cert_store(tls)));
        // The flags of the store being replaced are carried over, so the new one verifies under
        // the same settings.
        X509_STORE* store = trustStoreFor(systemAuthorities(), options.extraTrustedCertificatesPEM, flags);
        if (!store)
            return NSError(kErrorDomain, MOSQ_ERR_TLS, "the trusted certificates cannot be read");
        // The context takes over one reference to the store and releases it in SSL_CTX_free, so a
        // shared store needs a reference for each context.
        SSL_CTX_set_cert_store(tls, store);
        SSL_CTX_set_verify(tls, SSL_VERIFY_PEER, nullptr);
        // When host is an address and serverName a DNS name, the certificate is checked for the
        // DNS name. With serverName empty, the address itself must be in the certificate, which
        // OpenSSL checks through a separate IP setting.
        const std::string& name = options.serverName.empty() ? options.host : options.serverName;
        X509_VERIFY_PARAM* param = SSL_CTX_get0_param(tls);
        // Allows a wildcard for a whole label but not for part of one, such as "w*.example.com".
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        int named = isIPv4Literal(name) ? X509_VERIFY_PARAM_set1_ip_asc(param, name.c_str())
                                        : X509_VERIFY_PARAM_set1_host(param, name.c_str(), name.size());
        if (named != 1)
            return NSError(kErrorDomain, MOSQ_ERR_TLS, "the server name cannot be checked: " + name);
        // Without the library's defaults its own verification (which would
        // check the socket's host) stays out; ours above decides.
        mosquitto_int_option(mosq, MOSQ_OPT_SSL_CTX_WITH_DEFAULTS, 0);
        if (mosquitto_void_option(mosq, MOSQ_OPT_SSL_CTX, tls) != MOSQ_ERR_SUCCESS)
            return NSError(kErrorDomain, MOSQ_ERR_TLS, "the MQTT library has no TLS support");
        return std::nullopt;
    }

    // Client threads still running at the program's end would meet OpenSSL
    // torn down by its own exit handler (a handshake in flight crashed so).
    // A handler registered after the library's asks them to stop first and
    // waits a little for them.
    struct Running {
        std::mutex lock;
        std::condition_variable ended;
        std::set<Core*> cores;
    };
    static Running& running()
    {
        static auto* threads = new Running; // used at exit: never destroyed
        return *threads;
    }
    static void stopRunningAtExit()
    {
        // The lock keeps each listed Core from leaving the set during the walk. wait_for releases
        // it, so the threads can remove their marks, and gives up after two seconds so that the
        // exit cannot hang on one.
        Running& threads = running();
        std::unique_lock guard(threads.lock);
        for (Core* core : threads.cores) {
            core->stopRequested = true;
            // A handshake blocked on a silent peer only wakes when its
            // socket does.
            if (int fd = core->mosq ? mosquitto_socket(core->mosq) : -1; fd >= 0)
                ::shutdown(fd, SHUT_RDWR);
        }
        threads.ended.wait_for(guard, std::chrono::seconds(2), [&] { return threads.cores.empty(); });
    }
    static void stopAtExitOnce()
    {
        // Exit handlers run in reverse order of registration, which is why connect calls this only
        // after setUp.
        static std::once_flag once;
        std::call_once(once, [] { std::atexit(stopRunningAtExit); });
    }
    // Lists a Core as running for as long as this object lives; its destructor wakes the exit
    // handler, which waits for the set to become empty.
    struct RunningMark {
        Core* core;
        explicit RunningMark(Core* c) : core(c)
        {
            std::lock_guard guard(running().lock);
            running().cores.insert(core);
        }
        ~RunningMark()
        {
            std::lock_guard guard(running().lock);
            running().cores.erase(core);
            running().ended.notify_all();
        }
    };

    // The mark is made before the thread starts: a program that ends before
    // the thread first runs still stops it first.
    static void run(std::shared_ptr<Core> core, [[maybe_unused]] std::unique_ptr<RunningMark> mark)
    {
        // A stop may arrive before the thread first runs; then no connection is opened.
        if (core->stopRequested) {
            core->end(Status::Closed, 2, std::nullopt);
            return;
        }
        // Blocks until the connection is made or fails. Success here is not yet Connected: the
        // broker's answer comes through the loop below and onConnect.
        int rc = mosquitto_connect(core->mosq, core->options.host.c_str(), core->options.port,
            core->options.keepAlive);
        if (rc != MOSQ_ERR_SUCCESS) {
            int savedErrno = errno;
            if (core->stopRequested)
                core->end(Status::Closed, 2, std::nullopt);
            else
                core->end(Status::Error, 3, libraryError(rc, savedErrno));
            return;
        }
        bool disconnectSent = false;
        for (;;) {
            // Sends one disconnect from this thread even if close has already sent one, which
            // covers a stop that came while mosquitto_connect was blocking. The loop keeps running
            // so that the packet can go out.
            if (core->stopRequested && !disconnectSent) {
                disconnectSent = true;
                if (mosquitto_disconnect(core->mosq) != MOSQ_ERR_SUCCESS)
                    break;
            }
            rc = mosquitto_loop(core->mosq, kLoopTimeoutMs, 1);
            if (rc != MOSQ_ERR_SUCCESS) {
                core->endAfterLoop(rc, errno);
                break;
            }
        }
        // Takes effect when the disconnect above failed and nothing has ended the attempt; after
        // other exits it does nothing.
        core->end(Status::Closed, 2, std::nullopt);
    }
};

std::shared_ptr<JVMosquittoClientSession> JVMosquittoClientSession::create(Options options,
    std::shared_ptr<DispatchQueue> callbackQueue)
{
    std::shared_ptr<JVMosquittoClientSession> session(new JVMosquittoClientSession());
    session->m_core = std::make_shared<Core>();
    session->m_core->options = std::move(options);
    session->m_core->queue = std::move(callbackQueue);
    session->m_core->owner = session;
    return session;
}

JVMosquittoClientSession::~JVMosquittoClientSession()
{
    // Set before the wake-up, so the thread sees the stop and reports event 2. join waits for run
    // to finish, including a mosquitto_connect still under way. A thread cannot join itself, so it
    // is detached there and lives on with its own reference to the Core.
    m_core->stopRequested = true;
    std::lock_guard guard(m_threadLock);
    if (m_thread.joinable()) {
        if (m_core->mosq)
            mosquitto_disconnect(m_core->mosq);
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}

void JVMosquittoClientSession::setDelegate(std::weak_ptr<JVMQTTClientSessionDelegate> delegate)
{
    std::lock_guard guard(m_core->lock);
    m_core->delegate = std::move(delegate);
}

void JVMosquittoClientSession::connect()
{
    std::lock_guard guard(m_threadLock);
    // Also does nothing after a close that came before any connect, since end has then set Closed.
    if (m_thread.joinable() || m_core->status != Status::Created)
        return;
    m_core->status = Status::Connecting;
    {
        std::lock_guard core(m_core->lock);
        m_core->connecting = true;
        m_core->refreshOwed();
    }
    // No thread exists yet, so a failed set-up is reported from here, still through the callback
    // queue.
    if (auto error = m_core->setUp()) {
        m_core->end(Status::Error, 3, *error);
        return;
    }
    // After the library's set-up, so this exit handler runs before OpenSSL's.
    Core::stopAtExitOnce();
    m_thread = std::thread(Core::run, m_core, std::make_unique<Core::RunningMark>(m_core.get()));
}

void JVMosquittoClientSession::close()
{
    {
        std::lock_guard guard(m_core->lock);
        // Returning here leaves the final status in place instead of replacing it with
        // Disconnecting.
        if (m_core->ended)
            return;
    }
    m_core->stopRequested = true;
    Status current = m_core->status;
    // Without a connect there is no thread to report the end, so it is done here. Otherwise the
    // client thread reports event 2 once its loop stops.
    if (current == Status::Created) {
        m_core->end(Status::Closed, 2, std::nullopt);
        return;
    }
    m_core->status = Status::Disconnecting;
    // Wakes the loop; a connect still under way sees the stop when it returns.
    if (m_core->mosq)
        mosquitto_disconnect(m_core->mosq);
}

JVMQTTClientSession::Status JVMosquittoClientSession::status() const
{
    return m_core->status;
}

const JVMQTTClientSession::Options& JVMosquittoClientSession::options() const
{
    return m_core->options;
}

void JVMosquittoClientSession::subscribe(const std::string& topic, int qos, Completion completion)
{
    // The lock is held from the request to the entry in the map. A quick answer then waits in
    // onSubscribe until the entry exists; without that it would find no entry, and the completion
    // would stay pending until the connection ended. unsubscribe and publish rely on the same
    // order.
    std::lock_guard guard(m_core->lock);
    if (m_core->status != Status::Connected) {
        m_core->postCompletion(std::move(completion), NSError(kErrorDomain, MOSQ_ERR_NO_CONN, "not connected"));
        return;
    }
    int mid = 0;
    int rc = mosquitto_subscribe(m_core->mosq, &mid, topic.c_str(), qos);
    if (rc != MOSQ_ERR_SUCCESS) {
        // Failures are queued too, so a completion never runs inside this call or under the lock.
        m_core->postCompletion(std::move(completion), libraryError(rc, errno));
        return;
    }
    m_core->pendingSubscribe[mid] = std::move(completion);
    m_core->refreshOwed();
}

void JVMosquittoClientSession::unsubscribe(const std::string& topic, Completion completion)
{
    std::lock_guard guard(m_core->lock);
    if (m_core->status != Status::Connected) {
        m_core->postCompletion(std::move(completion), NSError(kErrorDomain, MOSQ_ERR_NO_CONN, "not connected"));
        return;
    }
    int mid = 0;
    int rc = mosquitto_unsubscribe(m_core->mosq, &mid, topic.c_str());
    if (rc != MOSQ_ERR_SUCCESS) {
        m_core->postCompletion(std::move(completion), libraryError(rc, errno));
        return;
    }
    m_core->pendingUnsubscribe[mid] = std::move(completion);
    m_core->refreshOwed();
}

std::uint16_t JVMosquittoClientSession::publish(const Bytes& data, const std::string& topic, int qos, bool retain,
    Completion completion)
{
    std::lock_guard guard(m_core->lock);
    if (m_core->status != Status::Connected) {
        m_core->postCompletion(std::move(completion), NSError(kErrorDomain, MOSQ_ERR_NO_CONN, "not connected"));
        return 0;
    }
    // The library numbers messages from 1, which leaves 0 free to mean that nothing was sent. An
    // empty completion is stored as well, so its message still counts as owed until the library
    // reports it.
    int mid = 0;
    int rc = mosquitto_publish(m_core->mosq, &mid, topic.c_str(), int(data.size()), data.data(), qos, retain);
    if (rc != MOSQ_ERR_SUCCESS) {
        m_core->postCompletion(std::move(completion), libraryError(rc, errno));
        return 0;
    }
    // QoS 0 completes when written; the library reports that as well.
    m_core->pendingPublish[mid] = std::move(completion);
    m_core->refreshOwed();
    return std::uint16_t(mid);
}
