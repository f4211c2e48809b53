/*
 * Runs the client's real requests against a local service through the shared test server. The
 * server's handler copies each request's parameters into fields and passes them, with the path
 * minus its leading slash, to m_service. The service is built with the client's signing salt, so
 * signed requests pass its checks. One test registers a visitor, earns points, exchanges them and
 * reads the lists back; the other swaps in a service with a different salt to get a refusal.
 */
#include "ApiTestServer.h"

#include "core/api/ZavroLoginModel.h"
#include "core/api/ZavroRecordMapper.h"
#include "core/store/ZavroUserDataManager.h"
#include "platform/foundation/Settings.h"
#include "tools/localservice/LocalService.h"

namespace {

using foundation::Value;

// Routes the shared server's requests into the local service's logic, so the client's real
// signature and fields meet the service's checks.
class LocalServiceApiTest : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        // The handler reads m_service at the time of each request, so a test can replace the
        // service after SetUp.
        apiServer().setHandler([this](const httplib::Request& request, httplib::Response& response) {
            localservice::Fields fields;
            // If a parameter repeats, the later value overwrites the earlier one.
            for (const auto& [key, value] : request.params)
                fields[key] = value;
            // The leading slash is dropped, so "/api/ZWtask" is handled as "api/ZWtask".
            auto answer = m_service->handle(request.path.substr(1), fields);
            response.status = answer.status;
            response.set_content(answer.body, answer.contentType.c_str());
        });
    }

    std::unique_ptr<localservice::LocalService> m_service { std::make_unique<localservice::LocalService>(foundation::signingSalt()) };
};

TEST_F(LocalServiceApiTest, RegistersEarnsAndExchangesThroughTheSignedClient)
{
    ApiResult<std::optional<Value>> visitor;
    ZavroAcceNetManager::zavroGetUserDataWithUUID(ZavroUserDataManager::getZavroUserIdWithNoPhoneNumber(), visitor.block());
    ASSERT_TRUE(visitor.wait());
    ASSERT_TRUE(visitor.reply);
    auto login = ZavroRecordMapper::recordFromValue<ZavroLoginModel>(*visitor.reply);
    ASSERT_TRUE(login);
    ASSERT_EQ(login->code(), ZavroNumber(200)) << visitor.reply->dump();
    // The returned user id is stored as the visitor's data before the calls that follow.
    ZavroUserDataManager::saveZavroTouristDataWithData(
        { { "openad", 1 }, { "user", { { "userZavroId", login->data()->user()->userZavroId().value_or("") } } } });

    ApiResult<std::shared_ptr<ZavroStatusModel>> completion;
    // Task "2" is completed for 50 points, which the task list then shows as the score.
    ZavroAcceNetManager::zavroExchangeTaskWithTaskId("2", "50", completion.block());
    ASSERT_TRUE(completion.wait());
    ASSERT_TRUE(completion.reply);
    EXPECT_EQ(completion.reply->code(), ZavroNumber(200));

    ApiResult<std::shared_ptr<ZavroFreeModel>> tasks;
    ZavroAcceNetManager::zavroGetTaskListResultZavroBlock(tasks.block());
    ASSERT_TRUE(tasks.wait());
    ASSERT_TRUE(tasks.reply && tasks.reply->data());
    EXPECT_EQ(tasks.reply->data()->score(), "50");

    ApiResult<std::shared_ptr<ZavroStatusModel>> exchange;
    ZavroAcceNetManager::zavroExchangeMenberTimeWithTimeId("1", exchange.block());
    ASSERT_TRUE(exchange.wait());
    EXPECT_EQ(exchange.reply->code(), ZavroNumber(200));

    ApiResult<std::shared_ptr<ZavroIntegralModel>> log;
    ZavroAcceNetManager::zavroIntegralListDataResultZavroBlock(log.block());
    ASSERT_TRUE(log.wait());
    ASSERT_TRUE(log.reply && log.reply->data());
    // After the one completion and the one exchange, the log holds two entries.
    EXPECT_EQ(log.reply->data()->size(), 2u);

    ApiResult<std::shared_ptr<ZavroLinesModel>> lines;
    ZavroAcceNetManager::zavroGetServersListResultZavroBlock(lines.block());
    ASSERT_TRUE(lines.wait());
    ASSERT_TRUE(lines.reply && lines.reply->data() && lines.reply->data()->server());
    EXPECT_EQ(lines.reply->data()->server()->size(), 11u);
}

TEST_F(LocalServiceApiTest, TheServiceRefusesAnotherSalt)
{
    // The new salt no longer matches the client's signatures.
    m_service = std::make_unique<localservice::LocalService>("another salt");
    ApiResult<std::shared_ptr<ZavroContactModel>> contact;
    ZavroAcceNetManager::zavroGetContactInformationResultZavroBlock(contact.block());
    ASSERT_TRUE(contact.wait());
    ASSERT_TRUE(contact.reply);
    // A wrong signature still comes back as a record, with code 403 and its message, rather than
    // as an error.
    EXPECT_EQ(contact.reply->code(), ZavroNumber(403));
    EXPECT_EQ(contact.reply->msg(), "签名错误");
}

}
