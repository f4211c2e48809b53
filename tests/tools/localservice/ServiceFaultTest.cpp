/*
 * Checks how fault kinds are named on the command line, and which requests a FaultInjector answers
 * itself, depending on its path and count.
 */
#include "tools/localservice/ServiceFault.h"

#include <gtest/gtest.h>

namespace {

using localservice::FaultInjector;
using localservice::FaultKind;
using localservice::ServiceFault;

TEST(ServiceFault, KindsAreNamedOnTheCommandLine)
{
    EXPECT_EQ(localservice::faultKindNamed("status-500"), FaultKind::Status500);
    EXPECT_EQ(localservice::faultKindNamed("not-json"), FaultKind::NotJson);
    EXPECT_EQ(localservice::faultKindNamed("stall"), FaultKind::Stall);
    // Only the hyphenated names are accepted, so a bare number doesn't pick a kind.
    EXPECT_EQ(localservice::faultKindNamed("500"), std::nullopt);
}

// Which requests a fault answers, in the order they come.
TEST(ServiceFault, CoversOnlyItsPathAndItsFirstRequests)
{
    // The count applies only to the named path: other paths don't use it up, and the third request
    // to the path goes through.
    FaultInjector faults(ServiceFault { FaultKind::Status500, "api/ZWgetServer", 2 });
    std::vector<std::pair<std::string, bool>> requests = {
        { "api/ZWyouke", false }, { "api/ZWgetServer", true }, { "voys.html", false },
        { "api/ZWgetServer", true }, { "api/ZWgetServer", false },
    };
    for (const auto& [path, answered] : requests) {
        httplib::Response response;
        EXPECT_EQ(faults.answer(path, response), answered) << path;
        if (answered) {
            EXPECT_EQ(response.status, 500);
        }
    }

    // With neither a path nor a count, every API path is faulted and pages are not.
    FaultInjector everyApiPath(ServiceFault { FaultKind::NotJson, std::nullopt, std::nullopt });
    httplib::Response response;
    EXPECT_TRUE(everyApiPath.answer("api/ZWtongji", response));
    // The not-json fault keeps the JSON content type but sends a body that starts like HTML.
    EXPECT_EQ(response.get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(response.body.front(), '<');
    EXPECT_FALSE(everyApiPath.answer("vofw.html", response));
}

}
