/*
 * Exercises ZavroRecordMapper, which fills model records from parsed JSON values. Most tests map a
 * one-key object into a record whose property was preset with a sentinel, so each case shows
 * whether a JSON type sets, clears or leaves the property unchanged. Further tests check that
 * recordFromJson, recordFromValue and recordFromBytes give null for anything but an object, that
 * each model's key map picks the JSON key, and that whole replies map as expected. The helpers
 * describe and textNamed turn property values into comparable strings by going through the
 * record's generic property list.
 */
#include "core/api/ZavroFreeAlertModel.h"
#include "core/api/ZavroFreeModel.h"
#include "core/api/ZavroIntegralModel.h"
#include "core/api/ZavroLinesModel.h"
#include "core/api/ZavroLoginDataNavitModel.h"
#include "core/api/ZavroLoginModel.h"
#include "core/api/ZavroRecordMapper.h"
#include "core/api/ZavroRecordProperty.h"
#include "core/api/ZavroStatusModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using foundation::Value;

namespace {

constexpr auto kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr auto kInt64Min = std::numeric_limits<std::int64_t>::min();

// Labels the number by kind, so a failure or a textNamed result shows whether the mapper stored an
// integer or a floating value, and not only its magnitude.
std::string describe(const std::optional<ZavroNumber>& number)
{
    if (!number)
        return "absent";
    if (number->isInteger())
        return "integer " + std::to_string(number->integerValue());
    return "floating " + std::to_string(number->doubleValue());
}

struct TextCase {
    const char* json;
    // std::nullopt means the property ended up cleared.
    std::optional<std::string> expected;
};

// Every case starts from a record whose text already holds "old", so "unchanged" shows.
TEST(ZavroRecordMapper, TextPropertyRules)
{
    // Strings copy unchanged and integers keep all their digits, even beyond uint64 range.
    // Booleans become "1" and "0". Floats print in plain decimal with no exponent and no trailing
    // ".0", so 1e20 gives 100000000000000000000, 100.0 gives 100 and 1e-7 gives 0.0000001. null
    // clears the text, while objects and arrays leave "old" in place.
    const TextCase cases[] {
        { R"("hello")", "hello" },
        { R"("")", "" },
        { "12", "12" },
        { "-7", "-7" },
        { "18446744073709551615", "18446744073709551615" },
        { "true", "1" },
        { "false", "0" },
        { "1.5", "1.5" },
        { "-0.25", "-0.25" },
        { "1e20", "100000000000000000000" },
        { "1E2", "100" },
        { "100.0", "100" },
        { "1e-7", "0.0000001" },
        { "null", std::nullopt },
        { "{}", "old" },
        { R"({"a":1})", "old" },
        { "[]", "old" },
        { R"(["x"])", "old" },
    };
    for (const auto& c : cases) {
        ZavroStatusModel record;
        record.setMsg("old");
        // Wraps the case text as the value of "msg", so each case maps exactly one key into the
        // record's msg property.
        ZavroRecordMapper::fillRecord(record, Value::parse(std::string(R"({"msg":)") + c.json + "}"));
        EXPECT_EQ(record.msg(), c.expected) << c.json;
    }
}

struct NumberCase {
    const char* json;
    std::optional<ZavroNumber> expected;
    // Whether the stored number must be integer-kind. It is only checked when both the expected
    // and the actual number are present.
    bool integer;
};

// Every case starts from a record whose number already holds 5.
TEST(ZavroRecordMapper, NumberPropertyRules)
{
    // JSON numbers keep their kind, and integers too large for int64 become doubles. For strings,
    // only the exact spellings listed map to 1, 0 or cleared. "tRUE" and "yes " fall through to
    // numeric parsing and give 0. A string with a dot parses as a leading decimal: leading
    // whitespace is skipped and trailing text ignored, an unparseable string gives floating 0, and
    // a non-finite result such as 1.0e400 or "inf." clears. Without a dot, the leading integer is
    // read, so "1e5" gives 1, and it saturates at the int64 limits.
    const NumberCase cases[] {
        { "200", 200, true },
        { "200.0", 200, false },
        { "-3", -3, true },
        { "true", 1, true },
        { "false", 0, true },
        { "123456789012345678901234567890", 1.2345678901234568e29, false },
        { "18446744073709551615", 18446744073709551615.0, false },
        { R"("200")", 200, true },
        { R"("TRUE")", 1, true }, { R"("True")", 1, true }, { R"("true")", 1, true },
        { R"("YES")", 1, true }, { R"("Yes")", 1, true }, { R"("yes")", 1, true },
        { R"("FALSE")", 0, true }, { R"("False")", 0, true }, { R"("false")", 0, true },
        { R"("NO")", 0, true }, { R"("No")", 0, true }, { R"("no")", 0, true },
        { R"("NIL")", std::nullopt, false }, { R"("Nil")", std::nullopt, false },
        { R"("nil")", std::nullopt, false }, { R"("NULL")", std::nullopt, false },
        { R"("Null")", std::nullopt, false }, { R"("null")", std::nullopt, false },
        { R"x("(NULL)")x", std::nullopt, false }, { R"x("(Null)")x", std::nullopt, false },
        { R"x("(null)")x", std::nullopt, false }, { R"("<NULL>")", std::nullopt, false },
        { R"("<Null>")", std::nullopt, false }, { R"("<null>")", std::nullopt, false },
        { R"("tRUE")", 0, true },
        { R"("yes ")", 0, true },
        { R"("1.5")", 1.5, false },
        { R"("  -3.25abc")", -3.25, false },
        { R"("7.")", 7, false },
        { R"("abc.def")", 0, false },
        { R"("--1.5")", 0, false },
        { R"("+-1.5")", 0, false },
        { R"("--15")", 0, true },
        { R"("1.0e400")", std::nullopt, false },
        { R"("inf.")", std::nullopt, false },
        { R"("  -12abc")", -12, true },
        { R"("+7")", 7, true },
        { R"("\t 42")", 42, true },
        { R"("1e5")", 1, true },
        { R"("abc")", 0, true },
        { R"("")", 0, true },
        { R"("99999999999999999999")", kInt64Max, true },
        { R"("-99999999999999999999")", kInt64Min, true },
        { R"("-9223372036854775808")", kInt64Min, true },
        { "null", std::nullopt, false },
        { "{}", std::nullopt, false },
        { "[1]", std::nullopt, false },
    };
    for (const auto& c : cases) {
        ZavroStatusModel record;
        record.setCode(5);
        ZavroRecordMapper::fillRecord(record, Value::parse(std::string(R"({"code":)") + c.json + "}"));
        // The comparison uses ZavroNumber equality, so 200 and 200.0 match here. The separate kind
        // check below is what tells them apart.
        EXPECT_TRUE(record.code() == c.expected) << c.json << " gave " << describe(record.code());
        if (c.expected && record.code()) {
            EXPECT_EQ(record.code()->isInteger(), c.integer) << c.json;
        }
    }
}

// An object holding an empty array makes a nested record whose array is present but empty, not
// absent.
TEST(ZavroRecordMapper, NestedRecordIsMadeFilledInPlaceClearedOrKept)
{
    auto made = ZavroRecordMapper::recordFromJson<ZavroLinesModel>(R"({"data":{"server":[]}})");
    ASSERT_TRUE(made->data());
    EXPECT_EQ(made->data()->server()->size(), 0u);

    // When a nested record is already held, a string, a number or an array leave that same pointer
    // in place, and only null clears it.
    const std::pair<const char*, bool> kept[] { { R"("x")", true }, { "5", true }, { "[]", true }, { "null", false } };
    for (const auto& [json, stays] : kept) {
        ZavroLinesModel record;
        auto held = std::make_shared<ZavroLinesDataModel>();
        record.setData(held);
        ZavroRecordMapper::fillRecord(record, Value::parse(std::string(R"({"data":)") + json + "}"));
        EXPECT_EQ(record.data() == held, stays) << json;
        EXPECT_EQ(record.data() != nullptr, stays) << json;
    }

    // An object fills the record already held rather than replacing it.
    ZavroLoginModel login;
    auto user = std::make_shared<ZavroLoginDataUserModel>();
    user->setPhone("138");
    auto data = std::make_shared<ZavroLoginDataModel>();
    data->setUser(user);
    login.setData(data);
    // An object merges into the nested records already held. The test expects the same data and
    // user pointers to survive, keeping the old phone and adding the new uuid.
    ZavroRecordMapper::fillRecord(login, Value::parse(R"({"data":{"user":{"uuid":"u-1"}}})"));
    EXPECT_EQ(login.data(), data);
    EXPECT_EQ(login.data()->user(), user);
    EXPECT_EQ(user->phone(), "138");
    EXPECT_EQ(user->uuid(), "u-1");
}

// Array elements that are objects become records in their original order, and strings, numbers,
// null and nested arrays are dropped. The empty object still yields a record, with all its
// properties unset.
TEST(ZavroRecordMapper, ArraysKeepObjectsInOrderAndDropTheRest)
{
    auto lines = ZavroRecordMapper::recordFromJson<ZavroLinesDataModel>(
        R"({"server":[{"xianlu":"A"},"text",{"xianlu":"B"},5,null,[],{}]})");
    ASSERT_TRUE(lines->server());
    ASSERT_EQ(lines->server()->size(), 3u);
    EXPECT_EQ((*lines->server())[0]->xianlu(), "A");
    EXPECT_EQ((*lines->server())[1]->xianlu(), "B");
    EXPECT_FALSE((*lines->server())[2]->xianlu());

    // For a record that already holds an array, an object, a string or a number leave the array
    // untouched, and only null removes it.
    const std::pair<const char*, bool> kept[] { { "{}", true }, { R"("x")", true }, { "7", true }, { "null", false } };
    for (const auto& [json, stays] : kept) {
        ZavroLinesDataModel record;
        record.setServer(std::vector { std::make_shared<ZavroLinesDataInfoModel>() });
        ZavroRecordMapper::fillRecord(record, Value::parse(std::string(R"({"server":)") + json + "}"));
        EXPECT_EQ(record.server().has_value(), stays) << json;
    }
}

TEST(ZavroRecordMapper, OnlyJsonObjectsGiveRecords)
{
    // Arrays, scalars, empty or blank text, truncated or invalid JSON, a number beyond double
    // range, very deeply nested brackets and the last two byte sequences in msg must all yield
    // null instead of a record.
    const std::string notObjects[] {
        "[]", R"([{"code":200}])", "5", R"("text")", "null", "true", "", "   ", "{", R"({"code":200)",
        "not json", R"({"code":1e400})", std::string(100000, '[') + std::string(100000, ']'),
        R"({"code":)" + std::string(1000000, '[') + std::string(1000000, ']') + R"(,"msg":"x"})",
        std::string("{\"msg\":\"\xff\xfe\"}"), std::string("{\"msg\":\"\xc3\x28\"}"),
    };
    for (const auto& text : notObjects)
        EXPECT_EQ(ZavroRecordMapper::recordFromJson<ZavroStatusModel>(text), nullptr) << text.substr(0, 40);

    for (const char* value : { "[]", "5", "null" })
        EXPECT_EQ(ZavroRecordMapper::recordFromValue<ZavroStatusModel>(Value::parse(value)), nullptr) << value;
    // A default-constructed Value is also not an object and gives null.
    EXPECT_EQ(ZavroRecordMapper::recordFromValue<ZavroStatusModel>(Value()), nullptr);

    // Whitespace around the object is accepted, and an empty object gives a record with every
    // property unset.
    auto empty = ZavroRecordMapper::recordFromJson<ZavroStatusModel>(" {} ");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->code());
    EXPECT_FALSE(empty->msg());

