/*
 * Measures and clears what the settings screen counts as cache: the image disk cache, the archives
 * directly inside the caches folder, and the panel folder. refresh and clean do the disk work on a
 * global queue and report back on the main queue, while m_lock guards the cached text and the two
 * test folders they share. The lock is held only for short reads and writes, never during a disk
 * walk or a callback. Failures while measuring lower the total; failures while deleting are
 * returned as an error.
 */
#include "features/settings/JVSettingCache.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "features/panel/JVPanelProtocol.h"
#include "foundation/helpers/JVFileUtils.h"
#include "foundation/log/JVLogger.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "modulekit/JVModule.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/webimage/JVWebImageDiskCache.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "platform/uikit/webimage/JVWebImageMemoryCache.h"

namespace fs = std::filesystem;

namespace {

// Tests only the end of the path and no dot before "tar", so "logs.tar.gz" and "logstar.gz" both
// match, as does a folder with such a name.
bool isArchiveName(const fs::path& path) { return path.string().ends_with("tar.gz"); }

// An entry's own size: a link counts as nothing, a folder by its files (no
// links followed inside either).
std::uint64_t entrySize(const fs::path& path)
{
    std::error_code ec;
    auto status = fs::symlink_status(path, ec);
    if (ec || fs::is_symlink(status))
        return 0;
    if (fs::is_regular_file(status)) {
        auto size = fs::file_size(path, ec);
        return ec ? 0 : size;
    }
    if (!fs::is_directory(status))
        return 0;
    std::uint64_t total = 0;
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
    // An entry that cannot be read adds 0 and the walk goes on. Only a failing step to the next
    // entry ends it, and then the sum so far is returned.
    for (; !ec && it != end; it.increment(ec)) {
        auto s = it->symlink_status(ec);
        if (!ec && fs::is_regular_file(s)) {
            auto size = it->file_size(ec);
            total += ec ? 0 : size;
        }
        ec.clear();
    }
    return total;
}

} // namespace

std::shared_ptr<JVSettingCache> JVSettingCache::sharedInstance()
{
    static std::once_flag once;
    static std::shared_ptr<JVSettingCache>& shared = *new std::shared_ptr<JVSettingCache>();
    std::call_once(once, [] { shared = std::make_shared<JVSettingCache>(); });
    return shared;
}

std::string JVSettingCache::sizeText(std::uint64_t bytes)
{
    char text[64];
    // 1572864 bytes become "1.50M  ", with the two trailing spaces as part of the text. Anything
    // under about 5 KB shows as 0.00. The largest 64-bit size has 14 digits before the point, so
    // the buffer is big enough.
    std::snprintf(text, sizeof text, "%.2fM  ", double(bytes) / 1024.0 / 1024.0);
    return text;
}

std::string JVSettingCache::cachedText() const
{
    // Returns a copy made under the lock, since the worker started by refresh may replace the text
    // at any time.
    std::lock_guard l(m_lock);
    return m_cachedText;
}

std::string JVSettingCache::cachesDirectory() const
{
    std::lock_guard l(m_lock);
    return m_cachesOverride ? *m_cachesOverride : JV_CacheDirectory();
}

void JVSettingCache::setCachesDirectoryForTesting(std::optional<std::string> path)
{
    std::lock_guard l(m_lock);
    m_cachesOverride = std::move(path);
    // The old size belonged to the previous folder, so the text goes back to the zero form that
    // sizeText(0) gives.
    m_cachedText = "0.00M  ";
}

std::string JVSettingCache::panelDirectory() const
{
    {
        // The inner block releases the lock before the panel service is asked, so that service's
        // code never runs while m_lock is held.
        std::lock_guard l(m_lock);
        if (m_panelOverride)
            return *m_panelOverride;
    }
    auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>();
    // An empty path stands for no panel folder, and measuring then skips that part.
    return panels ? panels->panelRootDir() : std::string();
}

void JVSettingCache::setPanelDirectoryForTesting(std::optional<std::string> path)
{
    std::lock_guard l(m_lock);
    m_panelOverride = std::move(path);
}

std::uint64_t JVSettingCache::measure() const { return measureWithPanelFolder(panelDirectory()); }

