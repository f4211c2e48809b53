/*
 * Tests what follows a successful exchange: the "兑换成功" message, then one second later a
 * member-record refresh that sends the visitor uuid. The refreshed record is stored, and a second
 * task-list request follows. The cases cover which stored record is replaced, the visitor id used
 * when no record is stored, a refused refresh, and a refresh that still runs after the centre is
 * popped and released.
 */
#include "CentreFixture.h"

namespace centre_test {
namespace {

// The refresh answer used by the passing cases. Its user uuid, "server-uuid", is what the replaced
// record must hold afterwards.
constexpr const char* kRefreshed = R"({"code":200,"msg":"成功","data":{"openad":1,"user":{"id":"42","uuid":"server-uuid","viptime":"1800000000","score":"40"}}})";

// Reads the user's uuid from a stored record, or gives nullopt when no record is stored.
std::optional<std::string> storedUuid(const std::optional<foundation::Value>& record)
{
    if (!record)
        return std::nullopt;
    return record->at("user").at("uuid").get<std::string>();
}

struct ExchangeCase {
    const char* name;
    bool userRecordStored;
    // The uuids the visitor and user records must hold after the refresh; nullopt means no record
    // of that kind is stored.
    std::optional<std::string> visitorAfter;
    std::optional<std::string> userAfter;
};

class CentreExchange : public CentreTest, public testing::WithParamInterface<ExchangeCase> { };

// "兑换成功", then a second later the record refresh, the stored record, then the task list.
TEST_P(CentreExchange, RefreshesTheStoredRecordASecondLaterThenTheTaskList)
{
    if (GetParam().userRecordStored)
        ZavroUserDataManager::saveZavroUserDataWithData(storedRecord("user-uuid"));
    answers.set("api/ZWyouke", json(kRefreshed));
    show();
    // Row 1 is the second offer of the fixture's offers, whose id is "2"; hence the pid checked
    // below.
    tap(*offerRow(1)->zavroButton());
    ASSERT_TRUE(waitForAnswers("api/ZWexchange", 1));

    auto exchange = requestsTo("api/ZWexchange");
    EXPECT_EQ(exchange[0].params.find("pid")->second, "2");
    EXPECT_EQ(messages(), (std::vector<std::string> { "兑换成功" }));
    // At 999 ms the refresh is still unsent; the further 1 ms reaches the one-second delay
    // exactly.
    dispatch.advance(999ms);
    EXPECT_TRUE(requestsTo("api/ZWyouke").empty());
    dispatch.advance(1ms);
    // The reload after the refresh is the second task-list request, since show() sent the first.
    ASSERT_TRUE(waitForAnswers("api/ZWtask", 2));

    auto refresh = requestsTo("api/ZWyouke");
    ASSERT_EQ(refresh.size(), 1u);
    // The visitor uuid is sent even when a user record is stored; only the record that gets
    // replaced differs between the cases.
    EXPECT_EQ(refresh[0].params.find("uuid")->second, "visitor-uuid");
    EXPECT_EQ(storedUuid(ZavroUserDataManager::getZavroTouristData()), GetParam().visitorAfter);
    EXPECT_EQ(storedUuid(ZavroUserDataManager::getZavroUserData()), GetParam().userAfter);
}

INSTANTIATE_TEST_SUITE_P(Centre, CentreExchange,
    testing::Values(ExchangeCase { "VisitorOnlyStoresTheVisitorRecord", false, "server-uuid", std::nullopt },
        ExchangeCase { "AStoredUserRecordIsTheOneReplaced", true, "visitor-uuid", "server-uuid" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CentreTest, WithNoStoredRecordTheRefreshSendsTheVisitorIdAndStoresAVisitorRecord)
{
    // With no visitor record stored, the refresh must send the id kept in the defaults under this
    // key. The test also requires that key to hold a value afterwards.
    foundation::UserDefaults::standard().removeObjectForKey("ZavroTouristData");
    answers.set("api/ZWyouke", json(kRefreshed));
    show();
    screen->zavroGetUserDataAction();
    ASSERT_TRUE(waitForAnswers("api/ZWtask", 2));

    auto visitorId = foundation::UserDefaults::standard().stringForKey("ZavroUserIdNoPhoneNumber");
    ASSERT_TRUE(visitorId);
    EXPECT_EQ(requestsTo("api/ZWyouke")[0].params.find("uuid")->second, *visitorId);
    EXPECT_EQ(storedUuid(ZavroUserDataManager::getZavroTouristData()), "server-uuid");
}

// The balance stays the one before the exchange; nothing is stored and the list is not reloaded.
TEST_F(CentreTest, ARefusedRefreshShowsItsOwnMessageNotTheServices)
{
    answers.set("api/ZWyouke", json(R"({"code":500,"msg":"服务器内部错误"})"));
    show();
    tap(*offerRow(0)->zavroButton());
    ASSERT_TRUE(waitForAnswers("api/ZWexchange", 1));
    dispatch.advance(1s);
    ASSERT_TRUE(waitForAnswers("api/ZWyouke", 1));

    // The refusal shows the app's own text, not the service's msg. Only the first task-list
    // request exists, the visitor record is unchanged, and the balance stays at the fixture's 60.
    EXPECT_EQ(messages().back(), "会员状态更新失败");
    EXPECT_EQ(requestsTo("api/ZWtask").size(), 1u);
    EXPECT_EQ(storedUuid(ZavroUserDataManager::getZavroTouristData()), "visitor-uuid");
    EXPECT_EQ(screen->zavroInteNumLabel()->text(), "60");
}

// The refresh and its storing happen even after the user has left the centre.
TEST_F(CentreTest, AnExchangeRefreshesTheRecordAfterTheUserLeft)
{
    answers.set("api/ZWyouke", json(kRefreshed));
    show();
    tap(*offerRow(0)->zavroButton());
    ASSERT_TRUE(waitForAnswers("api/ZWexchange", 1));
    // The message takes touches for its second; the back button's action stands for the swipe.
    screen->zavroBackButtonClick();
    ASSERT_NE(navigation->topViewController(), screen);
    // Dropping the test's last reference to the screen shows that the delayed refresh and its
    // storing go ahead without it.
    screen.reset();

    dispatch.advance(1s);
    ASSERT_TRUE(test_support::runMainQueueUntil([&] { return requestsTo("api/ZWtask").size() >= 2; }));
    EXPECT_EQ(storedUuid(ZavroUserDataManager::getZavroTouristData()), "server-uuid");
}

}
}
