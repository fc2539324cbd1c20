/*
 * Runs HTTP and HTTPS loads for NSURLSessionTask objects on one worker thread that owns a curl
 * multi handle. Public calls post closures under a lock and wake the worker; run() executes them,
 * lets curl move data through the static callbacks, and hands ended transfers to complete(), which
 * builds the outcome and finishes the task. The maps of transfers and pools carry no lock, because
 * the worker alone touches them until it is joined. For a session with a trust handler,
 * onSSLContext prepares the connection, the ConnectionTrust callbacks judge the handshake, and
 * onBeforeRequest checks again before a request goes out. Connections are shared through counted
 * pools, and a pool's curl share is closed after the last easy handle using it.
 */
#include "platform/foundation/CurlDriver.h"

#include <atomic>
#include <chrono>
#include <condition_variable>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/foundation/HostLookups.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSURLError.h"
#include "platform/foundation/ConnectionTrust.h"
#include "platform/foundation/TLSSessionCache.h"
#include "platform/foundation/TrustStores.h"
#include "platform/foundation/URLLoadActivity.h"

namespace {

bool isOutOfSpaceErrno(int err)
{
    // A used-up quota counts as a full disk: the write fails for want of room either way.
    return err == ENOSPC || err == EDQUOT;
}

const char* messageFor(long code)
{
    switch (code) {
    case NSURLErrorCancelled: return "cancelled";
    case NSURLErrorBadURL: return "bad URL";
    case NSURLErrorTimedOut: return "The request timed out.";
    case NSURLErrorUnsupportedURL: return "unsupported URL";
    case NSURLErrorCannotFindHost: return "A server with the specified hostname could not be found.";
    case NSURLErrorCannotConnectToHost: return "Could not connect to the server.";
    case NSURLErrorNetworkConnectionLost: return "The network connection was lost.";
    case NSURLErrorHTTPTooManyRedirects: return "too many HTTP redirects";
    case NSURLErrorBadServerResponse: return "bad server response";
    case NSURLErrorRequestBodyStreamExhausted: return "the request body could not be read";
    case NSURLErrorFileDoesNotExist: return "The file does not exist.";
    case NSURLErrorDataLengthExceedsMaximum: return "resource exceeds maximum size";
    case NSURLErrorSecureConnectionFailed: return "A secure connection to the server cannot be made.";
    case NSURLErrorServerCertificateUntrusted: return "The certificate for this server is invalid.";
    case NSURLErrorCannotCreateFile: return "cannot create file";
    case NSURLErrorCannotWriteToFile: return "cannot write to file";
    default: return "unknown error";
    }
}

// Several curl codes fold into one URL error, and codes not listed become NSURLErrorUnknown.
// complete() looks at its own flags first, because a callback that stops a transfer shows up here
// as a plain write error or abort.
long urlErrorFor(CURLcode code)
{
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL: return NSURLErrorUnsupportedURL;
    case CURLE_URL_MALFORMAT: return NSURLErrorBadURL;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST: return NSURLErrorCannotFindHost;
    case CURLE_COULDNT_CONNECT: return NSURLErrorCannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT: return NSURLErrorTimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return NSURLErrorServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_SHUTDOWN_FAILED: return NSURLErrorSecureConnectionFailed;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return NSURLErrorNetworkConnectionLost;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_RANGE_ERROR: return NSURLErrorBadServerResponse;
    case CURLE_TOO_MANY_REDIRECTS: return NSURLErrorHTTPTooManyRedirects;
    case CURLE_READ_ERROR:
    case CURLE_SEND_FAIL_REWIND: return NSURLErrorRequestBodyStreamExhausted;
    case CURLE_WRITE_ERROR: return NSURLErrorCannotWriteToFile;
    case CURLE_FILESIZE_EXCEEDED: return NSURLErrorDataLengthExceedsMaximum;
    default: return NSURLErrorUnknown;
    }
}

std::string stripBrackets(std::string host)
{
    // The size test keeps a lone "[" from matching both ends. "[::1]" gives "::1"; text without
    // both brackets comes back unchanged.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        return host.substr(1, host.size() - 2);
    return host;
}

bool isIPAddress(const std::string& text)
{
    // Sixteen bytes hold the larger of the two results, an IPv6 address; the parsed bytes
    // themselves are not used.
    unsigned char buffer[16];
    std::string bare = stripBrackets(text);
    return inet_pton(AF_INET, bare.c_str(), buffer) == 1 || inet_pton(AF_INET6, bare.c_str(), buffer) == 1;
}

bool isIPv6Address(const std::string& text)
{
    unsigned char buffer[16];
    return inet_pton(AF_INET6, stripBrackets(text).c_str(), buffer) == 1;
}

std::string lowercase(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 may have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The resolver answers it from the hosts file, never from a name server.
bool isLoopbackName(const std::string& host) { return lowercase(host) == "localhost"; }

// The host of a Host header value ("name", "name:443"); empty for an
// address in brackets.
std::string hostOfHostHeader(const std::string& value)
{
    if (value.empty() || value.front() == '[')
        return {};
    // Without a colon, find gives npos and substr returns the whole value; for "name:443" it gives
    // 4, hence "name".
    return value.substr(0, value.find(':'));
}

// Owns one curl URL handle for its lifetime, so it cannot be copied: two owners would free the
// handle twice. A failed parse is reported by valid(), and get() turns a missing part into an
// empty string.
class URLParts {
public:
    explicit URLParts(const std::string& url)
        : m_handle(curl_url())
    {
        m_valid = m_handle && curl_url_set(m_handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    }
    ~URLParts() { curl_url_cleanup(m_handle); }
    URLParts(const URLParts&) = delete;
    URLParts& operator=(const URLParts&) = delete;

    bool valid() const { return m_valid; }
    std::string get(CURLUPart part, unsigned flags = 0) const
    {
        char* text = nullptr;
        if (curl_url_get(m_handle, part, &text, flags) != CURLUE_OK || !text)
            return {};
        // The text belongs to curl's allocator, so it is copied and then released with curl_free.
        std::string result(text);
        curl_free(text);
        return result;
    }
    bool set(CURLUPart part, const std::string& value)
    {
        return curl_url_set(m_handle, part, value.c_str(), 0) == CURLUE_OK;
    }

private:
    CURLU* m_handle;
    bool m_valid { false };
};

// Accepts a non-empty name of visible ASCII characters without separators. A space, a colon or a
// line break in a name would change how the header line is read.
bool isHeaderToken(const std::string& name)
{
    static const std::string kSeparators = "()<>@,;:\\\"/[]?={} \t";
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return c > 32 && c < 127 && kSeparators.find(char(c)) == std::string::npos;
    });
}

