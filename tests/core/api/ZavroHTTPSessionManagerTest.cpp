/*
 * Checks the shared client's no-data timeout, its accepted content types in order, and its
 * accepted status range of 200 to 299.
 */
#include "core/api/ZavroHTTPSessionManager.h"

#include <gtest/gtest.h>

namespace {

TEST(ZavroHTTPSessionManagerTest, SharedClientWaitsTwentySecondsForDataAndTakesSixContentTypes)
{
    const auto& configuration = ZavroHTTPSessionManager::sharedClient().configuration();
    EXPECT_EQ(configuration.noDataTimeout, std::chrono::seconds(20));
    EXPECT_EQ(configuration.acceptedContentTypes,
        (std::vector<std::string> { "application/json", "text/html", "text/json", "text/javascript", "text/plain", "image/gif" }));
    EXPECT_EQ(configuration.minimumAcceptedStatus, 200);
    EXPECT_EQ(configuration.maximumAcceptedStatus, 299);
}

}
