/*
 * Swaps one view's loads with a counter instead of a lock held across the request.
 * cancelWithNewURL empties the slot and returns the raised count; the caller brings that count
 * back with its request, which compares it once before asking the manager and again before storing
 * the operation. Cancels run outside the semaphore.
 */
#include "sdk/camera/kit/image/JVEncryptWebImageSetter.h"

JVEncryptWebImageSetter::~JVEncryptWebImageSetter()
{
    ++m_sentinel;
    if (m_operation)
        m_operation->cancel();
}

const std::shared_ptr<DispatchQueue>& JVEncryptWebImageSetter::setterQueue()
{
    // Never destroyed: a manager going at exit still waits on it.
    static auto* queue = new std::shared_ptr<DispatchQueue>(DispatchQueue::serial("jv.encryptimage.setter"));
    return *queue;
}

std::uint32_t JVEncryptWebImageSetter::cancelWithNewURL(const std::string& url)
{
    std::shared_ptr<JVEncryptWebImageOperation> running;
    std::uint32_t raised;
    {
        std::lock_guard guard(m_semaphore);
        // Taking the pointer out under the semaphore means two callers at once can't both cancel
        // the same operation.
        running = std::exchange(m_operation, {});
        m_imageURL = url;
        raised = ++m_sentinel;
    }
    // Outside the semaphore: a cancel may answer at once.
    if (running)
        running->cancel();
    return raised;
}

std::uint32_t JVEncryptWebImageSetter::setOperationWithSentinel_url_manager_progress_completion(
    std::uint32_t sentinel, const std::string& url, JVEncryptWebImageManager& manager,
    JVEncryptWebImageManager::Progress progress, JVEncryptWebImageManager::Completion completion)
{
    // Without the semaphore, so only an early way out; the count can still move while the manager
    // works.
    if (sentinel != m_sentinel) {
        if (completion)
            completion(nullptr, url, JVEncryptWebImageManager::kNone, 0, std::nullopt);
        return m_sentinel;
    }
    // An empty address makes no operation (the manager would answer it).
    auto operation = url.empty() ? nullptr : manager.requestImageWithURL(url, std::move(progress), completion);
    if (!operation) {
        if (completion)
            completion(nullptr, url, JVEncryptWebImageManager::kNone, 1,
                NSError::errorWithDomain(JVEncryptWebImageErrorDomain, -1, "JVWebImageOperation create failed."));
        return m_sentinel;
    }
    std::shared_ptr<JVEncryptWebImageOperation> cancelled;
    std::uint32_t current;
    {
        std::lock_guard guard(m_semaphore);
        // The second check decides. With 1 in hand and the count still 1, the operation is stored
        // and the count becomes 2; had a new address raised it to 2 meanwhile, the fresh operation
        // is the one cancelled.
        if (sentinel == m_sentinel) {
            cancelled = std::exchange(m_operation, operation);
            current = ++m_sentinel;
        } else {
            cancelled = operation;
            current = m_sentinel;
        }
    }
    if (cancelled)
        cancelled->cancel();
    return current;
}

std::string JVEncryptWebImageSetter::imageURL() const
{
    std::lock_guard guard(m_semaphore);
    return m_imageURL;
}

std::shared_ptr<JVEncryptWebImageOperation> JVEncryptWebImageSetter::operation() const
{
    std::lock_guard guard(m_semaphore);
    return m_operation;
}
