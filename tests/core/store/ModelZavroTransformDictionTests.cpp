/*
 * Tests that the dictionary converter turns mapped records into foundation::Value trees. Each
 * declared property becomes a key in declaration order, absent or null fields become empty texts,
 * nested records and record lists are converted in turn, and keys the record does not declare are
 * dropped. storedFormOf runs a JSON answer through the mapper and then the converter. Several
 * tests read the result back with recordFromValue to show that the stored form maps again.
 * arrayOrZavroDicWithObject also copies plain arrays and objects through.
 */
#include "core/api/ZavroLinesModel.h"
#include "core/api/ZavroLoginDataNavitModel.h"
#include "core/api/ZavroLoginModel.h"
#include "core/api/ZavroRecordMapper.h"
#include "core/store/ModelZavroTransformDiction.h"

#include <gtest/gtest.h>

using foundation::Value;

namespace {

// Every answer passed in must map, since `reply` is dereferenced without a check; only its data
// part is converted.
Value storedFormOf(const char* visitorAnswer)
{
    auto reply = ZavroRecordMapper::recordFromJson<ZavroLoginModel>(visitorAnswer);
    return ModelZavroTransformDiction().dicZavroFromObject(reply->data());
}

TEST(ModelZavroTransformDiction, VisitorRecordIsStoredUnderPropertyNamesInDeclarationOrder)
{
    // The input lists `user` before `openad` and has a numeric `id` and an undeclared `extra`. The
    // stored form puts `openad` first, holds the id as the text "42" under userZavroId, drops
    // `extra` and fills each missing field such as area or phone with "".
    auto stored = storedFormOf(R"({"code":200,"data":{"user":{"viptime":"1700000000","id":42,"uuid":"u-1",
        "username":"游客","score":"5","extra":"dropped"},"openad":1}})");
    EXPECT_EQ(stored.dump(),
        R"({"openad":1,"user":{"area":"","del":"","userZavroId":"42","ispingjia":"","phone":"","score":"5",)"
        R"("token":"","username":"游客","uuid":"u-1","vip":"","viptime":"1700000000"}})");

    // Mapping the stored form again restores the identifiers, and phone stays empty rather than
    // absent.
    auto readBack = ZavroRecordMapper::recordFromValue<ZavroLoginDataNavitModel>(stored);
    ASSERT_TRUE(readBack && readBack->user());
    EXPECT_EQ(readBack->openad(), 1);
    EXPECT_EQ(readBack->user()->userZavroId(), "42");
    EXPECT_EQ(readBack->user()->uuid(), "u-1");
    EXPECT_EQ(readBack->user()->phone(), "");
}

TEST(ModelZavroTransformDiction, AbsentValuesBecomeEmptyTexts)
{
    struct Case {
        const char* answer;
        const char* stored;
    };
    // A missing or null field becomes "", a user that is not an object becomes "", and the text
    // "1.5" for openad is stored as the number 1.5.
    const Case cases[] {
        { R"({"data":{"openad":1}})", R"({"openad":1,"user":""})" },
        { R"({"data":{"openad":null,"user":null}})", R"({"openad":"","user":""})" },
        { R"({"data":{"openad":"1.5","user":"not an object"}})", R"({"openad":1.5,"user":""})" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedFormOf(c.answer).dump(), c.stored) << c.answer;

    // Readers of a record stored without a user find no identifiers at all.
    auto readBack = ZavroRecordMapper::recordFromValue<ZavroLoginDataNavitModel>(storedFormOf(cases[0].answer));
    ASSERT_TRUE(readBack);
    // A user stored as "" reads back as no user object.
    EXPECT_FALSE(readBack->user());
}

TEST(ModelZavroTransformDiction, NestedRecordsAndArraysOfRecords)
{
    auto lines = ZavroRecordMapper::recordFromJson<ZavroLinesModel>(
        R"({"code":200.0,"msg":"ok","data":{"server":[{"id":1,"xianlu":"A"},{"id":"2"}]}})");
    (*lines->data()->server())[0]->setZavroSelect(1);
    auto dictionary = ModelZavroTransformDiction().dicZavroFromObject(lines);
    // The code 200.0 keeps its floating form in the dump; ids 1 and "2" both become text.
    EXPECT_EQ(dictionary["code"].dump(), "200.0");
    EXPECT_EQ(dictionary["msg"], "ok");
    const auto& server = dictionary["data"]["server"];
    ASSERT_TRUE(server.is_array());
    ASSERT_EQ(server.size(), 2u);
    EXPECT_EQ(server[0].dump(), R"({"country":"","serverZavroId":"1","password":"","psk":"","server_ip":"",)"
                                R"("username":"","xianlu":"A","zavroSelect":1,"zavroPingNum":"","zavroDiuBaoNum":""})");
    EXPECT_EQ(server[1]["serverZavroId"], "2");

    // An empty server list stays an empty array, while the missing code and msg become "".
    auto empty = ZavroRecordMapper::recordFromJson<ZavroLinesModel>(R"({"data":{"server":[]}})");
    EXPECT_EQ(ModelZavroTransformDiction().dicZavroFromObject(empty).dump(),
        R"({"code":"","msg":"","data":{"server":[]}})");

    // A null record converts to an empty object, not to null.
    EXPECT_EQ(ModelZavroTransformDiction().dicZavroFromObject(nullptr), Value::object());
}

TEST(ModelZavroTransformDiction, ArrayOrDictionary)
{
    ModelZavroTransformDiction converter;
    auto first = std::make_shared<ZavroLoginDataNavitModel>();
    first->setOpenad(0);
    ZavroRecordList records { first, std::make_shared<ZavroLoginDataNavitModel>() };
    // Each record in a list is converted; a default-built record has no openad, so it shows "".
    EXPECT_EQ(converter.arrayOrZavroDicWithObject(records).dump(), R"([{"openad":0,"user":""},{"openad":"","user":""}])");
    EXPECT_EQ(converter.arrayOrZavroDicWithObject(ZavroRecordList {}), Value::array());

    struct Case {
        const char* object;
        const char* converted;
    };
    // Arrays and objects are copied with their keys in input order, a null inside them becomes {},
    // and any scalar or null at the top converts to null.
    const Case cases[] {
        { R"(["a",1,2.5,true,[3,{"k":"v"}]])", R"(["a",1,2.5,true,[3,{"k":"v"}]])" },
        { R"({"b":[1],"a":{"c":"d"}})", R"({"b":[1],"a":{"c":"d"}})" },
        { R"([null,{"n":null}])", R"([{},{"n":{}}])" },
        { R"("text")", "null" },
        { "5", "null" },
        { "true", "null" },
        { "null", "null" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(converter.arrayOrZavroDicWithObject(Value::parse(c.object)).dump(), c.converted) << c.object;
}

}
