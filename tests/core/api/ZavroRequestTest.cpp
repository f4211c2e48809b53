/*
 * Drives ZavroAcceNetManager calls against the ApiTest fixture's recording server and inspects
 * what was sent: paths, the sorted form-body keys, percent-encoding, the common fields and their
 * MD5 signature, the headers and the uid taken from stored user data. Each test starts a call with
 * a result's block() callback, waits for it, then reads onlyRequest() or apiServer().requests().
 * Two tests call ZavroNetEncryptManager directly to see how it fills the common fields and what it
 * logs while signing.
 */
#include "ApiTestServer.h"

#include "core/api/ZavroNetEncryptManager.h"
#include "core/store/ZavroStatisticsManager.h"
#include "core/store/ZavroUserDataManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/Settings.h"

#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"

namespace {

using foundation::Value;

// Keys are sorted by character code. '_' sorts after uppercase letters and before lowercase ones,
// so "ZWqstauts" comes first and "pid" and "uid" come after the underscore fields. The task id "3"
// is sent as pid and "50" as ZWqstauts.
TEST_F(ApiTest, CompletionBodyListsItsKeysInCharacterCodeOrder)
{
    ApiResult<std::shared_ptr<ZavroStatusModel>> result;
    ZavroAcceNetManager::zavroExchangeTaskWithTaskId("3", "50", result.block());
    ASSERT_TRUE(result.wait());
    auto request = onlyRequest();
    EXPECT_EQ(request.path, "/api/ZWcomplete");
    EXPECT_EQ(keysOf(request.body), (std::vector<std::string> { "ZWqstauts", "_a", "_l", "_s", "_sign", "_sv", "_t", "_v", "pid", "uid" }));
    EXPECT_EQ(request.params.find("ZWqstauts")->second, "50");
    EXPECT_EQ(request.params.find("pid")->second, "3");
    EXPECT_EQ(request.params.find("_a")->second, "getdata");
    EXPECT_EQ(request.params.find("_l")->second, "zh-Hans-CN");
    EXPECT_EQ(request.params.find("_s")->second, "iphone");
    EXPECT_EQ(request.params.find("_v")->second, foundation::Bundle::main().stringForKey("CFBundleShortVersionString").value_or(""));
    ASSERT_TRUE(result.reply);
    EXPECT_EQ(result.reply->code(), ZavroNumber(200));
}

// The token comes from ZAVRO_ATTRIBUTION_TOKEN. In it, '+' and '=' are escaped but '/' is not. A
// space becomes %20 rather than '+', and non-ASCII text is escaped byte by byte as UTF-8.
TEST_F(ApiTest, EscapesNonAsciiAndReservedCharacters)
{
    test_support::ScopedEnvironment environment;
    environment.set("ZAVRO_ATTRIBUTION_TOKEN", "ab+cd=/ef");
    ApiResult<std::shared_ptr<ZavroStatusModel>> report;
    ZavroAcceNetManager::zavroConnectServersFiledWithPhoneName("iPhone 7", "203.0.113.9", "蜂窝网络", "-1", report.block());
    ASSERT_TRUE(report.wait());
    ApiResult<std::optional<Value>> statistics;
    ZavroAcceNetManager::zavroSendMsgWithType(0, "233", "", "", statistics.block());
    ASSERT_TRUE(statistics.wait());

    auto requests = apiServer().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].body.find("networktype=%E8%9C%82%E7%AA%9D%E7%BD%91%E7%BB%9C&"), std::string::npos) << requests[0].body;
    EXPECT_NE(requests[0].body.find("phone=iPhone%207&server_ip=203.0.113.9&uid=-1"), std::string::npos) << requests[0].body;
    EXPECT_NE(requests[1].body.find("&token=ab%2Bcd%3D/ef&"), std::string::npos) << requests[1].body;
}

// Empty arguments are still sent as empty values. appid comes from foundation::storeId and device
// from ZavroStatisticsManager, both next to the common underscore fields.
TEST_F(ApiTest, StatisticsReportSendsItsSevenOwnFields)
{
    ApiResult<std::optional<Value>> result;
    ZavroAcceNetManager::zavroSendMsgWithType(0, "233", "", "", result.block());
    ASSERT_TRUE(result.wait());
    auto request = onlyRequest();
    EXPECT_EQ(request.path, "/api/ZWtongji");
    EXPECT_EQ(keysOf(request.body), (std::vector<std::string> { "_a", "_l", "_s", "_sign", "_sv", "_t", "_v", "appid", "device", "msg", "out_trade_no", "productId", "token", "type" }));
    EXPECT_NE(request.body.find("&msg=233&out_trade_no=&productId=&token="), std::string::npos) << request.body;
    EXPECT_TRUE(request.body.ends_with("&type=0")) << request.body;
    EXPECT_NE(request.body.find("appid=" + foundation::storeId() + "&device=" + ZavroStatisticsManager::zavroNormalGetDeviceNumAction() + "&"), std::string::npos);
    ASSERT_TRUE(result.reply);
    EXPECT_EQ((*result.reply)["code"], 200);
}

