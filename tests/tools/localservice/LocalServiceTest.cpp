/*
 * Drives LocalService directly through handle(), with no server between. Requests are signed by
 * signedFields, and the clock is pinned to m_now so time stamps and membership ends can be checked
 * exactly. Each fixture test gets a fresh service with no state file; the last test builds two
 * services on one state file to check persistence.
 */
#include "tools/localservice/LocalService.h"

#include "platform/foundation/Md5.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using foundation::Value;
using localservice::Fields;

// The same salt goes to the service and to signedFields, so the signatures they compute agree.
const std::string kSalt = "TestSalt0123456789TestSalt0123456789TestSalt0123456789TestSalt01";

Fields signedFields(Fields fields)
{
    Fields common = { { "_a", "getdata" }, { "_l", "zh-Hans-CN" }, { "_t", "1700000000" }, { "_v", "1.0" }, { "_s", "iphone" }, { "_sv", "16.7" } };
    // The signed text is _l, _t, _v, _s, _sv and _a in that order, then the salt. Changing any of
    // these fields without recomputing _sign makes the signature wrong.
    common["_sign"] = foundation::md5Hex("zh-Hans-CN1700000000" "1.0" "iphone" "16.7" "getdata" + kSalt);
    fields.insert(common.begin(), common.end());
    return fields;
}

class LocalServiceTest : public testing::Test {
protected:
    Value call(const std::string& path, const Fields& fields)
    {
        auto answer = m_service.handle(path, signedFields(fields));
        // Even refusals come back as HTTP 200; the verdict is the JSON "code".
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_EQ(answer.contentType, "application/json");
        return Value::parse(answer.body);
    }

    std::string registerVisitor(const std::string& uuid)
    {
        // Answers the id as a string, ready to pass as "uid".
        return call("api/ZWyouke", { { "uuid", uuid } })["data"]["user"]["id"];
    }

    std::int64_t m_now { 1700000000 };
    localservice::LocalService m_service { kSalt };

    void SetUp() override
    {
        // The service reads the clock through this lambda, so a test that advances m_now moves the
        // service's time.
        m_service.setClock([this] { return m_now; });
    }
};

TEST_F(LocalServiceTest, RefusesRequestsWhoseSignatureIsWrongOrMissing)
{
    // These calls use handle() rather than call(), which would sign the fields again and hide the
    // broken signature.
    auto wrong = signedFields({});
    wrong["_sign"] = "0123456789abcdef0123456789abcdef";
    auto tampered = signedFields({});
    // Changing the signed time without recomputing _sign gives a mismatch.
    tampered["_t"] = "1700000001";
    auto missing = signedFields({});
    missing.erase("_sv");
    for (const auto& fields : { wrong, tampered, missing, Fields {} }) {
        for (const char* path : { "api/ZWgetServer", "api/ZWyouke", "api/ZWtongji" }) {
            auto answer = Value::parse(m_service.handle(path, fields).body);
            EXPECT_EQ(answer["code"], 403) << path;
            EXPECT_EQ(answer["msg"], "签名错误");
        }
    }
}

TEST_F(LocalServiceTest, KeepsTheVisitorRecordOfAUuid)
{
    // A new visitor starts with a score of "0".
    auto first = call("api/ZWyouke", { { "uuid", "1700000000000abcdefghijklmno" } });
    EXPECT_EQ(first["code"], 200);
    const auto& user = first["data"]["user"];
    EXPECT_EQ(user["uuid"], "1700000000000abcdefghijklmno");
    EXPECT_EQ(user["score"], "0");
    // A second registration with the same uuid returns the stored record unchanged, with the same
    // id.
    EXPECT_EQ(call("api/ZWyouke", { { "uuid", "1700000000000abcdefghijklmno" } })["data"]["user"], user);
    EXPECT_NE(registerVisitor("another"), user["id"]);
    // A missing uuid is refused with code 400 inside a 200 answer.
    EXPECT_EQ(call("api/ZWyouke", {})["code"], 400);
}

TEST_F(LocalServiceTest, ListsALineForEachCountryWithAFlag)
{
    auto answer = call("api/ZWgetServer", {});
    std::vector<std::string> countries;
    for (const auto& line : answer["data"]["server"]) {
        countries.push_back(line["country"]);
        for (const char* key : { "id", "xianlu", "server_ip", "username", "password", "psk" })
            EXPECT_TRUE(line[key].is_string()) << key;
    }
    // The order of the lines is part of what is checked.
    EXPECT_EQ(countries, (std::vector<std::string> { "中国", "香港", "日本", "韩国", "新加坡", "美国", "英国", "法国", "德国", "俄罗斯", "菲律宾" }));
}

TEST_F(LocalServiceTest, FirstLineCanTakeARealRespondersEndpoint)
{
    auto before = call("api/ZWgetServer", {})["data"]["server"];
    // Only the first line's four endpoint keys change; its name and the other lines stay as
    // before.
    m_service.setFirstLineEndpoint({ { "server_ip", "192.0.2.1" }, { "username", "lab-user" }, { "password", "lab-pw" }, { "psk", "lab-psk" } });
    auto after = call("api/ZWgetServer", {})["data"]["server"];
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0]["xianlu"], before[0]["xianlu"]);
    EXPECT_EQ(after[0]["server_ip"], "192.0.2.1");
    EXPECT_EQ(after[0]["username"], "lab-user");
    EXPECT_EQ(after[0]["password"], "lab-pw");
    EXPECT_EQ(after[0]["psk"], "lab-psk");
    EXPECT_EQ(after[1], before[1]);
}

