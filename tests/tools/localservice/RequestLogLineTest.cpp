/*
 * Checks, for each kind of body, the line requestLogLine writes for an answer to api/ZWexchange,
 * using table-driven cases named after their first field.
 */
#include "tools/localservice/RequestLogLine.h"

#include <gtest/gtest.h>

namespace {

struct LoggedAnswer {
    const char* name;
    int status;
    const char* body;
    const char* line;
};

// The name field also names each generated test.
class RequestLogLineTest : public testing::TestWithParam<LoggedAnswer> { };

// The code is the service's own verdict inside a 200 answer; only JSON with an integer code has one.
TEST_P(RequestLogLineTest, ShowsThePathTheStatusAndTheCode)
{
    const auto& answer = GetParam();
    EXPECT_EQ(localservice::requestLogLine("api/ZWexchange", answer.status, answer.body), answer.line);
}

// A non-JSON body, an empty body and a code given as a string all leave out the "code" part.
INSTANTIATE_TEST_SUITE_P(RequestLog, RequestLogLineTest,
    testing::Values(LoggedAnswer { "Good", 200, R"({"code":200,"msg":"成功"})", "api/ZWexchange 200 code 200" },
        LoggedAnswer { "Refused", 200, R"({"code":400,"msg":"积分不足"})", "api/ZWexchange 200 code 400" },
        LoggedAnswer { "ServerError", 500, R"({"code":500,"msg":"internal error"})", "api/ZWexchange 500 code 500" },
        LoggedAnswer { "NotJson", 200, "<html><body>maintenance</body></html>", "api/ZWexchange 200" },
        LoggedAnswer { "CodeNotANumber", 200, R"({"code":"200"})", "api/ZWexchange 200" },
        LoggedAnswer { "NoBody", 200, "", "api/ZWexchange 200" }),
    [](const testing::TestParamInfo<LoggedAnswer>& info) { return std::string(info.param.name); });

}