bool isSafeHeaderValue(const std::string& value)
{
    // The explicit length 3 puts the NUL into the searched set; a plain literal would end before
    // it. CR and LF would begin a new header line, and a NUL would cut the line short when it is
    // passed on as a C string.
    return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

} // namespace

NSError makeURLError(long code, const std::string& detail)
{
    // The detail goes in brackets after the fixed text: NSURLErrorUnsupportedURL with "ftp" reads
    // "unsupported URL (ftp)".
    std::string message = messageFor(code);
    if (!detail.empty())
        message += " (" + detail + ")";
    return NSError(NSURLErrorDomain, code, std::move(message));
}

namespace {

// Everything one running load owns: its curl handle, header lists, open files and partial results.
// curl keeps the address of this object and of errorBuffer, so it lives on the heap behind a
// unique_ptr and is neither copied nor moved while the handle exists.
struct Transfer {
    std::shared_ptr<NSURLSessionTask> task;
    // Points into the task, which the shared pointer above keeps alive.
    const URLLoadPlan* plan { nullptr };
    CURL* easy { nullptr };
    curl_slist* headerList { nullptr };
    curl_slist* connectTo { nullptr };
    // Position in the in-memory body; a body read from a file uses the file's own position
    // instead.
    std::size_t bodyOffset { 0 };
    std::FILE* bodyFile { nullptr };
    std::FILE* downloadFile { nullptr };
    std::string downloadPath;
    HTTPHeaderFields responseHeaders;
    Bytes data;
    // Key of the connection pool this transfer is counted in, 0 for none; drop() uses it to give
    // the count back.
    std::uint64_t pool { 0 };
    TLSSessionCache* sessions { nullptr };
    const SystemAuthorities* systemAuthorities { nullptr };
    bool secure { false };
    // Set when onBeforeRequest stopped the transfer, so that complete() can tell that abort from
    // another callback's.
    bool trustGateRefused { false };
    // A kept connection failed this session's trust check: it goes again
    // once, on a connection of its own.
    bool keptConnectionRefused { false };
    // Sent again on a fresh connection already: never a second time.
    bool retriedFresh { false };
    bool downloadWriteFailed { false };
    // Why the download's file refused a write (errno), 0 when it did not.
    int downloadWriteErrno { 0 };
    // Body bytes of the final reply so far, against the plan's limit.
    std::size_t bodyReceived { 0 };
    // Set by onWrite when the limit is passed; without it complete() would see just a write error
    // and blame the file.
    bool bodyTooLarge { false };
    char errorBuffer[CURL_ERROR_SIZE] {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    ~Transfer()
    {
        // The handle goes before the lists and files, since curl holds pointers to the lists and
        // its callbacks use the files.
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
        curl_slist_free_all(connectTo);
        if (bodyFile)
            std::fclose(bodyFile);
        discardDownload();
    }

    // Closes and deletes a partial download. It may run repeatedly, as each part clears its field,
    // and it leaves a completed file alone because complete() has moved the path out by then.
    void discardDownload()
    {
        if (downloadFile) {
            std::fclose(downloadFile);
            downloadFile = nullptr;
        }
        if (!downloadPath.empty()) {
            std::error_code ec;
            std::filesystem::remove(downloadPath, ec);
            downloadPath.clear();
        }
    }
};

// The connections of one session whose transfers a trust handler checks;
// curl cannot tell handlers apart, so no other transfer may see them.
struct ConnectionPool {
    CURLSH* share { nullptr };
    // Transfers now using the share. The pool is destroyed when this is 0 and closing is set,
    // whichever comes last.
    int transfers { 0 };
    bool closing { false };
    // Value of the driver's poolUses counter at the latest start; a smaller number means used
    // longer ago.
    std::uint64_t lastUse { 0 };
};

// Connections of sessions whose handlers share a trust identity and
// authorities outlive any one session; this many such pools are kept.
constexpr std::size_t kTrustIdentityPools = 16;
// Their ids, apart from the sessions' own.
constexpr std::uint64_t kFirstTrustIdentityPool = std::uint64_t(1) << 62;

// X25519 first: the cheapest key exchange; the NIST curves stay offered.
constexpr const char* kKeyExchangeGroups = "X25519:P-256:P-384:P-521";

} // namespace

struct CurlDriver::Impl {
    CURLM* multi { nullptr };
    std::thread worker;
    // Held around joining the worker, which both stopBeforeExit() and the destructor may do;
    // joinable() is tested under it so that the thread is joined once.
    std::mutex joinLock;
    std::condition_variable ended;
    // Guarded by lock and set as run() returns, so a waiter that arrives after the notification
    // still sees it.
    bool runEnded { false };

    std::mutex lock;
    std::vector<std::function<void()>> commands;
    bool stopping { false };
    // Commands posted, and of them those whose pass has run as far as the
    // peers let it: equal, and curl waiting on its sockets, means every
    // transfer waits for its server (its request sent, or its connection
    // waiting on the server's side of the handshake).
    std::uint64_t posted { 0 };
    std::uint64_t passed { 0 };
    // Starts true: a driver with nothing posted has posted and passed both at 0 and counts as
    // waiting.
    bool waitingOnSockets { true };

    // Worker thread only.
    std::unordered_map<NSURLSessionTask*, std::unique_ptr<Transfer>> transfers;
    std::unordered_map<std::uint64_t, ConnectionPool> pools;
    std::unordered_map<std::string, std::uint64_t> trustIdentityPools;
    std::uint64_t nextTrustIdentityPool { kFirstTrustIdentityPool };
    std::uint64_t poolUses { 0 };
    std::optional<SystemAuthorities> systemAuthorities;
    TLSSessionCache sessions;

    void post(std::function<void()> command)
    {
        {
            std::lock_guard guard(lock);
            commands.push_back(std::move(command));
            // Counted under the same lock as the push, so run() reads a number that matches the
            // batch it takes.
            ++posted;
        }
        // curl allows this call from another thread. A wakeup sent while the worker is not yet
        // polling makes its next curl_multi_poll return at once, so a command posted just before
        // the poll does not wait out the second.
        curl_multi_wakeup(multi);
    }