    // recordFromBytes takes a byte span of UTF-8 text. Here the string "200" becomes the number
    // 200, and the multi-byte msg comes through as text.
    const std::string body = "{\"code\":\"200\",\"msg\":\"\xe6\x88\x90\xe5\x8a\x9f\"}";
    auto fromBytes = ZavroRecordMapper::recordFromBytes<ZavroStatusModel>(
        { reinterpret_cast<const std::uint8_t*>(body.data()), body.size() });
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(fromBytes->code(), 200);
    EXPECT_EQ(fromBytes->msg(), "成功");
}

struct KeyCase {
    // Builds the record as a chosen model type and returns it through the ZavroRecord base, so one
    // table can cover many models.
    std::function<std::shared_ptr<ZavroRecord>(const Value&)> map;
    const char* json;
    const char* property;
    std::optional<std::string> expected;
};

template <typename Record>
std::function<std::shared_ptr<ZavroRecord>(const Value&)> mapAs()
{
    return [](const Value& value) { return ZavroRecordMapper::recordFromValue<Record>(value); };
}

// Looks the property up by name in the record's property list and reads it through its reader.
// Text comes back as is, numbers are labelled by describe, and an unset value gives std::nullopt.
// A name not in the list fails the test rather than passing silently.
std::optional<std::string> textNamed(const ZavroRecord& record, std::string_view name)
{
    for (const auto& property : record.properties()) {
        if (property.name != name)
            continue;
        auto value = property.read(record);
        if (auto text = std::get_if<std::string>(&value))
            return *text;
        if (auto number = std::get_if<ZavroNumber>(&value))
            return describe(*number);
        return std::nullopt;
    }
    ADD_FAILURE() << "no property " << name;
    return std::nullopt;
}

