#include "platform/script/ScriptFetch.h"

#include <atomic>
#include <memory>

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
    m_hosts.insert(host);
    m_configuration = std::move(configuration);
}

void ScriptFetchPolicy::clear()
{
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
    if (host.empty() || !m_hosts.contains(host))
        return std::nullopt;
    return m_configuration;
}

void scriptFetchStart(const ScriptFetchPolicy& policy, const std::string& url,
    std::function<void(const Value& outcome)> done)
{
    auto once = std::make_shared<std::atomic<bool>>(false);
    auto finish = [once, done](const Value& outcome) {
        if (!once->exchange(true))
            done(outcome);
    };
    auto configuration = policy.configurationFor(url);
    if (!configuration)
        return finish(fetchError(1, "fetch reaches only the panel device's store over HTTPS"));
    auto request = NSMutableURLRequest::requestWithURL(url);
    request->setHTTPMethod("GET");
    auto session = NSURLSession::sessionWithConfiguration(*configuration);
    auto task = session->dataTaskWithRequest_completionHandler(request,
        [finish](const Bytes& body, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
            if (error)
                return finish(fetchError(2, error->message()));
            if (body.size() > ScriptFetchPolicy::kMaxBytes)
                return finish(fetchError(3, "the answer is too large"));
            auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
            int status = http ? http->statusCode() : 0;
            finish(Value::dict({ { "status", status },
                { "contentType", http ? http->valueForHTTPHeaderField("Content-Type").value_or("") : std::string() },
                { "base64", base64Encode(body) } }));
        });
    // The limit runs on the platform clock, like every time-out.
    std::weak_ptr<NSURLSessionDataTask> weakTask = task;
    DispatchQueue::global()->after(ScriptFetchPolicy::kTimeLimit, [finish, weakTask] {
        finish(fetchError(4, "the fetch timed out"));
        if (auto t = weakTask.lock())
            t->cancel();
    });
    task->resume();
}