    // The worker's loop. One pass takes the posted commands, runs them, lets curl work, completes
    // what ended, records whether there is only waiting left, and then sleeps in curl until
    // something happens.
    void run()
    {
        // Announces the end from a destructor, whichever way run() is left. The lock scope around
        // the return closes first, so taking the lock again here does not deadlock.
        struct Ended {
            Impl* impl;
            ~Ended()
            {
                std::lock_guard guard(impl->lock);
                impl->runEnded = true;
                impl->ended.notify_all();
            }
        } markEnded { this };
        for (;;) {
            std::vector<std::function<void()>> batch;
            std::uint64_t taken = 0;
            {
                std::lock_guard guard(lock);
                if (stopping)
                    return;
                // Swapping empties the queue in one step and lets the commands run without the
                // lock, so a command that leads to another post() does not block itself. The new
                // command waits for the next pass.
                batch.swap(commands);
                // Commands posted from here on raise posted above taken, so waitingOnPeers() stays
                // false until a later pass has run them.
                taken = posted;
                waitingOnSockets = false;
            }
            for (auto& command : batch)
                command();
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                Transfer* transfer = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
                // The result is passed by value because the message belongs to curl and does not
                // outlast curl_multi_remove_handle, which complete() calls.
                if (transfer)
                    complete(*transfer, message->data.result);
            }
            // A timer due now (curl's own) or a socket ready now (a connect
            // just made, an answer come) is work in hand, not a wait.
            long due = -1;
            // Gives 0 for a timer that is due and -1 when no timer is set; only 0 counts as work
            // in hand.
            curl_multi_timeout(multi, &due);
            int ready = 0;
            // A timeout of 0 looks at the sockets without blocking. This call, unlike
            // curl_multi_poll, ignores wakeups, so a pending one is neither counted in ready nor
            // used up here.
            curl_multi_wait(multi, nullptr, 0, 0, &ready);
            {
                std::lock_guard guard(lock);
                passed = taken;
                waitingOnSockets = due != 0 && ready == 0;
            }
            // Sleeps until a socket is ready, a curl timer is due or post() wakes it, and at most
            // 1000 ms.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    // Makes the transfer, joins it to its pool and hands it to curl. A task already completed, or
    // one already running, is left as it is, so a second start does no harm.
    void start(std::shared_ptr<NSURLSessionTask> task)
    {
        if (task->state() == NSURLSessionTaskState::Completed || transfers.contains(task.get()))
            return;
        auto transfer = std::make_unique<Transfer>();
        transfer->task = task;
        transfer->plan = task->m_plan.get();
        transfer->sessions = &sessions;
        if (auto failure = configure(*transfer)) {
            // The half-built transfer is destroyed before the task hears of the failure, so its
            // files are closed and a temporary file is gone by then. It has joined neither the
            // multi handle nor a pool, so nothing else needs undoing.
            transfer.reset();
            task->finish({ .error = std::move(failure) });
            return;
        }
        if (std::uint64_t id = poolFor(*transfer->plan)) {
            ConnectionPool& pool = pools[id];
            if (!pool.share) {
                // Made at the pool's first transfer. Connections are the one thing shared, and no
                // lock functions are set because the worker alone uses the share.
                pool.share = curl_share_init();
                curl_share_setopt(pool.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
            }
            curl_easy_setopt(transfer->easy, CURLOPT_SHARE, pool.share);
            ++pool.transfers;
            pool.lastUse = ++poolUses;
            // Recorded together with the raised count, so drop() lowers the count of the same
            // pool.
            transfer->pool = id;
        }
        curl_multi_add_handle(multi, transfer->easy);
        transfers.emplace(task.get(), std::move(transfer));
    }

    // A handler with a trust identity shares its connections with every
    // session of that identity and authorities; each session's handler
    // still checks a connection before its first request goes out on it.
    std::uint64_t poolFor(const URLLoadPlan& plan)
    {
        // Without a handler or an identity the session's own id is the pool, and 0 means no shared
        // pool at all.
        if (!plan.connectionPool || !plan.serverTrustHandler || plan.serverTrustIdentity.empty())
            return plan.connectionPool;
        // Host and port stay empty here because one pool serves connections to many hosts;
        // onSSLContext fills them in for its key, as a TLS session belongs to one server.
        std::string key = TLSSessionCache::keyFor(plan.serverTrustIdentity, plan.trustedCertificatesPEM, {}, {});
        if (auto it = trustIdentityPools.find(key); it != trustIdentityPools.end())
            return it->second;
        // Room is made before the insert, so the map holds at most kTrustIdentityPools entries:
        // the seventeenth identity pushes out the one used longest ago.
        if (trustIdentityPools.size() >= kTrustIdentityPools)
            closeLeastUsedTrustIdentityPool();
        std::uint64_t id = nextTrustIdentityPool++;
        trustIdentityPools.emplace(std::move(key), id);
        return id;
    }

    // Scans for the smallest lastUse; with 16 entries at most, a linear search is enough. Use is
    // numbered by a counter and not by time, so two pools that were used never tie.
    void closeLeastUsedTrustIdentityPool()
    {
        auto oldest = trustIdentityPools.end();
        for (auto it = trustIdentityPools.begin(); it != trustIdentityPools.end(); ++it)
            if (oldest == trustIdentityPools.end() || pools[it->second].lastUse < pools[oldest->second].lastUse)
                oldest = it;
        if (oldest == trustIdentityPools.end())
            return;
        std::uint64_t id = oldest->second;
        // The key is forgotten before the pool closes. If transfers still run there, the pool
        // lingers until they end, while a new request with the same key gets a new id and a new
        // pool.
        trustIdentityPools.erase(oldest);
        closePool(id);
    }

    // Ends a task with the given error. The task may have no transfer, because it never started or
    // has already ended, and finish() is called in that case too.
    void stop(const std::shared_ptr<NSURLSessionTask>& task, NSError error)
    {
        if (auto it = transfers.find(task.get()); it != transfers.end()) {
            curl_multi_remove_handle(multi, it->second->easy);
            drop(it);
        }
        task->finish({ .error = std::move(error) });
    }

    // The easy handle goes first: curl keeps a share while a handle uses it.
    void drop(decltype(transfers)::iterator it)
    {
        // Read before the erase, which destroys the transfer and makes the iterator invalid. An id
        // of 0 matches no pool, so a transfer without one skips the rest.
        std::uint64_t id = it->second->pool;
        transfers.erase(it);
        if (auto pool = pools.find(id); pool != pools.end()) {
            --pool->second.transfers;
            closeIfDone(pool);
        }
    }

    // Marks the pool for closing. With no transfers it closes at once, otherwise when drop()
    // releases the last one; an id that never had a connection is ignored.
    void closePool(std::uint64_t id)
    {
        if (auto pool = pools.find(id); pool != pools.end()) {
            pool->second.closing = true;
            closeIfDone(pool);
        }
    }

    // Closing the share closes its idle connections.
    void closeIfDone(decltype(pools)::iterator pool)
    {
        if (!pool->second.closing || pool->second.transfers > 0)
            return;
        curl_share_cleanup(pool->second.share);
        pools.erase(pool);
    }

    // Nothing of the request was served on the refused or closed connection,
    // which curl closed; the transfer starts over as it began.
    bool retryOnFreshConnection(Transfer& t)
    {
        // Set before anything can fail, so a transfer gets one such retry whatever comes of it.
        // When false is returned, complete() goes on to report the first failure.
        t.retriedFresh = true;
        curl_multi_remove_handle(multi, t.easy);
        t.responseHeaders.clear();
        t.data.clear();
        t.bodyOffset = 0;
        t.bodyReceived = 0;
        t.errorBuffer[0] = 0;
        // The body has to be sent from its first byte again, as curl may have read part of it
        // already.
        if (t.bodyFile && ::fseeko(t.bodyFile, 0, SEEK_SET) != 0)
            return false;
        // The flush comes first: bytes still in the stdio buffer would otherwise reach the file
        // after it was emptied.
        if (t.downloadFile && (std::fflush(t.downloadFile) != 0 || ::ftruncate(::fileno(t.downloadFile), 0) != 0
                || ::fseeko(t.downloadFile, 0, SEEK_SET) != 0))
            return false;
        // The task's counters restart with the transfer, or the bytes of the first try would be
        // counted twice.
        t.task->m_bytesSent = 0;
        t.task->m_bytesReceived = 0;
        curl_easy_setopt(t.easy, CURLOPT_FRESH_CONNECT, 1L);
        if (curl_multi_add_handle(multi, t.easy) != CURLM_OK)
            return false;
        // Cleared only once the transfer is running again. On the failing paths above,
        // trustGateRefused stays set and complete() can still name the trust handler as the cause.
        t.keptConnectionRefused = false;
        t.trustGateRefused = false;
        return true;
    }

    // A kept connection the server had closed fails the request sent on it
    // before any reply byte: nothing of the request was served, so it may go
    // again on a fresh connection, POST or not. curl sends again itself when
    // a read meets the end (the end of the stream, a reset, or the "decode
    // error" alert OpenSSL 3 answers an unexpected end with), but not when a
    // write of the body still being sent meets it first.
    static bool keptConnectionClosedBeforeReply(CURL* easy, CURLcode code)
    {
        if (code != CURLE_RECV_ERROR && code != CURLE_SEND_ERROR && code != CURLE_GOT_NOTHING)
            return false;
        // Starts at -1 so that a failed query is not mistaken for 0, which means that no new
        // connection was opened.
        long connects = -1, status = 0, headerBytes = 0;
        curl_off_t bodyBytes = 0;
        curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects);
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(easy, CURLINFO_HEADER_SIZE, &headerBytes);
        curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &bodyBytes);
        // The counters cover the redirects of a transfer too, so a load that has already received
        // a redirect reply does not qualify.
        return connects == 0 && status == 0 && headerBytes == 0 && bodyBytes == 0;
    }