TEST_F(LocalServiceTest, AnswersTheContactLinkAsAMailAddress)
{
    auto answer = call("api/ZWgetEmail", {});
    EXPECT_EQ(answer["code"], 200);
    ASSERT_TRUE(answer["data"].is_string());
    // Only the "mailto:" scheme is checked, not the address.
    EXPECT_TRUE(answer["data"].get<std::string>().starts_with("mailto:")) << answer["data"];
}

TEST_F(LocalServiceTest, CompletionsAddPointsAndExchangesSpendThemOnMembershipTime)
{
    std::string uid = registerVisitor("points");
    auto tasks = call("api/ZWtask", { { "uid", uid } })["data"]["task"];
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[0]["type"], "1");

    // Task 2 pays 50 and can be done once, so the repeat is refused.
    EXPECT_EQ(call("api/ZWcomplete", { { "uid", uid }, { "pid", "2" }, { "ZWqstauts", "50" } })["code"], 200);
    EXPECT_EQ(call("api/ZWcomplete", { { "uid", uid }, { "pid", "2" }, { "ZWqstauts", "50" } })["code"], 400) << "once only";
    // The points claimed must be "0" or exactly the task's score (10 for task 1).
    EXPECT_EQ(call("api/ZWcomplete", { { "uid", uid }, { "pid", "1" }, { "ZWqstauts", "999" } })["code"], 400);
    EXPECT_EQ(call("api/ZWcomplete", { { "uid", uid }, { "pid", "1" }, { "ZWqstauts", "10" } })["code"], 200);
    auto list = call("api/ZWtask", { { "uid", uid } })["data"];
    // 50 + 10 = 60.
    EXPECT_EQ(list["score"], "60");
    EXPECT_EQ(list["task"][1]["completed"], "1");

    // Offer 2 costs 120, more than the balance of 60.
    EXPECT_EQ(call("api/ZWexchange", { { "uid", uid }, { "pid", "2" } })["code"], 400) << "120 points needed";
    m_now += 100;
    // Offer 1 costs 20, leaving 40. The visitor's viptime, set at registration, is older than the
    // new now, so membership runs from now plus one day.
    EXPECT_EQ(call("api/ZWexchange", { { "uid", uid }, { "pid", "1" } })["code"], 200);
    auto user = call("api/ZWyouke", { { "uuid", "points" } })["data"]["user"];
    EXPECT_EQ(user["score"], "40");
    EXPECT_EQ(user["viptime"], std::to_string(m_now + 86400));
    EXPECT_EQ(user["vip"], "1");

    auto log = call("api/ZWscorelog", { { "uid", uid } })["data"];
    // The newest entry comes first: the exchange (-20), then task 1 (10), then task 2 (50).
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0]["score"], "-20");
    EXPECT_EQ(log[0]["name"], "1天会员");
    EXPECT_EQ(log[2]["score"], "50");
}

TEST_F(LocalServiceTest, RefusesUnknownUsersAndBadFields)
{
    // Each case fails for a different reason: an empty uid, an unknown uid, an offer id that
    // doesn't exist, an appid that isn't 10 digits, and a missing server_ip.
    struct Case {
        const char* path;
        Fields fields;
    } cases[] = {
        { "api/ZWtask", { { "uid", "" } } },
        { "api/ZWscorelog", { { "uid", "9999" } } },
        { "api/ZWcomplete", { { "uid", "9999" }, { "pid", "1" }, { "ZWqstauts", "10" } } },
        { "api/ZWexchange", { { "uid", registerVisitor("x") }, { "pid", "77" } } },
        { "api/ZWtongji", { { "appid", "12" }, { "device", "d" }, { "type", "0" } } },
        { "api/ZWServerError", {} },
    };
    for (const auto& c : cases) {
        auto answer = call(c.path, c.fields);
        EXPECT_NE(answer["code"], 200) << c.path;
        EXPECT_FALSE(answer["msg"].get<std::string>().empty()) << c.path;
    }
    // A 10-digit appid with device and type passes; an extra field is ignored.
    auto statistics = call("api/ZWtongji", { { "appid", "1598765432" }, { "device", "d" }, { "type", "0" }, { "msg", "233" } });
    EXPECT_EQ(statistics["code"], 200);
}

TEST_F(LocalServiceTest, ServesThePagesAndNothingElse)
{
    // Pages are answered without a signature.
    EXPECT_EQ(m_service.handle("voys.html", {}).contentType, "text/html; charset=utf-8");
    EXPECT_NE(m_service.handle("vofw.html", {}).body.find("服务条款"), std::string::npos);
    // An unknown API path is 404 even when signed.
    EXPECT_EQ(m_service.handle("api/ZWother", signedFields({})).status, 404);
}

TEST(LocalServiceState, KeepsVisitorsAndPointsInTheStateFile)
{
    // The process id in the name keeps concurrent test programs off each other's file.
    auto file = std::filesystem::temp_directory_path() / ("zavro-service-state-" + std::to_string(getpid()) + ".json");
    std::string uid;
    {
        localservice::LocalService service(kSalt, file);
        uid = Value::parse(service.handle("api/ZWyouke", signedFields({ { "uuid", "kept" } })).body)["data"]["user"]["id"];
        // Task 3 pays 5 points, and completing it saves the state file before the service goes out
        // of scope.
        service.handle("api/ZWcomplete", signedFields({ { "uid", uid }, { "pid", "3" }, { "ZWqstauts", "5" } }));
    }
    localservice::LocalService restarted(kSalt, file);
    auto user = Value::parse(restarted.handle("api/ZWyouke", signedFields({ { "uuid", "kept" } })).body)["data"]["user"];
    EXPECT_EQ(user["id"], uid);
    EXPECT_EQ(user["score"], "5");
    std::filesystem::remove(file);
}

}
