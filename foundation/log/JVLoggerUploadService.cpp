#include "foundation/log/JVLoggerUploadService.h"

#include <algorithm>

#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/helpers/JVDispatch.h"
#include "foundation/helpers/JVTextScan.h"
#include "foundation/log/JVLogger.h"
#include "foundation/log/JVLoggerImpl.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLResponse.h"
#include "platform/foundation/NSURLSession.h"

namespace {

NSError uploadError(long code, std::string message)
{
    return NSError(kJVLogUploadErrorDomain, code, std::move(message));
}

bool isHeaderSafe(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

} // namespace

std::shared_ptr<JVLoggerUploadService> JVLoggerUploadService::create()
{
    return std::make_shared<JVLoggerUploadService>(JVLogLibraryHost::installed());
}

JVLoggerUploadService::JVLoggerUploadService(std::shared_ptr<JVLogLibraryHost> host)
    : m_host(std::move(host))
{
}

JVLoggerUploadService::~JVLoggerUploadService()
{
    JVLogger_impl(0, "JVLogLibrary", __FILE__, __func__, __LINE__, "JVLoggerUploadService dealloc");
}

Value JVLoggerUploadService::signParameters(const JVLogFileInfo& info)
{
    std::string name = info.fileName;
    std::replace(name.begin(), name.end(), ' ', '_');
    return Value::dict({
        { "uploadFileName", name },
        { "type", "text/plain" },
        { "method", "PUT" },
        { "biz", "pointlog" },
    });
}

void JVLoggerUploadService::uploadLogWithSuccess(Success success, Failure failure)
{
    auto fileLogger = JVLoggerImpl::getJarvoFileLog();
    auto infos = fileLogger ? fileLogger->logFileManager()->sortedLogFileInfos() : std::vector<JVLogFileInfo>();

    struct Run {
        std::vector<std::string> paths;
        std::optional<NSError> error;
        std::size_t pending { 0 };
        Success success;
        Failure failure;
        void report() const
        {
            if (error) {
                if (failure)
                    failure(*error);
            } else if (success) {
                success(paths);
            }
        }
    };
    auto run = std::make_shared<Run>();
    run->pending = infos.size();
    run->success = std::move(success);
    run->failure = std::move(failure);
    if (infos.empty()) {
        jvsdk_dispatch_async_on_main_thread([run] { run->report(); });
        return;
    }
    auto answered = [run] {
        if (--run->pending == 0)
            DispatchQueue::main()->async([run] { run->report(); });
    };
    auto self = shared_from_this();
    for (const auto& info : infos) {
        run->paths.push_back(info.filePath);
        _uploadLog(info,
            [self, info, answered](const std::string& url) {
                self->_eventWithFileInfo(info, url);
                self->_deleteLogFile(info);
                JVLogger_impl(0, "JVLogLibrary", __FILE__, __func__, __LINE__, "upload log to oss success");
                answered();
            },
            [run, answered](const NSError& error) {
                run->error = error;
                answered();
            });
    }
}

void JVLoggerUploadService::_uploadLog(const JVLogFileInfo& info, std::function<void(const std::string&)> success,
    std::function<void(const NSError&)> failure)
{
    if (!m_host) {
        failure(uploadError(kJVLogUploadNoHostError, "no cloud request facade installed"));
        return;
    }
    auto self = shared_from_this();
    m_host->requestWithApiName(kJVLogUploadSignApi, signParameters(info), "1.0",
        [self, info, success, failure](const Value& result) { self->put(info, result, success, failure); },
        [failure](const NSError& error) { failure(error); });
}

void JVLoggerUploadService::put(const JVLogFileInfo& info, const Value& sign,
    std::function<void(const std::string&)> success, std::function<void(const NSError&)> failure)
{
    const std::string* endUri = sign["endUri"].asString();
    const std::string* cloudKey = sign["cloudkey"].asString();
    if (!endUri || !cloudKey) {
        failure(uploadError(kJVLogUploadBadSignReplyError, "sign reply without endUri or cloudkey"));
        return;
    }
    std::string url = *endUri + *cloudKey;
    // The files leave the phone only over TLS, wherever the reply points.
    if (!jvtext::asciiLowercase(url).starts_with("https://")) {
        failure(uploadError(kJVLogUploadBadSignReplyError, "sign reply with an upload URL that is not https"));
        return;
    }
    HTTPHeaderFields headers;
    for (const auto& [field, value] : sign["headers"].dictionaryValue()) {
        std::string text = value.isString() ? *value.asString() : value.stringValue();
        if (field.empty() || !isHeaderSafe(field) || !isHeaderSafe(text) || field.find(':') != std::string::npos) {
            failure(uploadError(kJVLogUploadBadSignReplyError, "sign reply with a malformed header \"" + field + "\""));
            return;
        }
        headers[field] = text;
    }
    auto body = NSFileManager::defaultManager()->contentsAtPath(info.filePath);
    if (!body) {
        failure(uploadError(kJVLogUploadUnreadableFileError, "cannot read log file " + info.fileName));
        return;
    }
    auto request = NSMutableURLRequest::requestWithURL(url);
    request->setHTTPMethod("PUT");
    request->setAllHTTPHeaderFields(std::move(headers));
    auto session = m_host->uploadSession();
    session
        ->uploadTaskWithRequest_fromData_completionHandler(request, std::move(*body),
            [url, success, failure](const Bytes&, const std::shared_ptr<NSURLResponse>& response,
                const std::optional<NSError>& error) {
                auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                int status = http ? http->statusCode() : 0;
                jvsdk_dispatch_async_on_main_thread([url, success, failure, error, status] {
                    if (error)
                        failure(*error);
                    else if (status != 200)
                        failure(uploadError(status, "log upload answered HTTP status " + std::to_string(status)));
                    else
                        success(url);
                });
            })
        ->resume();
}

void JVLoggerUploadService::_eventWithFileInfo(const JVLogFileInfo& info, const std::string& url)
{
    if (!m_host)
        return;
    auto uid = m_host->userId();
    Value attributes = Value::dict({
        { "appId", m_host->appKey() },
        { "appVersion", JV_AppVersion() },
        { "date", jv_stringWithFormat(NSDate::dateWithTimeIntervalSince1970(info.creationDate), "yyyyMMdd") },
        { "platform", "iOS" },
        { "logVersion", "1.1" },
        { "uid", uid ? *uid : std::string("UNKNOW") },
        { "account", _getUserAccount() },
        { "storageInfo", Value::dict({ { "url", url } }) },
    });
    m_host->sendEvent(kJVLogUploadEventId, attributes);
}

std::string JVLoggerUploadService::_getUserAccount() const
{
    if (!m_host || !m_host->userId())
        return "UNKNOW";
    auto name = m_host->userName();
    return name && !name->empty() ? *name : std::string("SOCIAL");
}

void JVLoggerUploadService::_deleteLogFile(const JVLogFileInfo& info)
{
    auto removed = NSFileManager::defaultManager()->removeItemAtPath(info.filePath);
    if (removed)
        JVLogger_impl(1, "JVLogLibrary", __FILE__, __func__, __LINE__, "after oss upload log deleting file: %s",
            info.fileName.c_str());
    else
        JVLogger_impl(1, "JVLogLibrary", __FILE__, __func__, __LINE__, "after oss upload log error deleting file %s",
            removed.error().description().c_str());
}
