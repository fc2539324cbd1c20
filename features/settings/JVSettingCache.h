#pragma once
// JVSettingCache: how much the app keeps in caches and their cleaning.
// Counted: the web-image disk cache, the top-level entries of Caches whose
// name ends with "tar.gz" (downloaded archives) and the panel folder.
//
// Measuring lists folders and reads attributes, so it runs off the main
// queue and the rows show the last measured text until the new one comes.
// Cleaning deletes only entries inside Caches: a link is removed as a link
// and never followed, and a deletion that fails makes the whole cleaning
// report an error instead of success.
//
//   JVSettingCache::sharedInstance()->refresh([](const std::string& text) { row->setText(text); });
//   JVSettingCache::sharedInstance()->clean([](const std::optional<NSError>& error) { ... });
//
// Thread-safety: start either on the main thread; results come on the
// main queue, exactly once per call.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"

class JVSettingCache : public std::enable_shared_from_this<JVSettingCache> {
public:
    static std::shared_ptr<JVSettingCache> sharedInstance();

    // "%.2fM  " of the byte count.
    static std::string sizeText(std::uint64_t bytes);

    // The last measured text ("0.00M  " before the first measuring).
    std::string cachedText() const;
    void refresh(std::function<void(const std::string&)> done);
    void clean(std::function<void(const std::optional<NSError>&)> done);

    // The folders it reads; the platform's unless a test points elsewhere.
    std::string cachesDirectory() const;
    void setCachesDirectoryForTesting(std::optional<std::string> path);
    std::string panelDirectory() const;
    void setPanelDirectoryForTesting(std::optional<std::string> path);

    // Bytes counted now, on the calling thread.
    std::uint64_t measure() const;
    std::uint64_t measureWithPanelFolder(const std::string& panelFolder) const;

private:
    // Deletes the archives of Caches; the first failure, if any.
    std::optional<NSError> removeArchives() const;

    mutable std::mutex m_lock;
    std::string m_cachedText { "0.00M  " };
    std::optional<std::string> m_cachesOverride;
    std::optional<std::string> m_panelOverride;
};
