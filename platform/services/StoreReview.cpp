/*
 * Records each rating request with its form, in call order, and logs it; neither method does
 * anything else.
 */
#include "platform/services/StoreReview.h"

#include "platform/foundation/Log.h"

namespace services {

StoreReview& StoreReview::shared()
{
    static auto* review = new StoreReview;
    return *review;
}

void StoreReview::requestReview()
{
    m_requests.push_back(ReviewRequestForm::Plain);
    foundation::systemLog("Store review requested");
}

void StoreReview::requestReviewInScene()
{
    m_requests.push_back(ReviewRequestForm::InScene);
    foundation::systemLog("Store review requested in scene");
}

}