    // Turns curl's result into one outcome, or sends the transfer again. After drop() the transfer
    // and its handle are gone, so whatever the outcome needs is taken out before that.
    void complete(Transfer& transfer, CURLcode code)
    {
        bool again = (code == CURLE_ABORTED_BY_CALLBACK && transfer.keptConnectionRefused)
            || keptConnectionClosedBeforeReply(transfer.easy, code);
        if (again && !transfer.retriedFresh && retryOnFreshConnection(transfer))
            return;
        URLLoadOutcome outcome;
        CURL* easy = transfer.easy;

        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        char* effectiveURL = nullptr;
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effectiveURL);
        curl_off_t contentLength = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &contentLength);
        // A status of 0 means no reply arrived, and the outcome has no response. A reply that
        // broke off midway keeps its response beside the error.
        if (status > 0)
            outcome.response = std::make_shared<NSHTTPURLResponse>(effectiveURL ? effectiveURL : transfer.plan->url,
                int(status), std::move(transfer.responseHeaders), std::int64_t(contentLength));
        outcome.metrics = metricsOf(easy);

        // Only a transport failure is an error here: a 404 that arrived whole comes with CURLE_OK
        // and is reported through its response.
        if (code != CURLE_OK) {
            // Both handshake refusals set X509_V_ERR_APPLICATION_VERIFICATION, which tells the
            // handler's refusal from a certificate that standard verification rejected.
            long verifyResult = X509_V_OK;
            curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
            bool trustRefused = transfer.plan->serverTrustHandler
                && ((code == CURLE_PEER_FAILED_VERIFICATION && verifyResult == X509_V_ERR_APPLICATION_VERIFICATION)
                    || (code == CURLE_ABORTED_BY_CALLBACK && transfer.trustGateRefused));
            long urlCode = trustRefused ? NSURLErrorServerCertificateUntrusted
                : transfer.bodyTooLarge    ? NSURLErrorDataLengthExceedsMaximum
                                           : urlErrorFor(code);
            // The scheme was checked before the start, so curl's "unsupported
            // protocol" means a redirect elsewhere or a reply that is not HTTP.
            if (code == CURLE_UNSUPPORTED_PROTOCOL && effectiveURL) {
                // An https address, or http in a load that began as http, was allowed, so the
                // reply itself was at fault. A secure load that ended up at an http address keeps
                // NSURLErrorUnsupportedURL.
                std::string scheme = lowercase(URLParts(effectiveURL).get(CURLUPART_SCHEME));
                if (scheme == "https" || (scheme == "http" && !transfer.secure))
                    urlCode = NSURLErrorBadServerResponse;
            }
            std::string detail = trustRefused ? "refused by the server trust handler"
                : urlCode == NSURLErrorDataLengthExceedsMaximum ? std::string(messageFor(urlCode))
                : transfer.errorBuffer[0] ? std::string(transfer.errorBuffer) : std::string(curl_easy_strerror(code));
            outcome.error = makeURLError(urlCode, detail);
        }

        if (transfer.plan->sink == URLLoadPlan::Sink::File) {
            // Closing writes out what stdio still buffers, so a full disk may show up only here;
            // success is not reported before it is known.
            bool closed = std::fclose(transfer.downloadFile) == 0;
            // An errno saved by onWrite is kept, since the first failed write is the cause and
            // this one may just follow from it.
            if (!closed && !transfer.downloadWriteErrno)
                transfer.downloadWriteErrno = errno;
            // The stream is gone even when fclose failed; clearing the pointer keeps
            // discardDownload() from closing it a second time.
            transfer.downloadFile = nullptr;
            if (!outcome.error && !closed)
                outcome.error = makeURLError(NSURLErrorCannotWriteToFile);
            // A full disk is not the network's fault: said as the file calls say it.
            if (outcome.error && isOutOfSpaceErrno(transfer.downloadWriteErrno))
                outcome.error = NSError(NSFileManager::kErrorDomain, NSFileManager::kFileWriteOutOfSpaceError,
                    "no space left for the download: " + std::string(std::strerror(transfer.downloadWriteErrno)));
            // With an error the partial file is deleted. Otherwise the exchange empties
            // downloadPath, so destroying the transfer leaves the file for whoever receives the
            // outcome.
            if (outcome.error)
                transfer.discardDownload();
            else
                outcome.downloadPath = std::exchange(transfer.downloadPath, {});
        } else if (transfer.plan->sink == URLLoadPlan::Sink::Collect) {
            outcome.data = std::move(transfer.data);
        }

