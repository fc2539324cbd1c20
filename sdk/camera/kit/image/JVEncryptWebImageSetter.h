#pragma once
// JVEncryptWebImageSetter: one per image view. It keeps only the view's
// latest load alive: each new address or cancel raises the sentinel and
// cancels the running operation, so an answer that comes for an older
// sentinel is known to be stale.
//
//   auto sentinel = setter->cancelWithNewURL(url);
//   JVEncryptWebImageSetter::setterQueue()->async([=] {
//       setter->setOperationWithSentinel_url_manager_progress_completion(sentinel, url, manager, {}, done);
//   });
//
// Thread-safety: any thread; one binary semaphore guards the fields.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/camera/kit/image/JVEncryptWebImageManager.h"


class JVEncryptWebImageSetter {
public:
    JVEncryptWebImageSetter() = default;
    JVEncryptWebImageSetter(const JVEncryptWebImageSetter&) = delete;
    JVEncryptWebImageSetter& operator=(const JVEncryptWebImageSetter&) = delete;
    // Raises the sentinel and cancels the running operation.
    ~JVEncryptWebImageSetter();

    // One serial queue for every view's requests.
    static const std::shared_ptr<DispatchQueue>& setterQueue();

    // Cancels and drops the operation, records `url`; the raised sentinel.
    std::uint32_t cancelWithNewURL(const std::string& url);
    std::uint32_t cancel() { return cancelWithNewURL(imageURL()); }
    // Asks `manager` for the load of `url` unless a newer request came
    // since `sentinel` (then done(nothing, url, 0, 0)); the current sentinel.
    std::uint32_t setOperationWithSentinel_url_manager_progress_completion(std::uint32_t sentinel,
        const std::string& url, JVEncryptWebImageManager& manager, JVEncryptWebImageManager::Progress progress,
        JVEncryptWebImageManager::Completion completion);

    std::uint32_t sentinel() const { return m_sentinel; }
    std::string imageURL() const;
    std::shared_ptr<JVEncryptWebImageOperation> operation() const;

private:
    mutable std::mutex m_semaphore;
    std::string m_imageURL;
    std::shared_ptr<JVEncryptWebImageOperation> m_operation;
    std::atomic<std::uint32_t> m_sentinel { 0 };
};
