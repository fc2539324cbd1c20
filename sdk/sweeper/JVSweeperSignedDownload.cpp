/*
 * Fetches one stored file through a signed address, renewing the credentials at most once per run.
 * A run checks the expiry, renews first if needed, then signs and downloads; a 403 leads through
 * renewal to a second attempt if no renewal was made yet. Success and failure both end in one
 * finishing step that answers the caller.
 */
#include "sdk/sweeper/JVSweeperSignedDownload.h"

#include "foundation/sdk/NSDateJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/sweeper/JarvoCloudSignatureTools.h"

namespace {

// Kept alive by the callbacks that capture it, so it lasts until the pending renewal or download
// lets go of them.
struct SignedDownloadRun : std::enable_shared_from_this<SignedDownloadRun> {
    std::shared_ptr<JVSweeperDeviceService> service;
    JVSweeperSignedDownload::ConfigSource config;
    JVSweeperSignedDownload::Renewal renew;
    std::string bucket;
    std::string path;
    JVSweeperSignedDownload::Completion complete;
    bool renewed { false };

    void finish(const Bytes& data, std::optional<NSError> error)
    {
        // Taking the completion out first turns a second finish into a no-op. The explicit reset
        // is needed because a moved-from std::function has an unspecified value.
        auto done = std::move(complete);
        complete = nullptr;
        if (!done)
            return;
        if (DispatchQueue::isMainThread())
            done(data, error);
        else
            DispatchQueue::main()->async([done, data, error] { done(data, error); });
    }

    void renewThen(std::function<void()> next)
    {
        // Set before the renewal is asked for, so a repeated 403 is reported instead of looping.
        renewed = true;
        auto self = shared_from_this();
        renew([self, next](std::optional<NSError> error) {
            if (error)
                return self->finish({}, error);
            next();
        });
    }

    void fetch()
    {
        // The source is asked again on each attempt, which is how renewed credentials reach the
        // signature.
        auto url = JVSweeperSignedDownload::address(config(), bucket, path);
        if (!url)
            return finish({}, jvsdk_errorWithErrorCode(JVSDKErrorCommon, "URL not be a nil"));
        auto self = shared_from_this();
        service->downloadRequestWithURL(*url, [self](const Bytes& data, std::optional<NSError> error) {
            if (error && error->code() == 403 && !self->renewed && self->renew)
                return self->renewThen([self] { self->fetch(); });
            self->finish(data, error);
        });
    }
};

} // namespace

bool JVSweeperSignedDownload::hasRunOut(const std::optional<JarvoSmartSweeperConfigModel>& config)
{
    // Missing credentials do not count as run out: the run goes straight to the fetch and ends
    // there in the address error.
    if (!config)
        return false;
    double end = config->expiresAt();
    // With an end of 1000 this turns true at 970. An end of 0 or less is taken as no known end.
    return end > 0 && end - kExpiryMargin <= jvsdk_serverTimeIntervalSince1970();
}

std::optional<std::string> JVSweeperSignedDownload::address(const std::optional<JarvoSmartSweeperConfigModel>& config,
    const std::string& bucket, const std::string& path)
{
    if (!config || path.empty())
        return std::nullopt;
    // Signing works on a copy, so the bucket override stays local to this address.
    JarvoSmartSweeperConfigModel signing = *config;
    if (!bucket.empty())
        signing.bucket = bucket;
    auto url = JarvoCloudSignatureTools::generateSignedUrlWithPath(path, signing, jvsdk_serverTimeIntervalSince1970());
    if (!url || url->empty())
        return std::nullopt;
    return url->starts_with("http") ? *url : "https://" + *url;
}

void JVSweeperSignedDownload::start(std::shared_ptr<JVSweeperDeviceService> service, ConfigSource config,
    Renewal renew, std::string bucket, std::string path, Completion complete)
{
    auto run = std::make_shared<SignedDownloadRun>();
    run->service = std::move(service);
    run->config = std::move(config);
    run->renew = std::move(renew);
    run->bucket = std::move(bucket);
    run->path = std::move(path);
    run->complete = std::move(complete);
    if (run->renew && hasRunOut(run->config()))
        run->renewThen([run] { run->fetch(); });
    else
        run->fetch();
}