        // This copy keeps the task alive past drop(), which destroys the transfer holding the
        // other reference. The task is finished last, when the maps no longer know it.
        auto task = transfer.task;
        curl_multi_remove_handle(multi, easy);
        drop(transfers.find(task.get()));
        task->finish(std::move(outcome));
    }

    // curl gives microseconds counted from the start, so each phase is the difference between two
    // marks. With lookup 20000, connect 50000 and secure 120000, the durations are 0.02, 0.03 and
    // 0.07 seconds. Plain http leaves secure at 0, and the comparison turns that into 0 and not a
    // negative span.
    static NSURLSessionTaskMetrics metricsOf(CURL* easy)
    {
        NSURLSessionTaskMetrics metrics;
        long redirects = 0;
        long connects = 0;
        curl_off_t total = 0, lookup = 0, connect = 0, secure = 0;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
        curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects);
        curl_easy_getinfo(easy, CURLINFO_TOTAL_TIME_T, &total);
        curl_easy_getinfo(easy, CURLINFO_NAMELOOKUP_TIME_T, &lookup);
        curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connect);
        curl_easy_getinfo(easy, CURLINFO_APPCONNECT_TIME_T, &secure);
        metrics.redirectCount = int(redirects);
        metrics.transactionCount = int(redirects) + 1;
        metrics.taskInterval = double(total) / 1e6;
        // No connection opened during the whole transfer means a kept one served it; the phase
        // durations then stay at their defaults.
        metrics.reusedConnection = connects == 0;
        if (!metrics.reusedConnection) {
            metrics.domainLookupDuration = double(lookup) / 1e6;
            metrics.connectDuration = connect > lookup ? double(connect - lookup) / 1e6 : 0;
            metrics.secureConnectionDuration = secure > connect ? double(secure - connect) / 1e6 : 0;
        }
        return metrics;
    }

    // Sets up the easy handle; an error ends the task before it starts.
    std::optional<NSError> configure(Transfer& t)
    {
        const URLLoadPlan& plan = *t.plan;
        URLParts parts(plan.url);
        if (!parts.valid())
            return makeURLError(NSURLErrorBadURL);
        std::string scheme = lowercase(parts.get(CURLUPART_SCHEME));
        if (scheme != "http" && scheme != "https")
            return makeURLError(NSURLErrorUnsupportedURL, scheme);
        std::string host = parts.get(CURLUPART_HOST);
        // The flag fills in the scheme's port when the URL names none, 443 for https; the connect
        // entry below needs a number.
        std::string port = parts.get(CURLUPART_PORT, CURLU_DEFAULT_PORT);
        std::string url = plan.url;

        // A request to an address that names its host in the Host header is
        // a request to that host at that address.
        std::string address;
        std::string connectHost;
        if (isIPAddress(host)) {
            if (auto it = plan.headers.find("Host"); it != plan.headers.end()) {
                std::string name = hostOfHostHeader(it->second);
                // The name takes the address's place in the URL, so the TLS name and the
                // certificate check use it, while the connect entry still leads to the address. If
                // curl does not accept the name, the URL stays as it was given.
                if (!name.empty() && !isIPAddress(name) && parts.set(CURLUPART_HOST, name)) {
                    url = parts.get(CURLUPART_URL);
                    address = host;
                    connectHost = name;
                }
            }
        } else if (auto it = plan.hostAddressOverrides.find(host); it != plan.hostAddressOverrides.end() && isIPAddress(it->second)) {
            address = it->second;
            connectHost = host;
        }
        if (address.empty() && !isIPAddress(host) && !HostLookups::askSystemResolver() && !isLoopbackName(host))
            return makeURLError(NSURLErrorCannotFindHost, host + " has no address given, and the system's resolver is not asked");
        if (!address.empty()) {
            // The entry's parts are divided by colons, so an IPv6 address needs brackets to be
            // read as one part.
            if (isIPv6Address(address) && address.front() != '[')
                address = "[" + address + "]";
            // The form is host:port:address:port. For host "api" on port 8443 the entry starts
            // with "api:8443:" and sends just that pair to the address; a redirect to another host
            // does not match it.
            t.connectTo = curl_slist_append(nullptr, (connectHost + ":" + port + ":" + address + ":" + port).c_str());
        }

        t.easy = curl_easy_init();
        if (!t.easy)
            return makeURLError(NSURLErrorUnknown, "no curl handle");
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        // Lets run() find the Transfer again from the handle in a curl message.
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        // Keeps curl from using signals for its timeouts, which would disturb a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A secure load never continues in the clear: that would drop the
        // certificate check and the trust handler.
        t.secure = scheme == "https";
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, t.secure ? "https" : "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, plan.followRedirects ? 1L : 0L);
        // The seventeenth redirect ends the load with CURLE_TOO_MANY_REDIRECTS.
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 16L);
        // A declared length over the limit fails before the body; an
        // undeclared one is counted as it arrives (onWrite).
        if (plan.maximumBodyBytes > 0)
            curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(plan.maximumBodyBytes));
        // An empty string turns proxies off, including those named by environment variables;
        // leaving the option unset would let curl read them.
        curl_easy_setopt(e, CURLOPT_PROXY, "");
        // An empty string offers every encoding this curl can decode. onWrite therefore receives
        // decoded bytes, and a small compressed reply that unpacks beyond the limit is still
        // stopped there.
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        // This is the lowest version accepted; newer ones can still be negotiated.
        curl_easy_setopt(e, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(e, CURLOPT_SSL_EC_CURVES, kKeyExchangeGroups);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onWrite);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        if (t.connectTo)
            curl_easy_setopt(e, CURLOPT_CONNECT_TO, t.connectTo);

        if (auto failure = configureBody(t))
            return failure;
        configureHeaders(t);
        configureTrust(t);

        if (plan.sink == URLLoadPlan::Sink::File) {
            std::error_code ec;
            // The error code is not looked at, because a folder that could not be made also makes
            // mkstemp fail just below.
            std::filesystem::create_directories(plan.downloadFolder, ec);
            std::string path = plan.downloadFolder + "/jv-download-XXXXXX";
            // Replaces the six X characters in place with a unique ending and opens the new file
            // in the same step, so two downloads cannot pick the same name.
            int fd = ::mkstemp(path.data());
            if (fd < 0 && isOutOfSpaceErrno(errno))
                return NSError(NSFileManager::kErrorDomain, NSFileManager::kFileWriteOutOfSpaceError,
                    "no space left for the download");
            if (fd < 0)
                return makeURLError(NSURLErrorCannotCreateFile);
            // Stored before fdopen, so if that fails the Transfer's destructor removes the file.
            // The descriptor has to be closed by hand there, since no stream has taken it over.
            t.downloadPath = path;
            t.downloadFile = ::fdopen(fd, "wb");
            if (!t.downloadFile) {
                ::close(fd);
                return makeURLError(NSURLErrorCannotCreateFile);
            }
        }
        return std::nullopt;
    }

    // Opens the body and selects the request form. The opened file belongs to the Transfer at
    // once, so an early return does not leak it.
    std::optional<NSError> configureBody(Transfer& t)
    {
        const URLLoadPlan& plan = *t.plan;
        CURL* e = t.easy;
        curl_off_t size = 0;
        if (plan.body == URLLoadPlan::Body::File) {
            t.bodyFile = std::fopen(plan.bodyFile.c_str(), "rb");
            struct stat info {};
            // The size is taken from the open file and not from its path, so it describes the file
            // that will be read. Folders and pipes are refused, as they have no fixed length to
            // declare.
            if (!t.bodyFile || ::fstat(::fileno(t.bodyFile), &info) != 0 || !S_ISREG(info.st_mode))
                return makeURLError(NSURLErrorFileDoesNotExist);
            size = info.st_size;
        } else if (plan.body == URLLoadPlan::Body::Bytes) {
            size = curl_off_t(plan.bodyBytes.size());
        }

        bool hasBody = plan.body != URLLoadPlan::Body::None;
        if (plan.method == "HEAD") {
            // With HEAD as a mere custom word, curl would wait for a body that does not come; this
            // option tells it to expect none. A body in the plan is not sent.
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else if (hasBody || plan.method == "POST") {
            // curl's POST mode sends any body here, pulled through onRead with its length
            // declared. A PUT with a body uses the same path and changes only the method word, and
            // a POST without a body declares 0 bytes.
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, size);
            curl_easy_setopt(e, CURLOPT_READFUNCTION, &onRead);
            curl_easy_setopt(e, CURLOPT_READDATA, &t);
            curl_easy_setopt(e, CURLOPT_SEEKFUNCTION, &onSeek);
            curl_easy_setopt(e, CURLOPT_SEEKDATA, &t);
            if (plan.method != "POST")
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, plan.method.c_str());
        } else if (plan.method != "GET") {
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, plan.method.c_str());
        }
        return std::nullopt;
    }

    void configureHeaders(Transfer& t)
    {
        const URLLoadPlan& plan = *t.plan;
        curl_slist* list = nullptr;
        for (const auto& [name, value] : plan.headers) {
            // Fields that could split the request, and the length that curl
            // computes itself, are never sent as given.
            if (!isHeaderToken(name) || !isSafeHeaderValue(value) || lowercase(name) == "content-length")
                continue;
            // In a curl header list, "Name;" sends the field with an empty value, whereas "Name:"
            // with nothing after it removes the field. The two fields appended after the loop use
            // that second form.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            list = curl_slist_append(list, line.c_str());
        }
        // A body that is not a form post goes without curl's form type.
        if (plan.body != URLLoadPlan::Body::None && plan.method != "POST" && !plan.headers.contains("Content-Type"))
            list = curl_slist_append(list, "Content-Type:");
        // No wait for "100 Continue" before sending a body.
        if (!plan.headers.contains("Expect"))
            list = curl_slist_append(list, "Expect:");
        // curl does not copy the list, so the Transfer keeps it until its handle is gone.
        t.headerList = list;
        curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, list);
    }

    void configureTrust(Transfer& t)
    {
        const URLLoadPlan& plan = *t.plan;
        CURL* e = t.easy;
        // Looked up on the first transfer and reused afterwards: the defaults come from how curl
        // was built and do not differ between handles.
        if (!systemAuthorities) {
            char* file = nullptr;
            char* path = nullptr;
            SystemAuthorities found;
            if (curl_easy_getinfo(e, CURLINFO_CAINFO, &file) == CURLE_OK && file)
                found.bundleFile = file;
            if (curl_easy_getinfo(e, CURLINFO_CAPATH, &path) == CURLE_OK && path)
                found.hashedFolder = path;
            systemAuthorities = found;
        }
        // Points into Impl, where the value is set once and outlives the transfers.
        t.systemAuthorities = &*systemAuthorities;
        // The connection's context gets a store made once per set of
        // authorities, in place of the one curl would read per connection.
        curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &onSSLContext);
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &t);
        if (!plan.trustedCertificatesPEM.empty()) {
            // A blob is part of what curl compares before sharing a
            // connection, so sessions trusting other authorities never
            // share one.
            curl_blob blob {};
            // The struct has no const form. CURL_BLOB_COPY makes curl take its own copy, so the
            // plan's text is not changed.
            blob.data = const_cast<char*>(plan.trustedCertificatesPEM.data());
            blob.len = plan.trustedCertificatesPEM.size();
            blob.flags = CURL_BLOB_COPY;
            curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
        }
        if (plan.serverTrustHandler) {
            // Its connections stay in the session's own pool. Its TLS
            // sessions are kept by the driver, which asks the handler on a
            // resumed connection too; curl's own cache would not.
            curl_easy_setopt(e, CURLOPT_SSL_SESSIONID_CACHE, 0L);
            // Runs once a connection is ready and before the request is sent, for a reused
            // connection as well, where no handshake would ask the handler.
            curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &onBeforeRequest);
            curl_easy_setopt(e, CURLOPT_PREREQDATA, &t);
        }
    }

    // curl passes one header line per call. Returning any number other than the given length would
    // abort the transfer.
    static size_t onHeader(char* buffer, size_t size, size_t count, void* data)
    {
        auto& t = *static_cast<Transfer*>(data);
        std::size_t length = size * count;
        t.task->noteActivity();
        std::string_view line(buffer, length);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {
            // Each response of a redirect chain starts afresh.
            t.responseHeaders.clear();
            return length;
        }
        auto colon = line.find(':');
        // The blank line that ends the headers has no colon and is skipped here.
        if (colon == std::string_view::npos)
            return length;
        std::string name(line.substr(0, colon));
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        auto [it, inserted] = t.responseHeaders.emplace(name, std::string(value));
        // Repeated fields become one, in order of arrival: "a" followed by "b" is stored as "a,
        // b".
        if (!inserted)
            it->second += ", " + std::string(value);
        return length;
    }

    // The final reply's Content-Length, -1 without one.
    static std::int64_t expectedBodyBytes(const Transfer& t)
    {
        auto it = t.responseHeaders.find("Content-Length");
        if (it == t.responseHeaders.end())
            return -1;
        std::int64_t value = -1;
        auto [end, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
        // The whole text must be a number. "120" gives 120, but a repeated field joined to "120,
        // 120" stops at the comma and gives -1.
        return ec == std::errc() && end == it->second.data() + it->second.size() ? value : -1;
    }

    // Counts a piece of the body and passes it to the plan's sink. Returning 0 for a piece that
    // was not empty makes curl fail with a write error, which complete() explains from the flags
    // set here.
    static size_t onWrite(char* buffer, size_t size, size_t count, void* data)
    {
        auto& t = *static_cast<Transfer*>(data);
        std::size_t length = size * count;
        t.task->noteActivity();
        t.task->m_bytesReceived += std::int64_t(length);
        t.bodyReceived += length;
        // With a limit of 100 and two pieces of 60, the second brings the count to 120 and is not
        // passed on. Exactly 100 is allowed, and a limit of 0 means none.
        if (t.plan->maximumBodyBytes > 0 && t.bodyReceived > t.plan->maximumBodyBytes) {
            t.bodyTooLarge = true;
            return 0;
        }
        switch (t.plan->sink) {
        case URLLoadPlan::Sink::Collect:
            t.data.insert(t.data.end(), buffer, buffer + length);
            break;
        case URLLoadPlan::Sink::Delegate:
            // The bytes are copied because curl reuses its buffer after the callback returns.
            t.task->deliverData(Bytes(buffer, buffer + length));
            break;
        case URLLoadPlan::Sink::File:
            if (std::fwrite(buffer, 1, length, t.downloadFile) != length) {
                t.downloadWriteFailed = true;
                // Saved at once, as later calls may change errno; complete() uses it to recognise
                // a full disk.
                t.downloadWriteErrno = errno;
                return 0;
            }
            t.task->deliverDownloadProgress(std::int64_t(length), std::int64_t(t.bodyReceived), expectedBodyBytes(t));
            break;
        }
        return length;
    }

    // Fills curl's buffer with the next part of the body; returning 0 marks its end.
    static size_t onRead(char* buffer, size_t size, size_t count, void* data)
    {
        auto& t = *static_cast<Transfer*>(data);
        std::size_t room = size * count;
        std::size_t length = 0;
        if (t.bodyFile) {
            length = std::fread(buffer, 1, room, t.bodyFile);
            // A read that got some bytes before the error still delivers them; a call that gets
            // nothing stops the upload, because 0 alone would look like a normal end.
            if (length == 0 && std::ferror(t.bodyFile))
                return CURL_READFUNC_ABORT;
        } else {
            const Bytes& body = t.plan->bodyBytes;
            // With a 10-byte body, offset 8 and room for 64, this gives 2. The inner min keeps the
            // subtraction from wrapping round if a seek went past the end.
            length = std::min(room, body.size() - std::min(t.bodyOffset, body.size()));
            std::copy_n(body.data() + t.bodyOffset, length, buffer);
            t.bodyOffset += length;
        }
        t.task->noteActivity();
        t.task->m_bytesSent += std::int64_t(length);
        return length;
    }

    // curl calls this to send the body again, for instance after a redirect or on a connection
    // that turned out closed. Only offsets from the start are supported.
    static int onSeek(void* data, curl_off_t offset, int origin)
    {
        auto& t = *static_cast<Transfer*>(data);
        if (origin != SEEK_SET || offset < 0)
            return CURL_SEEKFUNC_CANTSEEK;
        if (t.bodyFile) {
            if (::fseeko(t.bodyFile, offset, SEEK_SET) != 0)
                return CURL_SEEKFUNC_FAIL;
        } else {
            t.bodyOffset = std::size_t(offset);
        }
        // The count follows the position, so bytes sent again are not added on top.
        t.task->m_bytesSent = offset;
        return CURL_SEEKFUNC_OK;
    }

    // Prepares the TLS context of a new connection before its handshake: the trust store first,
    // then, with a handler, the expected name and the state that the ConnectionTrust callbacks
    // use.
    static CURLcode onSSLContext(CURL* easy, void* sslContext, void* data)
    {
        auto& t = *static_cast<Transfer*>(data);
        auto* ctx = static_cast<SSL_CTX*>(sslContext);
        // The system's authorities and the session's, with the flags curl
        // gave the store it set up.
        unsigned long flags = X509_VERIFY_PARAM_get_flags(X509_STORE_get0_param(SSL_CTX_get_cert_store(ctx)));
        X509_STORE* store = trustStoreFor(*t.systemAuthorities, t.plan->trustedCertificatesPEM, flags);
        if (!store)
            return CURLE_SSL_CACERT_BADFILE;
        // The context takes over a reference to the new store and releases curl's, which is why
        // the flags were read beforehand.
        SSL_CTX_set_cert_store(ctx, store);
        if (t.plan->serverTrustHandler) {
            // Set here, per connection, so redirects to other hosts are
            // checked against their own names.
            char* effective = nullptr;
            curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
            URLParts parts(effective ? effective : t.plan->url);
            auto trust = std::make_unique<ConnectionTrust>();
            trust->handler = t.plan->serverTrustHandler;
            // An acceptance in this handshake counts for this session, so connectionTrustedFor()
            // does not ask the handler again before the request. Another session has a different
            // id and is checked.
            trust->checkedFor = t.plan->connectionPool;
            trust->host = lowercase(stripBrackets(parts.get(CURLUPART_HOST)));
            // Names the expected host to OpenSSL, so X509_verify_cert checks it together with the
            // chain and the handler is not shown a certificate for another host. An address needs
            // its own call, as it is matched against a different kind of certificate entry.
            X509_VERIFY_PARAM* param = SSL_CTX_get0_param(ctx);
            if (isIPAddress(trust->host))
                X509_VERIFY_PARAM_set1_ip_asc(param, trust->host.c_str());
            else
                X509_VERIFY_PARAM_set1_host(param, trust->host.c_str(), 0);
            // Without an identity resumeKey stays empty, and the connection neither offers nor
            // keeps a TLS session.
            if (!t.plan->serverTrustIdentity.empty()) {
                trust->resumeKey = TLSSessionCache::keyFor(t.plan->serverTrustIdentity,
                    t.plan->trustedCertificatesPEM, trust->host, parts.get(CURLUPART_PORT, CURLU_DEFAULT_PORT));
                trust->sessions = t.sessions;
            }
            if (!installConnectionTrust(ctx, std::move(trust)))
                return CURLE_OUT_OF_MEMORY;
        }
        return CURLE_OK;
    }

    // The last gate before the request: whatever the handshake did, no
    // byte goes on a connection the handler did not accept.
    static int onBeforeRequest(void* data, char*, char*, int, int)
    {
        auto& t = *static_cast<Transfer*>(data);
        // The URL of this hop of a redirect chain.
        char* effective = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective);
        // A hop in plain http has no certificate to judge, so it passes.
        if (lowercase(URLParts(effective ? effective : t.plan->url).get(CURLUPART_SCHEME)) != "https")
            return CURL_PREREQFUNC_OK;
        curl_tlssessioninfo* info = nullptr;
        if (curl_easy_getinfo(t.easy, CURLINFO_TLS_SSL_PTR, &info) == CURLE_OK && info
            && info->backend == CURLSSLBACKEND_OPENSSL) {
            auto* ssl = static_cast<SSL*>(info->internals);
            // Has to be read first: connectionTrustedFor() clears the acceptance when it checks
            // for another session, and the two cases could not be told apart afterwards.
            bool wasAccepted = connectionTrustAccepted(ssl);
            if (connectionTrustedFor(ssl, t.plan->connectionPool, t.plan->serverTrustHandler))
                return CURL_PREREQFUNC_OK;
            // Accepted for another session, refused for this one.
            t.keptConnectionRefused = wasAccepted;
        }
        // Also reached when curl gives no OpenSSL connection for an https hop: what cannot be
        // checked is refused.
        t.trustGateRefused = true;
        return CURL_PREREQFUNC_ABORT;
    }
};