// _sign is the MD5 hex of _l, _t, _v, _s and _sv followed by "getdata" and the salt.
// Request-specific fields are not covered, so two different requests made within the same second
// (the same _t) carry the same signature.
TEST_F(ApiTest, SignatureCoversOnlyTheCommonFieldsOfTheSecond)
{
    // Two requests may straddle a second; a few tries find a pair within one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        apiServer().clearRequests();
        ApiResult<std::shared_ptr<ZavroStatusModel>> first;
        ApiResult<std::shared_ptr<ZavroStatusModel>> second;
        ZavroAcceNetManager::zavroExchangeTaskWithTaskId("1", "10", first.block());
        ZavroAcceNetManager::zavroExchangeMenberTimeWithTimeId("99", second.block());
        ASSERT_TRUE(first.wait());
        ASSERT_TRUE(second.wait());
        auto requests = apiServer().requests();
        ASSERT_EQ(requests.size(), 2u);
        auto field = [](const test_support::RecordedRequest& request, const char* key) { return request.params.find(key)->second; };
        for (const auto& request : requests) {
            auto input = field(request, "_l") + field(request, "_t") + field(request, "_v") + field(request, "_s") + field(request, "_sv") + "getdata";
            EXPECT_EQ(field(request, "_sign"), foundation::md5Hex(input + foundation::signingSalt()));
        }
        // A differing _t means the pair straddled a second boundary, so the loop retries, up to
        // three times.
        if (field(requests[0], "_t") != field(requests[1], "_t"))
            continue;
        EXPECT_EQ(field(requests[0], "_sign"), field(requests[1], "_sign"));
        return;
    }
    FAIL() << "no two requests within one second";
}

// The one log line is the signing input with "<salt>" written in place of the salt, and the salt
// itself appears in no line. Fields are inserted in the order _a, _l, _t, _v, _s, _sv, _sign.
TEST_F(ApiTest, LogsTheSigningInputWithoutTheSalt)
{
    std::vector<std::string> lines;
    Value fields = Value::object();
    {
        test_support::LogCapture capture;
        ZavroNetEncryptManager::getZavroEncryptedInformation(fields);
        lines = capture.lines();
    }

    std::string input = fields["_l"].get<std::string>() + fields["_t"].get<std::string>() + fields["_v"].get<std::string>()
        + fields["_s"].get<std::string>() + fields["_sv"].get<std::string>() + "getdata";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], input + "<salt>");
    for (const auto& line : lines)
        EXPECT_EQ(line.find(foundation::signingSalt()), std::string::npos);
    std::vector<std::string> order;
    for (const auto& item : fields.items())
        order.push_back(item.key());
    EXPECT_EQ(order, (std::vector<std::string> { "_a", "_l", "_t", "_v", "_s", "_sv", "_sign" }));
}

// The first entry of ZAVRO_LANGUAGES is sent. A one-character entry such as "x" is replaced by
// "en", while the two-character "de" is kept.
TEST_F(ApiTest, SendsAShortFirstLanguageAsEnglish)
{
    struct Case {
        const char* languages;
        const char* sent;
    } cases[] = { { "x,zh-Hans-CN", "en" }, { "zh-Hant-TW,en", "zh-Hant-TW" }, { "de", "de" } };
    test_support::ScopedEnvironment environment;
    for (const auto& c : cases) {
        environment.set("ZAVRO_LANGUAGES", c.languages);
        Value fields = Value::object();
        ZavroNetEncryptManager::getZavroEncryptedInformation(fields);
        EXPECT_EQ(fields["_l"], c.sent) << c.languages;
    }
}

// User-Agent is assembled from the bundle's short version, the device's system version and its
// scale printed with two decimals, which this test rebuilds the same way.
TEST_F(ApiTest, SendsTheHeadersBuiltWhenTheClientWasMade)
{
    ApiResult<std::shared_ptr<ZavroContactModel>> result;
    ZavroAcceNetManager::zavroGetContactInformationResultZavroBlock(result.block());
    ASSERT_TRUE(result.wait());
    auto headers = onlyRequest().headers;
    EXPECT_EQ(headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
    EXPECT_EQ(headers.find("Accept-Language")->second, "zh-Hans-CN;q=1, en-US;q=0.9, ja-JP;q=0.8, fr;q=0.7, de-AT;q=0.6, es;q=0.5");
    const auto& device = foundation::Device::current();
    char scale[16];
    std::snprintf(scale, sizeof scale, "%0.2f", device.scale);
    EXPECT_EQ(headers.find("User-Agent")->second,
        "ZavroAccelerator/" + foundation::Bundle::main().stringForKey("CFBundleShortVersionString").value_or("") + " (iPhone; iOS "
            + device.systemVersion + "; Scale/" + scale + ")");
}

// uid comes from the stored user record's userZavroId if one is saved, otherwise from the tourist
// record, otherwise it is empty. A stored record whose user is an empty string also gives an empty
// uid.
TEST_F(ApiTest, NamesTheUserByTheStoredUserRecordFirst)
{
    auto stored = [](const char* id) { return Value { { "openad", 1 }, { "user", { { "userZavroId", id }, { "uuid", std::string("u-") + id } } } }; };
    struct Case {
        std::optional<Value> visitor;
        std::optional<Value> user;
        const char* uid;
    } cases[] = {
        { std::nullopt, std::nullopt, "" },
        { stored("11"), std::nullopt, "11" },
        { stored("11"), stored("22"), "22" },
        { Value { { "openad", "" }, { "user", "" } }, std::nullopt, "" },
    };
    for (const auto& c : cases) {
        // Both keys are removed before each case so a record saved by an earlier case or test
        // cannot decide the uid.
        foundation::UserDefaults::standard().removeObjectForKey("ZavroTouristData");
        foundation::UserDefaults::standard().removeObjectForKey("ZavroUserData");
        if (c.visitor)
            ZavroUserDataManager::saveZavroTouristDataWithData(*c.visitor);
        if (c.user)
            ZavroUserDataManager::saveZavroUserDataWithData(*c.user);
        apiServer().clearRequests();
        ApiResult<std::shared_ptr<ZavroFreeModel>> result;
        ZavroAcceNetManager::zavroGetTaskListResultZavroBlock(result.block());
        ASSERT_TRUE(result.wait());
        auto request = onlyRequest();
        EXPECT_TRUE(request.body.ends_with(std::string("&uid=") + c.uid)) << request.body;
    }
}

}
