#pragma once
// JVWebImageOperation: one caller's wait for a picture from the web-image
// manager. Its completion runs exactly once, on the main queue: with the
// picture, with the error that kept it away, or with NSURLErrorCancelled
// when the caller cancelled first. Cancelling one caller leaves the others
// waiting for the same URL alone; the download stops only when nobody
// waits for it any more.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/uikit/graphics/UIImage.h"

class JVWebImageManager;

// Where a picture came from.
enum class JVWebImageCacheType { None, Disk, Memory };

using JVWebImageCompletion = std::function<void(UIImagePtr image, const std::optional<NSError>& error,
    JVWebImageCacheType cacheType)>;

class JVWebImageOperation {
    struct Private { };

public:
    JVWebImageOperation(Private, std::string url, JVWebImageCompletion completion, std::weak_ptr<JVWebImageManager> manager);

    const std::string& url() const { return m_url; }
    bool isCancelled() const { return m_cancelled; }
    bool isFinished() const { return m_finished; }

    // Ends the wait with NSURLErrorCancelled; nothing once finished.
    void cancel();

private:
    friend class JVWebImageManager;

    // Runs the completion unless it already ran.
    void complete(UIImagePtr image, const std::optional<NSError>& error, JVWebImageCacheType cacheType);

    std::string m_url;
    JVWebImageCompletion m_completion;
    std::weak_ptr<JVWebImageManager> m_manager;
    bool m_cancelled { false };
    bool m_finished { false };
};