namespace {
// The running driver, or null before the first shared() and after destruction. The static
// functions read it so that asking about the driver or closing a pool does not create one.
std::atomic<CurlDriver*> g_startedDriver { nullptr };
}

bool CurlDriver::waitingOnPeers()
{
    CurlDriver* driver = g_startedDriver.load();
    if (!driver)
        return true;
    Impl& impl = *driver->m_impl;
    std::lock_guard guard(impl.lock);
    // Both parts are needed: with posted at 5 and passed at 4 a command is still to be worked
    // through, even if the sockets are quiet. Without a driver nothing is pending, hence true
    // above.
    return impl.passed == impl.posted && impl.waitingOnSockets;
}

bool URLLoadActivity::waitingOnPeers() { return CurlDriver::waitingOnPeers(); }

CurlDriver& CurlDriver::shared()
{
    static CurlDriver driver;
    g_startedDriver.store(&driver);
    return driver;
}

// Stops the worker and waits for it within the given time, calling whileWaiting between short
// waits. False means the thread was still running at the deadline and was not joined; commands
// still queued are not run.
bool CurlDriver::stopBeforeExit(double timeoutSeconds, const std::function<void()>& whileWaiting)
{
    CurlDriver* driver = g_startedDriver.load();
    if (!driver)
        return true;
    Impl& impl = *driver->m_impl;
    {
        std::lock_guard guard(impl.lock);
        impl.stopping = true;
    }
    curl_multi_wakeup(impl.multi);
    // A trust check may wait on the main queue: keep it drained, and never
    // wait without bound for a thread that does not come back.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        {
            std::unique_lock guard(impl.lock);
            // Waits in slices of 5 ms, and whileWaiting runs between them without the lock, which
            // the worker needs in order to announce its end.
            if (impl.ended.wait_for(guard, std::chrono::milliseconds(5), [&] { return impl.runEnded; }))
                break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        if (whileWaiting)
            whileWaiting();
    }
    std::lock_guard join(impl.joinLock);
    if (impl.worker.joinable())
        impl.worker.join();
    return true;
}

