/*
 * Keeps splash media as plain files whose paths are derived from the URL alone, so there is no
 * index to keep in step with the disk. Lookup, removal and storing all go through
 * cachePathForKey(), so a URL has to be spelled the same way each time to reach the same file.
 * Prefetching skips what is already on disk and writes each good download through the shared
 * instance.
 */
#include "app/splash/JVSplashMediaCache.h"

#include "foundation/crypto/NSStringJVCrypto.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLResponse.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/SandboxPaths.h"
#include "sdk/base/entry/JarvoSmartSDK.h"

namespace {

// The URL's path extension, lower-cased, letters and digits only.
std::string extensionOf(const std::string& url)
{
    // The query and fragment go first, so that their dots and slashes do not count:
    // "a/b.PNG?v=1.2" gives "png".
    std::string path = url.substr(0, url.find_first_of("?#"));
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    // A last dot before the last slash belongs to the host or a folder: "h.x/ad" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext;
    for (char c : path.substr(dot + 1)) {
        // One odd character or a ninth one drops the whole extension instead of shortening it, so
        // the file name gets no suffix.
        if (!std::isalnum(static_cast<unsigned char>(c)) || ext.size() >= 8)
            return {};
        ext.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    }
    return ext;
}

std::string folder() { return cachesDirectory() + "/jv_splash_media"; }

} // namespace

std::shared_ptr<JVSplashMediaCache> JVSplashMediaCache::shared()
{
    // Allocated once and not freed, so a download that completes while the process exits still
    // finds the instance.
    static const auto& cache = *new auto(std::make_shared<JVSplashMediaCache>());
    return cache;
}

std::string JVSplashMediaCache::cachePathForKey(const std::string& url) const
{
    std::string ext = extensionOf(url);
    // The hash covers the query too, so two URLs that differ only there get separate files. The
    // extension is kept because the splash screen chooses its way of showing the media by it.
    return folder() + "/" + jv_md5String(url) + (ext.empty() ? "" : "." + ext);
}

bool JVSplashMediaCache::diskImageDataExistsWithKey(const std::string& url) const
{
    return NSFileManager::defaultManager()->fileExistsAtPath(cachePathForKey(url));
}

void JVSplashMediaCache::removeImageForKey(const std::string& url) const
{
    (void)NSFileManager::defaultManager()->removeItemAtPath(cachePathForKey(url));
}

bool JVSplashMediaCache::storeData(const std::string& url, const std::string& bytes) const
{
    auto fm = NSFileManager::defaultManager();
    (void)fm->createDirectoryAtPath(folder(), true);
    return fm->createFileAtPath(cachePathForKey(url), bytesFromString(bytes));
}

void JVSplashMediaCache::prefetchURLs(const std::vector<std::string>& urls) const
{
    auto session = NSURLSession::sessionWithConfiguration(JarvoSmartSDK::sharedInstance()->sessionConfiguration());
    for (const auto& url : urls) {
        if (diskImageDataExistsWithKey(url))
            continue;
        auto request = NSMutableURLRequest::requestWithURL(url);
        if (!request)
            continue;
        session->dataTaskWithRequest_completionHandler(request,
            [url](const Bytes& data, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
                auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                // Anything but a 200 with a body leaves no file, so a later prefetch tries that
                // URL again.
                if (error || !http || http->statusCode() != 200 || data.empty())
                    return;
                JVSplashMediaCache::shared()->storeData(url, stringFromBytes(data));
            })->resume();
    }
}
