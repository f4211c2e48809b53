/*
 * Feeds one table of server answers to two endpoints and checks, for each answer, whether the
 * callback got a reply, nothing, or an error. The record endpoint maps the body to a record and
 * gives nothing for valid JSON that is not an object, while the visitor endpoint hands on any
 * parsed value. Further tests check the error text for a failing status and that calls made
 * without a callback still complete without breaking the queue.
 */
#include "ApiTestServer.h"

namespace {

using foundation::Value;

enum class Expect { Reply, Nothing, Error };

struct AnswerCase {
    int status;
    const char* contentType;
    const char* body;
    Expect record;  // "api/ZWtask"
    Expect visitor; // "api/ZWyouke", the parsed value as it came
};

// A status outside 200–299, an unaccepted type such as XML, or a body that will not parse yields
// an error even when the JSON is valid. An empty or blank body yields neither a reply nor an
// error, even with octet-stream. HTML and JavaScript with a charset are accepted.
const AnswerCase kAnswers[] = {
    { 200, "application/json", R"({"code":200,"msg":"ok","data":{"score":"5"}})", Expect::Reply, Expect::Reply },
    { 200, "text/html", R"({"code":200,"msg":"ok"})", Expect::Reply, Expect::Reply },
    { 200, "text/javascript; charset=utf-8", R"({"code":401,"msg":"no"})", Expect::Reply, Expect::Reply },
    { 200, "application/json", "", Expect::Nothing, Expect::Nothing },
    { 200, "application/json", " ", Expect::Nothing, Expect::Nothing },
    { 200, "application/octet-stream", "", Expect::Nothing, Expect::Nothing },
    { 200, "application/json", "[1,2]", Expect::Nothing, Expect::Reply },
    { 200, "text/plain", "\"text\"", Expect::Nothing, Expect::Reply },
    { 200, "application/json", "not json", Expect::Error, Expect::Error },
    { 200, "application/xml", R"({"code":200})", Expect::Error, Expect::Error },
    { 500, "application/json", R"({"code":200,"msg":"ok"})", Expect::Error, Expect::Error },
    { 404, "text/html", "", Expect::Error, Expect::Error },
    { 302, "text/html", "", Expect::Error, Expect::Error },
};

std::string describe(const AnswerCase& c)
{
    return std::to_string(c.status) + " " + c.contentType + " [" + c.body + "]";
}

TEST_F(ApiTest, RecordEndpointTurnsAnswersIntoRecordsNothingOrErrors)
{
    for (const auto& c : kAnswers) {
        SCOPED_TRACE(describe(c));
        apiServer().setAnswer({ c.status, c.contentType, c.body });
        ApiResult<std::shared_ptr<ZavroFreeModel>> result;
        ZavroAcceNetManager::zavroGetTaskListResultZavroBlock(result.block());
        ASSERT_TRUE(result.wait());
        EXPECT_EQ(result.reply != nullptr, c.record == Expect::Reply);
        EXPECT_EQ(result.error.has_value(), c.record == Expect::Error);
        if (c.record == Expect::Reply) {
            // Any record that arrives has its code set, including the 401 body.
            EXPECT_TRUE(result.reply->code());
        }
    }
}

TEST_F(ApiTest, VisitorEndpointHandsOnTheParsedValueAsItCame)
{
    for (const auto& c : kAnswers) {
        SCOPED_TRACE(describe(c));
        apiServer().setAnswer({ c.status, c.contentType, c.body });
        ApiResult<std::optional<Value>> result;
        ZavroAcceNetManager::zavroGetUserDataWithUUID("uuid-1", result.block());
        ASSERT_TRUE(result.wait());
        EXPECT_EQ(result.reply.has_value(), c.visitor == Expect::Reply);
        EXPECT_EQ(result.error.has_value(), c.visitor == Expect::Error);
        if (c.visitor == Expect::Reply) {
            // The visitor reply is exactly the parsed body, unchanged.
            EXPECT_EQ(*result.reply, Value::parse(c.body));
        }
    }
}

TEST_F(ApiTest, StatusErrorCarriesTheReasonAndCode)
{
    apiServer().setAnswer({ 500, "application/json", R"({"code":200})" });
    ApiResult<std::shared_ptr<ZavroStatusModel>> result;
    ZavroAcceNetManager::zavroExchangeMenberTimeWithTimeId("1", result.block());
    ASSERT_TRUE(result.wait());
    ASSERT_TRUE(result.error);
    // The message names the reason and the status code in brackets.
    EXPECT_EQ(result.error->message, "Request failed: internal server error (500)");
    EXPECT_EQ(result.reply, nullptr);
}

TEST_F(ApiTest, AnAbsentCallbackIsNotCalled)
{
    ZavroAcceNetManager::zavroGetServersListResultZavroBlock(nullptr);
    ZavroAcceNetManager::zavroGetUserDataWithUUID("u", nullptr);
    // The test waits until both requests have reached the server.
    ASSERT_TRUE(test_support::runMainQueueUntil([] { return apiServer().arrivedCount() == 2; }));
    // The answers arrive and find nothing to call; this must not crash.
    ApiResult<std::shared_ptr<ZavroContactModel>> last;
    // A later call with a callback still gets exactly one answer.
    ZavroAcceNetManager::zavroGetContactInformationResultZavroBlock(last.block());
    EXPECT_TRUE(last.wait());
}

}
