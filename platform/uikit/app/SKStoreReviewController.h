#pragma once
// SKStoreReviewController: the stand-in of the phone's store-review
// request. A desktop has no store sheet, so the request is only recorded:
// tests and the journey player read how many came and when, and the
// running app logs nothing else. The platform decides what to show; an
// app never learns whether anything was shown.
//
//   SKStoreReviewController::requestReview();
//   SKStoreReviewController::requestCount();   // 1
//
// Thread-safety: any thread.

#include <cstddef>

class SKStoreReviewController {
public:
    static void requestReview();
    static std::size_t requestCount();
    static void resetRequests();
};
