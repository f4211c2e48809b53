/*
 * Runs each of the four centre requests against a transport failure, a refusal and an empty
 * answer, and checks the same outcome every time. The outcome is: the one listed message, no busy
 * indicator, and the balance and task list as they were. Nothing reloads or refreshes afterwards,
 * and the visitor record is untouched.
 */
#include "CentreFixture.h"

namespace centre_test {
namespace {

enum class Request { TaskList, Completion, Exchange, Refresh };

struct FailureCase {
    const char* name;
    Request request;
    CannedAnswer answer;
    std::string message;
};

// Maps each request kind to the endpoint path that the test server answers. The final return is
// reached only for a value outside the enum.
const char* pathOf(Request request)
{
    switch (request) {
    case Request::TaskList:
        return "api/ZWtask";
    case Request::Completion:
        return "api/ZWcomplete";
    case Request::Exchange:
        return "api/ZWexchange";
    case Request::Refresh:
        return "api/ZWyouke";
    }
    return "";
}

// The stored visitor record's uuid, or an empty string when no record is stored, so a missing
// record fails the comparison with "visitor-uuid".
std::string storedUuidOfVisitor()
{
    auto record = ZavroUserDataManager::getZavroTouristData();
    return record ? record->at("user").at("uuid").get<std::string>() : "";
}

class CentreFailure : public CentreTest, public testing::WithParamInterface<FailureCase> { };

// Whatever fails, the user sees one message, the indicator goes, and what was shown stays.
TEST_P(CentreFailure, ShowsOneMessageAndKeepsWhatWasShown)
{
    const auto& row = GetParam();
    const char* path = pathOf(row.request);
    // The task-list answer must be in place before show() sends the first request. Every other
    // failing answer is set afterwards, so the list loads normally and the captured balance and
    // tasks are those of a good list.
    if (row.request == Request::TaskList)
        answers.set(path, row.answer);
    show();
    std::string balanceBefore = screen->zavroInteNumLabel()->text();
    auto tasksBefore = screen->dataZavroTArray();
    if (row.request != Request::TaskList)
        answers.set(path, row.answer);

    switch (row.request) {
    case Request::TaskList:
        break;
    case Request::Completion:
        // Row 1 is the rating task. Cancelling its prompt sends the completion report to the
        // failing endpoint.
        tap(*taskRow(1)->zavroButton());
        tap(*screen->memberZavroAlertView()->zavroCancelButton());
        break;
    case Request::Exchange:
        tap(*offerRow(0)->zavroButton());
        break;
    case Request::Refresh:
        // The refresh is started directly, because no exchange precedes it in this case.
        screen->zavroGetUserDataAction();
        break;
    }
    ASSERT_TRUE(waitForAnswers(path, 1));

    EXPECT_EQ(messages(), std::vector<std::string> { row.message });
    EXPECT_FALSE(busy());
    EXPECT_EQ(screen->zavroInteNumLabel()->text(), balanceBefore);
    EXPECT_EQ(screen->dataZavroTArray(), tasksBefore) << "a task whose completion failed stays listed";
    // Two seconds passes the one-second wait that a successful exchange makes before its refresh,
    // so a wrongly scheduled refresh or reload would show up here.
    dispatch.advance(2s);
    EXPECT_EQ(requestsTo("api/ZWtask").size(), 1u) << "nothing reloads the list";
    // Only the Refresh case itself sends one refresh request.
    EXPECT_EQ(requestsTo("api/ZWyouke").size(), row.request == Request::Refresh ? 1u : 0u) << "no refresh after a failed exchange";
    EXPECT_EQ(storedUuidOfVisitor(), "visitor-uuid");
}

const std::string kNoMessage;

INSTANTIATE_TEST_SUITE_P(Centre, CentreFailure,
    testing::Values(FailureCase { "TaskListTransport", Request::TaskList, kTransportFailure, kTransportMessage },
        FailureCase { "TaskListRefused", Request::TaskList, json(R"({"code":401,"msg":"用户不存在"})"), "用户不存在" },
        FailureCase { "TaskListEmptyAnswer", Request::TaskList, kEmpty, kNoMessage },
        FailureCase { "CompletionTransport", Request::Completion, kTransportFailure, kTransportMessage },
        FailureCase { "CompletionRefused", Request::Completion, json(R"({"code":400,"msg":"今日次数已用完"})"), "今日次数已用完" },
        FailureCase { "CompletionEmptyAnswer", Request::Completion, kEmpty, kNoMessage },
        FailureCase { "ExchangeTransport", Request::Exchange, kTransportFailure, kTransportMessage },
        FailureCase { "ExchangeRefused", Request::Exchange, kRefused, "积分不足" },
        FailureCase { "ExchangeEmptyAnswer", Request::Exchange, kEmpty, kNoMessage },
        FailureCase { "RefreshTransport", Request::Refresh, kTransportFailure, kTransportMessage },
        FailureCase { "RefreshRefused", Request::Refresh, json(R"({"code":500,"msg":"失败"})"), "会员状态更新失败" },
        FailureCase { "RefreshEmptyAnswer", Request::Refresh, kEmpty, "会员状态更新失败" }),
    [](const auto& info) { return std::string(info.param.name); });

}
}

