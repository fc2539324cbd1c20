/*
 * Cancelling and finishing both end in complete(), where m_finished lets the completion run a
 * single time.
 */
#include "platform/uikit/webimage/JVWebImageOperation.h"

#include "platform/foundation/NSURLError.h"
#include "platform/uikit/webimage/JVWebImageManager.h"

JVWebImageOperation::JVWebImageOperation(Private, std::string url, JVWebImageCompletion completion,
    std::weak_ptr<JVWebImageManager> manager)
    : m_url(std::move(url))
    , m_completion(std::move(completion))
    , m_manager(std::move(manager))
{
}

void JVWebImageOperation::cancel()
{
    if (m_finished)
        return;
    m_cancelled = true;
    // A manager that is already gone is skipped, and the completion still runs.
    if (auto manager = m_manager.lock())
        manager->detach(this);
    complete(nullptr, NSError(NSURLErrorDomain, NSURLErrorCancelled, "cancelled"), JVWebImageCacheType::None);
}

void JVWebImageOperation::complete(UIImagePtr image, const std::optional<NSError>& error, JVWebImageCacheType cacheType)
{
    if (m_finished)
        return;
    // The flag is set and the callable moved out before the call, so a completion that calls
    // cancel() returns at the first check.
    m_finished = true;
    auto completion = std::move(m_completion);
    m_completion = nullptr;
    if (completion)
        completion(std::move(image), error, cacheType);
}