TEST(ZavroRecordMapper, KeyMapsChooseTheJsonKey)
{
    // Several models read a property from a different JSON key: "id" feeds the various Id
    // properties, "switch" feeds zavroSwitch and "name" feeds zavroName. For those properties, a
    // key equal to the property's own name is then ignored. ZavroLoginDataUserNavitModel is the
    // reverse: it reads userZavroId by that name and ignores "id". zavroSwitch follows the number
    // string rules, so "yes" gives 1, "<null>" clears and "on" gives 0. Unknown keys are skipped.
    const KeyCase cases[] {
        { mapAs<ZavroLinesDataInfoModel>(), R"({"id":12})", "serverZavroId", "12" },
        { mapAs<ZavroLinesDataInfoModel>(), R"({"serverZavroId":"7"})", "serverZavroId", std::nullopt },
        { mapAs<ZavroLoginDataUserModel>(), R"({"id":"u9"})", "userZavroId", "u9" },
        { mapAs<ZavroLoginDataUserModel>(), R"({"userZavroId":"u9"})", "userZavroId", std::nullopt },
        { mapAs<ZavroLoginDataUserNavitModel>(), R"({"userZavroId":"u9"})", "userZavroId", "u9" },
        { mapAs<ZavroLoginDataUserNavitModel>(), R"({"id":"u9"})", "userZavroId", std::nullopt },
        { mapAs<ZavroFreeExchangeModel>(), R"({"id":3})", "zavroExchangeId", "3" },
        { mapAs<ZavroFreeTaskModel>(), R"({"id":"t1"})", "zavroTaskId", "t1" },
        { mapAs<ZavroFreeAlertModel>(), R"({"switch":"yes"})", "zavroSwitch", "integer 1" },
        { mapAs<ZavroFreeAlertModel>(), R"({"switch":"<null>"})", "zavroSwitch", std::nullopt },
        { mapAs<ZavroFreeAlertModel>(), R"({"switch":"on"})", "zavroSwitch", "integer 0" },
        { mapAs<ZavroFreeAlertModel>(), R"({"zavroSwitch":1})", "zavroSwitch", std::nullopt },
        { mapAs<ZavroIntegralDataModel>(), R"({"id":44})", "zavroIntegralId", "44" },
        { mapAs<ZavroIntegralDataModel>(), R"({"name":"签到"})", "zavroName", "签到" },
        { mapAs<ZavroIntegralDataModel>(), R"({"zavroName":"x"})", "zavroName", std::nullopt },
        { mapAs<ZavroStatusModel>(), R"({"msg":"ok","unknown":1})", "msg", "ok" },
    };
    for (const auto& c : cases) {
        auto record = c.map(Value::parse(c.json));
        ASSERT_TRUE(record) << c.json;
        EXPECT_EQ(textNamed(*record, c.property), c.expected) << c.json << " " << c.property;
    }
}

