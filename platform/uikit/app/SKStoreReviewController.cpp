/*
 * Counts review requests in one process-wide atomic counter, so requests, reads and resets may
 * come from different threads without a lock.
 */
#include "platform/uikit/app/SKStoreReviewController.h"

#include <atomic>

namespace {

std::atomic<std::size_t>& storeReviewRequests()
{
    static std::atomic<std::size_t> count { 0 };
    return count;
}

} // namespace

void SKStoreReviewController::requestReview() { ++storeReviewRequests(); }

std::size_t SKStoreReviewController::requestCount() { return storeReviewRequests().load(); }

void SKStoreReviewController::resetRequests() { storeReviewRequests() = 0; }
