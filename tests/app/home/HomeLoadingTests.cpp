#include "HomeScreenFixture.h"

#include "core/api/ZavroLinesDataInfoModel.h"

namespace home_test {
namespace {

// Reads user.uuid from a stored record, or none when nothing is stored; a record saved with ""
// yields "".
std::optional<std::string> storedUuid(const std::optional<foundation::Value>& record)
{
    if (!record)
        return std::nullopt;
    return record->at("user").at("uuid").get<std::string>();
}

struct RefreshCase {
    const char* name;
    std::optional<std::string> visitorUuid; // stored before the launch; "" stores a record without a uuid
    std::optional<std::string> userUuid;
    // The canned answer for the ZWyouke request.
    test_support::CannedAnswer answer;
    std::optional<std::string> sentUuid;     // none: the visitor id made on the device
    std::optional<std::string> visitorAfter; // the stored records' uuids afterwards
    std::optional<std::string> userAfter;
};

void PrintTo(const RefreshCase& param, std::ostream* out)
{
    *out << param.name;
}

class VisitorRecordRefresh : public HomeScreenTest, public testing::WithParamInterface<RefreshCase> { };

// In the rows, a non-empty visitor uuid is sent first, then the user uuid, then the device's
// visitor id. An accepted object answer replaces the user record if one exists; otherwise it
// becomes the visitor record.
TEST_P(VisitorRecordRefresh, SendsTheStoredUuidStoresTheAnswerAndThenLoadsTheLines)
{
    const auto& row = GetParam();
    if (row.visitorUuid)
        ZavroUserDataManager::saveZavroTouristDataWithData(storedRecord(*row.visitorUuid));
    if (row.userUuid)
        ZavroUserDataManager::saveZavroUserDataWithData(storedRecord(*row.userUuid));
    setAnswer("api/ZWyouke", row.answer);

    show();

    auto refreshes = requestsTo("api/ZWyouke");
    ASSERT_EQ(refreshes.size(), 1u);
    // The refresh must carry a uuid field in every row, including the transport failure.
    auto sent = refreshes[0].params.find("uuid");
    ASSERT_NE(sent, refreshes[0].params.end());
    auto visitorId = foundation::UserDefaults::standard().stringForKey("ZavroUserIdNoPhoneNumber");
    // "?" keeps a missing visitor id from matching any expected uuid.
    EXPECT_EQ(sent->second, row.sentUuid ? *row.sentUuid : visitorId.value_or("?"));
    // The visitor id is made only when it is sent.
    EXPECT_EQ(visitorId.has_value(), !row.sentUuid);
    if (visitorId) {
        // The device-made visitor id is 28 characters long.
        EXPECT_EQ(visitorId->size(), 28u);
    }

    EXPECT_EQ(storedUuid(ZavroUserDataManager::getZavroTouristData()), row.visitorAfter);
    EXPECT_EQ(storedUuid(ZavroUserDataManager::getZavroUserData()), row.userAfter);
    // The line list is requested once after the refresh, whatever the refresh answered; the
    // transport-failure row still loads three lines and shows nothing.
    EXPECT_EQ(requestsTo("api/ZWgetServer").size(), 1u);
    EXPECT_EQ(screen->dataZavroArray()->size(), 3u);
    EXPECT_TRUE(messages().empty());
}

const test_support::CannedAnswer kVisitor { 200, "application/json", kVisitorAnswer };

INSTANTIATE_TEST_SUITE_P(Home, VisitorRecordRefresh,
    testing::Values(
        RefreshCase { "FirstRunSendsTheVisitorIdAndStoresTheVisitorRecord", {}, {}, kVisitor, {}, "server-uuid", {} },
        RefreshCase { "UserRecordIsSentAndReplaced", {}, "user-uuid", kVisitor, "user-uuid", {}, "server-uuid" },
        RefreshCase { "BothStoredSendsTheVisitorUuidAndReplacesTheUserRecord", "visitor-uuid", "user-uuid", kVisitor,
            "visitor-uuid", "visitor-uuid", "server-uuid" },
        RefreshCase { "VisitorRecordWithoutUuidGivesWayToTheUserRecord", "", "user-uuid", kVisitor, "user-uuid", "",
            "server-uuid" },
        RefreshCase { "RefusedAnswerStoresNothing", "visitor-uuid", {},
            { 200, "application/json", R"({"code":500,"msg":"失败"})" }, "visitor-uuid", "visitor-uuid", {} },
        RefreshCase { "AcceptedAnswerWithoutDataStoresNothing", "visitor-uuid", {},
            { 200, "application/json", R"({"code":200})" }, "visitor-uuid", "visitor-uuid", {} },
        RefreshCase { "AcceptedAnswerWithDataNotAnObjectStoresNothing", {}, "user-uuid",
            { 200, "application/json", R"({"code":200,"data":"x"})" }, "user-uuid", {}, "user-uuid" },
        RefreshCase { "TransportFailureStoresNothingAndShowsNothing", {}, {}, { 503, "text/html", "busy" }, {}, {}, {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeScreenTest, FirstListChoosesLineZeroAndDrawsEveryLinesFigures)
{
    show();

    const auto& lines = *screen->dataZavroArray();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(screen->zavroSelectLineModel(), lines[0]);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->zavroSelect(), ZavroNumber(i == 0 ? 1 : 0)) << i;
        auto ping = lines[i]->zavroPingNum()->integerValue();
        auto loss = lines[i]->zavroDiuBaoNum()->integerValue();
        EXPECT_TRUE(ping >= 50 && ping <= 59) << ping;
        EXPECT_TRUE(loss >= 25 && loss <= 34) << loss;
    }
    const auto& panel = screen->homeZavroBottomView();
    EXPECT_EQ(panel->model(), lines[0]);
    EXPECT_EQ(panel->zavroCountryLabel()->text(), "美国 01");
    EXPECT_EQ(panel->zavroChooseTitleLabel()->text(), "全局模式");
    EXPECT_EQ(panelStatusText(), "开始");
    EXPECT_EQ(screen->zavroOpenStatus(), HomeZavroViewController::zavroIdleStatus);
    EXPECT_FALSE(busy());
}

TEST_F(HomeScreenTest, FiguresAreDrawnOnceAndAChosenLineIsKept)
{
    show();
    auto lines = *screen->dataZavroArray();
    auto ping = lines[1]->zavroPingNum();
    screen->setZavroSelectLineModel(lines[2]);

    screen->zavroUpdateHomeLinesDataAction();

    EXPECT_EQ(screen->zavroSelectLineModel(), lines[2]);
    EXPECT_EQ(lines[1]->zavroPingNum(), ping);
    EXPECT_EQ(lines[0]->zavroSelect(), ZavroNumber(1));
}

struct FailedListCase {
    const char* name;
    test_support::CannedAnswer answer;
    const char* message;
};

void PrintTo(const FailedListCase& param, std::ostream* out)
{
    *out << param.name;
}

class FailedLineList : public HomeScreenTest, public testing::WithParamInterface<FailedListCase> { };

// A failed first list shows one message, leaves the array empty and chooses nothing. A later start
// then re-requests the list instead of connecting.
TEST_P(FailedLineList, ShowsItsMessageChoosesNothingAndIsAskedAgainByTheStartButton)
{
    setAnswer("api/ZWgetServer", GetParam().answer);
    show();

    EXPECT_EQ(messages(), std::vector<std::string> { GetParam().message });
    EXPECT_TRUE(screen->dataZavroArray()->empty());
    EXPECT_EQ(screen->zavroSelectLineModel(), nullptr);
    // The panel was never refreshed.
    EXPECT_FALSE(screen->homeZavroBottomView()->zavroOpenStatus());
    EXPECT_FALSE(screen->homeZavroBottomView()->zavroPattern());

    setAnswer("api/ZWgetServer", { 200, "application/json", kThreeLines });
    // Sets the network flag directly, as no reachability status has been reported yet.
    ZavroNetStatusManager::shareInstance().setNetStatusZavro(true);
    startStop();
    ASSERT_TRUE(waitForLineAnswers(2));
    EXPECT_EQ(m_backend->status(), vpn::Status::Invalid) << "no tunnel call";
    EXPECT_EQ(screen->zavroOpenStatus(), HomeZavroViewController::zavroIdleStatus);
    EXPECT_EQ(screen->zavroSelectLineModel(), screen->dataZavroArray()->front());
    EXPECT_EQ(panelStatusText(), "开始");
}

// An empty server array, a refused code with its msg, an HTTP 502 and a JSON array each produce
// their own message; the array produces an empty one.
INSTANTIATE_TEST_SUITE_P(Home, FailedLineList,
    testing::Values(FailedListCase { "NoLines", { 200, "application/json", kNoLines }, "暂无线路数据" },
        FailedListCase { "RefusedShowsTheServiceMessage",
            { 200, "application/json", R"({"code":403,"msg":"服务维护中"})" }, "服务维护中" },
        FailedListCase { "TransportFailure", { 502, "application/json", "{}" }, "连接服务器失败,请检查您的网络" },
        FailedListCase { "AnswerThatIsNoRecord", { 200, "application/json", "[1,2]" }, "" }),
    [](const auto& info) { return std::string(info.param.name); });

// A refused reload shows the service's msg but keeps the loaded array equal to the one before.
TEST_F(HomeScreenTest, RefusedListLeavesTheLoadedLinesAsTheyWere)
{
    show();
    auto before = *screen->dataZavroArray();
    setAnswer("api/ZWgetServer", { 200, "application/json", R"({"code":500,"msg":"稍后再试"})" });

    screen->zavroGetLinesListAction();
    ASSERT_TRUE(waitForLineAnswers(2));

    EXPECT_EQ(*screen->dataZavroArray(), before);
    EXPECT_EQ(messages(), std::vector<std::string> { "稍后再试" });
}

TEST_F(HomeScreenTest, TunnelLeftConnectedIsStoppedBeforeTheRefreshIsSent)
{
    auto& tunnel = ZavroAcceManager::shareInstance();
    // A tunnel connected before the screen exists, so show() finds it already up.
    tunnel.connectZavroWithAddress("192.0.2.99", "k", "p", "u");
    dispatch.advance(kTunnelDelay);
    ASSERT_TRUE(tunnel.isZavroConnected());
    std::optional<vpn::Status> statusAtRefresh;
    // Records the service status at the first refresh request only; every path except the line
    // list gets the visitor answer.
    apiServer().setHandler([backend = m_backend, &statusAtRefresh](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/api/ZWyouke" && !statusAtRefresh)
            statusAtRefresh = backend->status();
        response.set_content(request.path == "/api/ZWgetServer" ? kThreeLines : kVisitorAnswer, "application/json");
    });

    show();

    // Disconnecting at refresh time shows that the stop was issued before the refresh was sent.
    EXPECT_EQ(statusAtRefresh, vpn::Status::Disconnecting);
    EXPECT_EQ(screen->zavroOpenStatus(), HomeZavroViewController::zavroIdleStatus);
    EXPECT_TRUE(log.contains("扎沃加速器连接已断开"));
    dispatch.advance(kTunnelDelay);
    EXPECT_EQ(m_backend->status(), vpn::Status::Disconnected);
    EXPECT_EQ(panelStatusText(), "开始");
}

struct RatingCase {
    const char* profile;
    long long launches;
    std::vector<services::ReviewRequestForm> requests;
};

void PrintTo(const RatingCase& param, std::ostream* out)
{
    *out << param.profile << " launch " << param.launches;
}

class RatingRequest : public HomeScreenTest, public testing::WithParamInterface<RatingCase> { };

// Only requests made during this show() are compared, by skipping those already recorded.
TEST_P(RatingRequest, AsksOnTheFirstLaunchAndEveryThird)
{
    foundation::Device::setCurrent(*foundation::Device::profileNamed(GetParam().profile));
    // The launch count stored before show(). With "phone", 1, 3, 6 and 9 ask in scene while 2, 4,
    // 5, 7 and 8 ask nothing; "phone-old" asks the plain way at 1 and 6 and not at 7.
    foundation::UserDefaults::standard().setInteger(GetParam().launches, "appOpenZavroNumber");
    auto before = services::StoreReview::shared().requests().size();

    show();

    const auto& all = services::StoreReview::shared().requests();
    std::vector<services::ReviewRequestForm> made(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    EXPECT_EQ(made, GetParam().requests);
}

using services::ReviewRequestForm;
const std::vector<ReviewRequestForm> kInScene { ReviewRequestForm::InScene };
const std::vector<ReviewRequestForm> kPlain { ReviewRequestForm::Plain };

INSTANTIATE_TEST_SUITE_P(Home, RatingRequest,
    testing::Values(RatingCase { "phone", 1, kInScene }, RatingCase { "phone", 2, {} }, RatingCase { "phone", 3, kInScene },
        RatingCase { "phone", 4, {} }, RatingCase { "phone", 5, {} }, RatingCase { "phone", 6, kInScene },
        RatingCase { "phone", 7, {} }, RatingCase { "phone", 8, {} }, RatingCase { "phone", 9, kInScene },
        RatingCase { "phone-old", 1, kPlain }, RatingCase { "phone-old", 6, kPlain }, RatingCase { "phone-old", 7, {} }),
    [](const auto& info) {
        std::string name = info.param.profile;
        // gtest names allow only letters, digits and underscores, so "phone-old" at 6 becomes
        // "phoneoldLaunch6".
        std::erase(name, '-');
        return name + "Launch" + std::to_string(info.param.launches);
    });

}
}