// The string code "200" becomes 200 and the "broken" entry is dropped. A null xianlu stays unset,
// numeric id 12 becomes the text "12", and zavroSelect, which is absent from the JSON, stays
// unset.
TEST(ZavroRecordMapper, AnswersAsTheScreensReadThem)
{
    auto lines = ZavroRecordMapper::recordFromJson<ZavroLinesModel>(R"({
        "code": "200", "msg": "ok",
        "data": {"server": [
            {"id": 12, "country": "日本", "xianlu": null, "server_ip": "1.2.3.4", "psk": "k", "username": "u", "password": "p"},
            "broken",
            {"id": "13", "xianlu": "东京"}
        ]}})");
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->code(), 200);
    const auto& server = *lines->data()->server();
    ASSERT_EQ(server.size(), 2u);
    EXPECT_EQ(server[0]->serverZavroId(), "12");
    EXPECT_EQ(server[0]->country(), "日本");
    EXPECT_FALSE(server[0]->xianlu());
    EXPECT_EQ(server[0]->server_ip(), "1.2.3.4");
    EXPECT_FALSE(server[0]->zavroSelect());
    EXPECT_EQ(server[1]->serverZavroId(), "13");
    EXPECT_EQ(server[1]->xianlu(), "东京");

    // A code of 200.0 equals 200 and score 30 is stored as the text "30". The empty task object
    // gives a record whose every property reads as std::monostate, and switch "yes" gives 1.
    auto free = ZavroRecordMapper::recordFromJson<ZavroFreeModel>(R"({
        "code": 200.0,
        "data": {"score": 30, "task": [{}], "exchange": [{"id": 1, "reward": "7天"}],
                 "alert": {"switch": "yes", "ok": "好"}}})");
    ASSERT_TRUE(free);
    EXPECT_EQ(free->code(), 200);
    EXPECT_EQ(free->data()->score(), "30");
    ASSERT_EQ(free->data()->task()->size(), 1u);
    const auto& task = *free->data()->task()->front();
    for (const auto& property : task.properties())
        EXPECT_TRUE(std::holds_alternative<std::monostate>(property.read(task))) << property.name;
    EXPECT_EQ(free->data()->exchange()->front()->zavroExchangeId(), "1");
    EXPECT_EQ(free->data()->alert()->zavroSwitch(), 1);

    // The data array sits at the top level of data, and its non-object element 3 is dropped.
    auto history = ZavroRecordMapper::recordFromJson<ZavroIntegralModel>(
        R"({"code":200,"data":[{"id":1,"name":"看广告","score":"+5","addtime":"1700000000"},3]})");
    ASSERT_EQ(history->data()->size(), 1u);
    EXPECT_EQ(history->data()->front()->zavroName(), "看广告");
}

