/*
 * Carries out one HTTPS GET for a script and reports its outcome as a Value, either an error
 * dictionary or the status, content type and base64 body. scriptFetchStart() asks the policy for
 * session settings, then starts a FetchRun, which loads a URL, judges the answer and loads again
 * for each redirect it accepts. The run lives through the completion handler of its current task,
 * while the time limit holds it weakly. Whichever of answer and time limit comes first is
 * delivered; a shared flag drops the other.
 */
#include "platform/script/ScriptFetch.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLSession.h"

namespace {

Value fetchError(int code, const std::string& message)
{
    return Value::dict({ { "error", Value::dict({ { "code", code }, { "message", message },
                                        { "domain", ScriptFetchPolicy::kErrorDomain } }) } });
}

} // namespace

void ScriptFetchPolicy::allow(const std::string& host, NSURLSessionConfiguration configuration)
{
    std::lock_guard guard(m_lock);
    // Hosts are matched byte for byte, so the name must be written as it will stand in the URLs.
    m_hosts.insert(host);
    m_configuration = std::move(configuration);
}

void ScriptFetchPolicy::clear()
{
    // A fetch under way has its own copy of the settings and goes on.
    std::lock_guard guard(m_lock);
    m_hosts.clear();
}

std::string ScriptFetchPolicy::httpsHost(const std::string& url)
{
    if (!url.starts_with("https://"))
        return {};
    std::string rest = url.substr(8);
    std::size_t end = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, end);
    if (authority.empty() || authority.find('@') != std::string::npos || authority.find('\\') != std::string::npos)
        return {};
    std::size_t colon = authority.rfind(':');
    std::string host = colon == std::string::npos ? authority : authority.substr(0, colon);
    if (colon != std::string::npos) {
        std::string port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
            return {};
    }
    return host;
}

std::optional<NSURLSessionConfiguration> ScriptFetchPolicy::configurationFor(const std::string& url) const
{
    std::string host = httpsHost(url);
    std::lock_guard guard(m_lock);
    // Empty is httpsHost()'s refusal and must not match, whatever the set holds.
    if (host.empty() || !m_hosts.contains(host))
        return std::nullopt;
    return m_configuration;
}

namespace {

constexpr int kMaxRedirects = 5;

// Where a Location header leads from `base` (an https URL).
std::string resolveLocation(const std::string& base, const std::string& location)
{
    if (location.find("://") != std::string::npos)
        return location;
    std::size_t authorityEnd = base.find_first_of("/?#", 8);
    std::string origin = base.substr(0, authorityEnd);
    // Tested before the single slash, with which it also begins: "//b.test/x" names a new host and
    // keeps the scheme.
    if (location.starts_with("//"))
        return "https:" + location;
    if (location.starts_with("/"))
        return origin + location;
    std::string path = authorityEnd == std::string::npos ? "/" : base.substr(authorityEnd);
    path = path.substr(0, path.find_first_of("?#"));
    return origin + path.substr(0, path.rfind('/') + 1) + location;
}

bool isRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

struct FetchRun : std::enable_shared_from_this<FetchRun> {
    NSURLSessionConfiguration configuration;
    std::string host;
    std::function<void(const Value&)> finish;
    std::mutex lock;
    std::shared_ptr<NSURLSessionDataTask> task;
    int redirects { 0 };

    void load(const std::string& url)
    {
        auto request = NSMutableURLRequest::requestWithURL(url);
        request->setHTTPMethod("GET");
        // The redirects are judged here, each against the allowed host; the
        // body is counted while it arrives.
        request->setFollowsRedirects(false);
        request->setMaximumBodyBytes(ScriptFetchPolicy::kMaxBytes);
        auto session = NSURLSession::sessionWithConfiguration(configuration);
        auto self = shared_from_this();
        auto next = session->dataTaskWithRequest_completionHandler(request,
            [self, url](const Bytes& body, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
                self->answered(url, body, response, error);
            });
        {
            std::lock_guard guard(lock);
            // Stored before resume(), so that answered() finds it to drop and cancel() finds it to
            // stop.
            task = next;
        }
        next->resume();
    }

    void answered(const std::string& url, const Bytes& body, const std::shared_ptr<NSURLResponse>& response,
        const std::optional<NSError>& error)
    {
        {
            // The task held this run through its handler: no cycle once it answered.
            std::lock_guard guard(lock);
            task.reset();
        }
        // The size error is tested first, since the general branch below would report it as code
        // 2.
        if (error && error->domain() == NSURLErrorDomain && error->code() == NSURLErrorDataLengthExceedsMaximum)
            return finish(fetchError(3, "the answer is too large"));
        if (error)
            return finish(fetchError(2, error->message()));
        auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
        int status = http ? http->statusCode() : 0;
        // A redirect status without a Location is not followed but delivered like any other
        // answer. So is a 404: a status is no error here.
        if (auto location = http ? http->valueForHTTPHeaderField("Location") : std::nullopt; isRedirect(status) && location) {
            std::string target = resolveLocation(url, *location);
            // A target that is not HTTPS gives an empty host, and `host` is never empty, so a step
            // down to plain HTTP ends here too.
            if (ScriptFetchPolicy::httpsHost(target) != host)
                return finish(fetchError(1, "fetch does not follow a redirect off the panel device's store"));
            // The fifth redirect is still loaded; the sixth raises the count to 6 and fails.
            if (++redirects > kMaxRedirects)
                return finish(fetchError(2, "too many redirects"));
            return load(target);
        }
        finish(Value::dict({ { "status", status },
            { "contentType", http ? http->valueForHTTPHeaderField("Content-Type").value_or("") : std::string() },
            { "base64", base64Encode(body) } }));
    }

    void cancel()
    {
        std::shared_ptr<NSURLSessionDataTask> current;
        {
            std::lock_guard guard(lock);
            // Copied so that the task's cancel() runs without the lock: answered() takes it, and
            // would block if the handler were called from within that cancel().
            current = task;
        }
        if (current)
            current->cancel();
    }
};

} // namespace

void scriptFetchStart(const ScriptFetchPolicy& policy, const std::string& url,
    std::function<void(const Value& outcome)> done)
{
    auto once = std::make_shared<std::atomic<bool>>(false);
    auto finish = [once, done](const Value& outcome) {
        // exchange() lets one caller through even when the answer and the time limit arrive on
        // different threads at once.
        if (!once->exchange(true))
            done(outcome);
    };
    auto configuration = policy.configurationFor(url);
    // A refusal calls `done` on the caller's thread, before this function returns.
    if (!configuration)
        return finish(fetchError(1, "fetch reaches only the panel device's store over HTTPS"));
    auto run = std::make_shared<FetchRun>();
    run->configuration = *configuration;
    run->host = ScriptFetchPolicy::httpsHost(url);
    run->finish = finish;
    // The limit runs on the platform clock, like every time-out, and covers
    // every redirect of the fetch.
    std::weak_ptr<FetchRun> weakRun = run;
    // The timer keeps `finish`, and with it `done`, until it fires, even when the fetch ended long
    // before.
    DispatchQueue::global()->after(ScriptFetchPolicy::kTimeLimit, [finish, weakRun] {
        // Settles before cancelling, so that the script gets code 4 and not an error the cancelled
        // task may report.
        finish(fetchError(4, "the fetch timed out"));
        if (auto r = weakRun.lock())
            r->cancel();
    });
    run->load(url);
}
