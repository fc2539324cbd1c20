/*
 * Guards a firmware download in steps: the address is checked first, then one data task runs, and
 * its result must pass the error, status and digest checks in that order. Both outcomes are posted
 * to the main queue, so neither block runs before fetch has returned.
 */
#include "features/ota/download/JVOTAFirmwareDownload.h"

#include <memory>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLSession.h"
#include "sdk/base/api/JVApiEnvironment.h"

namespace {

NSError downloadFailed(const std::string& why)
{
    return jvsdk_errorWithErrorCode(JVOTAFirmwareDownload::kDownloadFailed, why);
}

} // namespace

bool JVOTAFirmwareDownload::digestMatches(const Bytes& file, const std::string& md5)
{
    // The length test comes first, so an empty or cut-off digest fails without the file being
    // hashed.
    return md5.size() == 32 && jvsdk_md5String(file) == md5;
}

void JVOTAFirmwareDownload::fetch(const std::string& url, const std::string& md5,
    std::function<void(const Bytes&)> success, std::function<void(const NSError&)> failure)
{
    // A rejected address takes this asynchronous path too, so callers need not expect their
    // failure block inside the call.
    auto fail = [failure](const NSError& error) {
        DispatchQueue::main()->async([failure, error] {
            if (failure)
                failure(error);
        });
    };
    if (!url.starts_with("https://"))
        return fail(downloadFailed("the firmware address is not an https address"));
    auto config = JVApiEnvironment::current()->sessionConfiguration();
    auto session = NSURLSession::sessionWithConfiguration_delegate_delegateQueue(config, {}, DispatchQueue::main());
    auto request = NSMutableURLRequest::requestWithURL(url);
    request->setTimeoutInterval(60);
    // The session lives until its one task ended.
    auto keep = std::make_shared<std::shared_ptr<NSURLSession>>(session);
    auto task = session->dataTaskWithRequest_completionHandler(request,
        [keep, md5, success, fail](const Bytes& data, const std::shared_ptr<NSURLResponse>& response,
            const std::optional<NSError>& error) {
            // The handler holds the session through keep, so letting go here, ahead of the checks,
            // frees it on every way out.
            keep->reset();
            if (error)
                return fail(*error);
            auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
            // A response that is not HTTP is reported as status 0. A partial answer such as 206
            // fails here as well.
            if (!http || http->statusCode() != 200)
                return fail(downloadFailed("the firmware address answered HTTP "
                    + std::to_string(http ? http->statusCode() : 0)));
            if (!digestMatches(data, md5))
                return fail(downloadFailed("the firmware file is not the one the list names"));
            DispatchQueue::main()->async([success, data] {
                if (success)
                    success(data);
            });
        });
    task->resume();
}
