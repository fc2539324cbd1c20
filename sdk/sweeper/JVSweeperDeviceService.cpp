#include "sdk/sweeper/JVSweeperDeviceService.h"

#include <memory>

#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLResponse.h"
#include "platform/foundation/NSURLSession.h"
#include "sdk/base/api/JVApiEnvironment.h"
#include "sdk/sweeper/JarvoSmartSweeperXMLReader.h"

namespace {

Value orNull(const std::string& text) { return text.empty() ? Value::null() : Value(text); }

void onMain(std::function<void()> task)
{
    if (DispatchQueue::isMainThread())
        task();
    else
        DispatchQueue::main()->async(std::move(task));
}

} // namespace

void JVSweeperDeviceService::getStorageConfigWithDevId(const std::string& devId, ConfigCompletion complete)
{
    auto done = std::make_shared<ConfigCompletion>(std::move(complete));
    requestWithApiName(kStorageConfigApi, Value::dict({ { "type", "Common" }, { "devId", orNull(devId) } }), "1.0",
        [done](const Value& result) {
            if (*done)
                (*done)(JarvoSmartSweeperConfigModel::fromValue(result), std::nullopt);
        },
        [done](const NSError& error) {
            if (*done)
                (*done)(std::nullopt, error);
        });
}

void JVSweeperDeviceService::getCommonFileListWithDevId(const std::string& devId, std::int64_t homeId,
    std::uint64_t limit, std::uint64_t offset, std::int64_t startTime, std::int64_t endTime,
    const std::string& fileType, const std::string& version, ListCompletion complete)
{
    Value params = Value::dict({ { "devId", orNull(devId) }, { "fileType", orNull(fileType) },
        { "limit", static_cast<std::int64_t>(limit) }, { "offset", static_cast<std::int64_t>(offset) } });
    if (startTime > 0)
        params.set("startTime", startTime);
    if (endTime > 0)
        params.set("endTime", endTime);
    Value query = Value::dict({});
    if (homeId > 0)
        query.set("gid", homeId);
    auto done = std::make_shared<ListCompletion>(std::move(complete));
    requestWithApiName(kFileListApi, params, query, version,
        [done](const Value& result) {
            if (!*done)
                return;
            if (!result.isDictionary())
                return (*done)({}, 0, std::nullopt);
            auto total = result["totalCount"].intValue();
            (*done)(JarvoSmartSweeperHistoryModel::listFromValue(result["datas"]),
                static_cast<std::uint64_t>(total < 0 ? 0 : total), std::nullopt);
        },
        [done](const NSError& error) {
            if (*done)
                (*done)({}, 0, error);
        });
}

void JVSweeperDeviceService::removeHistoryDataWithDevId(const std::string& devId,
    const std::vector<std::string>& fileIds, const std::string& version, ErrorCompletion complete)
{
    auto done = std::make_shared<ErrorCompletion>(std::move(complete));
    if (fileIds.empty()) {
        onMain([done] {
            if (*done)
                (*done)(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "fileIds is empty."));
        });
        return;
    }
    Value ids = Value::array({});
    for (const auto& id : fileIds)
        ids.append(id);
    requestWithApiName(kFileDeleteApi, Value::dict({ { "fileIds", ids.toJSON() }, { "devId", orNull(devId) } }),
        version,
        [done](const Value&) {
            if (*done)
                (*done)(std::nullopt);
        },
        [done](const NSError& error) {
            if (*done)
                (*done)(error);
        });
}

void JVSweeperDeviceService::removeAllHistoryDataWithDevId(const std::string& devId, std::int64_t homeId,
    const std::string& fileType, const std::string& version, ErrorCompletion complete)
{
    auto done = std::make_shared<ErrorCompletion>(std::move(complete));
    if (fileType.empty()) {
        onMain([done] {
            if (*done)
                (*done)(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "fileType is nil."));
        });
        return;
    }
    Value query = Value::dict({});
    if (homeId > 0)
        query.set("gid", homeId);
    requestWithApiName(kFileDeleteAllApi, Value::dict({ { "devId", orNull(devId) }, { "fileType", fileType } }),
        query, version,
        [done](const Value&) {
            if (*done)
                (*done)(std::nullopt);
        },
        [done](const NSError& error) {
            if (*done)
                (*done)(error);
        });
}

