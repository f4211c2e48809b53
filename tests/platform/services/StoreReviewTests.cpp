/*
 * Checks that each review request is kept in order with its form, in-scene or plain, and logged as
 * one line, and that the shared instance keeps one record across calls.
 */
#include "platform/services/StoreReview.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using services::ReviewRequestForm;

TEST(StoreReviewTest, EveryRequestIsRecordedWithItsFormAndLogged)
{
    test_support::LogCapture log;
    services::StoreReview review;
    review.requestReviewInScene();
    review.requestReview();
    review.requestReviewInScene();

    EXPECT_EQ(review.requests(), (std::vector { ReviewRequestForm::InScene, ReviewRequestForm::Plain, ReviewRequestForm::InScene }));
    EXPECT_EQ(log.lines(), (std::vector<std::string> { "Store review requested in scene", "Store review requested", "Store review requested in scene" }));
}

TEST(StoreReviewTest, SharedIsOneRecord)
{
    auto& shared = services::StoreReview::shared();
    // The shared record may already hold requests from other tests, so the count is compared with
    // its earlier size rather than with one.
    auto before = shared.requests().size();
    services::StoreReview::shared().requestReview();
    EXPECT_EQ(shared.requests().size(), before + 1);
}

}