// The same stored object maps differently by model. The Navit user reads the "userZavroId" key,
// while ZavroLoginDataUserModel reads "id" from that same user object.
TEST(ZavroRecordMapper, StoredRecordReadsThroughTheMirror)
{
    const auto stored = Value::parse(R"({"openad": 1, "user": {"id": "x", "userZavroId": "42", "uuid": "u-7"}})");
    auto navit = ZavroRecordMapper::recordFromValue<ZavroLoginDataNavitModel>(stored);
    ASSERT_TRUE(navit && navit->user());
    EXPECT_EQ(navit->openad(), 1);
    EXPECT_EQ(navit->user()->userZavroId(), "42");
    EXPECT_EQ(navit->user()->uuid(), "u-7");
    EXPECT_EQ(ZavroRecordMapper::recordFromValue<ZavroLoginDataUserModel>(stored["user"])->userZavroId(), "x");

    // An empty string where the user object belongs leaves user unset, and an empty openad string
    // gives 0 by the numeric string rules.
    auto noUser = ZavroRecordMapper::recordFromValue<ZavroLoginDataNavitModel>(
        Value::parse(R"({"openad": "", "user": ""})"));
    ASSERT_TRUE(noUser);
    EXPECT_FALSE(noUser->user());
    EXPECT_EQ(noUser->openad(), 0);
}

}