CurlDriver::CurlDriver()
    : m_impl(std::make_unique<Impl>())
{
    // The queues must outlive the worker that posts to them at exit.
    DispatchQueue::main();
    // Calling them here constructs their statics before this driver's is complete, and statics are
    // destroyed in reverse order.
    DispatchQueue::global();
    // With CURLOPT_NOSIGNAL the program must not die of a write to a socket
    // the peer closed.
    struct sigaction current {};
    // Changed only where the default action is in force, so a handler the program has installed
    // stays.
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        signal(SIGPIPE, SIG_IGN);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_impl->multi = curl_multi_init();
    // Idle connections kept for reuse; curl's default shrinks with the
    // number of running transfers, which closes them after every burst.
    curl_multi_setopt(m_impl->multi, CURLMOPT_MAXCONNECTS, 64L);
    // Started last, since run() uses the multi handle from its first pass.
    m_impl->worker = std::thread([impl = m_impl.get()] { impl->run(); });
}

CurlDriver::~CurlDriver()
{
    {
        std::lock_guard guard(m_impl->lock);
        m_impl->stopping = true;
    }
    curl_multi_wakeup(m_impl->multi);
    {
        std::lock_guard join(m_impl->joinLock);
        if (m_impl->worker.joinable())
            m_impl->worker.join();
    }
    // From here the static functions act as if there were no driver.
    g_startedDriver.store(nullptr);
    // The worker has been joined, so this thread may use its maps. Handles leave the multi and are
    // freed first, then the shares they used, and the multi handle goes last.
    for (auto& [task, transfer] : m_impl->transfers)
        curl_multi_remove_handle(m_impl->multi, transfer->easy);
    m_impl->transfers.clear();
    for (auto& [id, pool] : m_impl->pools)
        curl_share_cleanup(pool.share);
    m_impl->pools.clear();
    curl_multi_cleanup(m_impl->multi);
}

void CurlDriver::start(std::shared_ptr<NSURLSessionTask> task)
{
    // The raw pointer holds because the worker that runs the command is joined before m_impl is
    // destroyed. Commands run in the order posted, so a stop() posted after this start() finds the
    // transfer in place.
    m_impl->post([impl = m_impl.get(), task = std::move(task)] { impl->start(task); });
}

void CurlDriver::closeConnectionPool(std::uint64_t id)
{
    // No driver yet means no connection to close.
    if (CurlDriver* driver = g_startedDriver.load(); driver && id)
        driver->m_impl->post([impl = driver->m_impl.get(), id] { impl->closePool(id); });
}

void CurlDriver::stop(std::shared_ptr<NSURLSessionTask> task, NSError error)
{
    m_impl->post([impl = m_impl.get(), task = std::move(task), error = std::move(error)] { impl->stop(task, error); });
}
