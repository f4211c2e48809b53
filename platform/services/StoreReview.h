#pragma once

#include "platform/services/ReviewRequestForm.h"

#include <vector>

namespace services {

// The store's rating request. Whether a prompt appears is the store's decision, so the stand-in
// only records each request and logs it. Main thread only.
class StoreReview {
public:
    static StoreReview& shared();

    StoreReview() = default;
    StoreReview(const StoreReview&) = delete;
    StoreReview& operator=(const StoreReview&) = delete;

    void requestReview();
    // The scene is the application's first window's; there is one window, so it is not passed.
    void requestReviewInScene();

    // Every request so far, in order.
    const std::vector<ReviewRequestForm>& requests() const { return m_requests; }

private:
    std::vector<ReviewRequestForm> m_requests;
};

}