NSError JVSweeperDeviceService::storeRefusal(int status, const std::string& contentType, const Bytes& body)
{
    std::string message = "the store refused the download (HTTP " + std::to_string(status) + ")";
    std::string code;
    if (contentType.starts_with("application/xml")) {
        if (auto tree = JarvoSmartSweeperXMLReader::dictionaryForXMLData(body)) {
            const Value& error = (*tree)["Error"];
            code = error["Code"]["text"].stringValue();
            std::string text = error["Message"]["text"].stringValue();
            if (!code.empty())
                message = code + (text.empty() ? "" : ": " + text);
        } else {
            // The status still decides (a 403 fetches credentials again);
            // the parser's word says why no store code came with it.
            message += "; its answer is unreadable: " + tree.error().message();
        }
    }
    return NSError(JVSDKErrorDomain, status, message, code);
}

void JVSweeperDeviceService::downloadRequestWithURL(const std::string& url, DataCompletion complete)
{
    auto done = std::make_shared<DataCompletion>(std::move(complete));
    auto finish = [done](Bytes data, std::optional<NSError> error) {
        onMain([done, data = std::move(data), error = std::move(error)] {
            if (*done)
                (*done)(data, error);
        });
    };
    if (url.empty()) {
        finish({}, jvsdk_errorWithErrorCode(JVSDKErrorCommon, "URL not be a nil"));
        return;
    }
    auto request = std::make_shared<NSMutableURLRequest>(url);
    request->setHTTPMethod("GET");
    // Counted while it arrives: a bigger file is never held whole.
    request->setMaximumBodyBytes(kMaxDownloadBytes);
    auto session = NSURLSession::sessionWithConfiguration(JVApiEnvironment::current()->sessionConfiguration());
    auto task = session->dataTaskWithRequest_completionHandler(request,
        [finish](const Bytes& body, const std::shared_ptr<NSURLResponse>& response,
            const std::optional<NSError>& error) {
            if (error && error->domain() == NSURLErrorDomain && error->code() == NSURLErrorDataLengthExceedsMaximum)
                return finish({}, jvsdk_errorWithErrorCode(JVSDKErrorCommon, "the stored file is too large"));
            if (error)
                return finish({}, *error);
            auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
            int status = http ? http->statusCode() : 0;
            if (status != 200) {
                std::string type = http ? http->valueForHTTPHeaderField("Content-Type").value_or("") : std::string();
                return finish({}, storeRefusal(status, type, body));
            }
            finish(body, std::nullopt);
        });
    task->resume();
}

void JVSweeperDeviceService::getFileDownloadInfoWithDevId(const std::string& devId, PackListCompletion complete)
{
    auto done = std::make_shared<PackListCompletion>(std::move(complete));
    requestWithApiName(kVoiceListApi, Value::dict({ { "deviceId", orNull(devId) } }), "1.0",
        [done](const Value& result) {
            if (*done)
                (*done)(JarvoSmartFileDownloadModel::listFromValue(result), std::nullopt);
        },
        [done](const NSError& error) {
            if (*done)
                (*done)({}, error);
        });
}

void JVSweeperDeviceService::downloadFileWithDevId(const std::string& devId, const std::string& fileId,
    ValueCompletion complete)
{
    auto done = std::make_shared<ValueCompletion>(std::move(complete));
    requestWithApiName(kVoiceDownloadApi, Value::dict({ { "id", fileId }, { "deviceId", orNull(devId) } }), "1.0",
        [done](const Value& result) {
            if (*done)
                (*done)(result, std::nullopt);
        },
        [done](const NSError& error) {
            if (*done)
                (*done)(Value(), error);
        });
}

void JVSweeperDeviceService::getFileDownloadRateWithDevId(const std::string& devId, RateCompletion complete)
{
    auto done = std::make_shared<RateCompletion>(std::move(complete));
    requestWithApiName(kVoiceRateApi, Value::dict({ { "deviceId", orNull(devId) } }), "1.0",
        [done](const Value& result) {
            if (!*done)
                return;
            if (!result.isDictionary())
                return (*done)(std::nullopt, jvsdk_errorWithErrorCode(JVSDKErrorCommon, "no download state"));
            (*done)(JarvoSmartFileDownloadRateModel::fromValue(result), std::nullopt);
        },
        [done](const NSError& error) {
            if (*done)
                (*done)(std::nullopt, error);
        });
}