std::uint64_t JVSettingCache::measureWithPanelFolder(const std::string& panel) const
{
    std::uint64_t total = 0;
    if (auto images = JVWebImageManager::sharedManager(); images && images->diskCache())
        total += images->diskCache()->totalSize();
    std::string caches = cachesDirectory();
    std::error_code ec;
    // Looks at the top level only; an archive deeper down is not counted. If the folder cannot be
    // opened, the loop does not start and the archives add 0.
    if (!caches.empty())
        for (fs::directory_iterator it(caches, ec), end; !ec && it != end; it.increment(ec))
            if (isArchiveName(it->path()))
                total += entrySize(it->path());
    if (!panel.empty())
        total += entrySize(panel);
    return total;
}

void JVSettingCache::refresh(std::function<void(const std::string&)> done)
{
    // The panel folder's address is the panel service's, asked here on the main thread.
    std::string panel = panelDirectory();
    // Keeps the object alive until the worker and the main queue are done. It requires that a
    // shared_ptr owns the object, as sharedInstance ensures.
    auto self = shared_from_this();
    DispatchQueue::global()->async([self, panel, done] {
        std::string text = sizeText(self->measureWithPanelFolder(panel));
        {
            // Taken only after measuring: cachesDirectory locks m_lock itself, so holding it
            // around the measurement would lock it twice on one thread.
            std::lock_guard l(self->m_lock);
            self->m_cachedText = text;
        }
        DispatchQueue::main()->async([done, text] {
            if (done)
                done(text);
        });
    });
}

std::optional<NSError> JVSettingCache::removeArchives() const
{
    std::string caches = cachesDirectory();
    std::optional<NSError> failure;
    // A caches folder that does not exist means there is nothing to delete, which counts as
    // success.
    std::error_code ec;
    if (caches.empty() || !fs::exists(fs::symlink_status(caches, ec)))
        return failure;
    // Names are collected first and deleted afterwards, because the standard leaves open what a
    // directory iterator sees when entries vanish during the walk.
    std::vector<fs::path> archives;
    for (fs::directory_iterator it(caches, ec), end; !ec && it != end; it.increment(ec)) {
        JVLogger_impl(0, "JVSettingsModule", __FILE__, __func__, __LINE__, "apath: %s", it->path().filename().c_str());
        if (isArchiveName(it->path()))
            archives.push_back(it->path());
    }
    // A listing that breaks off is reported, but the archives found up to that point are still
    // deleted below.
    if (ec)
        failure = jvsdk_errorWithErrorCode(JVSDKErrorCommon, "the cache folder could not be read");
    for (const auto& path : archives) {
        // The entry came from listing Caches itself, so it lies inside it;
        // remove_all removes a link as a link and never enters one.
        std::error_code removeError;
        fs::remove_all(path, removeError);
        // One failed deletion does not stop the others. Only the first failure is kept, so a
        // listing error takes precedence over later deletion errors.
        if (removeError && !failure)
            failure = jvsdk_errorWithErrorCode(JVSDKErrorCommon,
                "could not delete " + path.filename().string() + ": " + removeError.message());
    }
    return failure;
}

void JVSettingCache::clean(std::function<void(const std::optional<NSError>&)> done)
{
    // The memory cache is emptied at once on the caller's thread; only the slower disk work is
    // queued.
    if (auto images = JVWebImageManager::sharedManager()) {
        if (images->memoryCache())
            images->memoryCache()->removeAll();
    }
    auto self = shared_from_this();
    DispatchQueue::global()->async([self, done] {
        if (auto images = JVWebImageManager::sharedManager(); images && images->diskCache())
            images->diskCache()->removeAll();
        auto failure = self->removeArchives();
        // The panel service is called back on the main queue, like the panel lookup in refresh,
        // and only after images and archives have been dealt with.
        DispatchQueue::main()->async([self, done, failure] {
            if (auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>())
                panels->cleanPanelCache();
            {
                // The text is set without measuring; a later refresh replaces it with the measured
                // size. The lock ends before the callback, so the callback can call cachedText and
                // sees the new value.
                std::lock_guard l(self->m_lock);
                self->m_cachedText = sizeText(0);
            }
            if (done)
                done(failure);
        });
    });
}
