/*
 * Tests net::formEncode and net::percentEscape. formEncode turns a foundation::Value object into
 * key=value pairs joined by '&', with keys sorted and values in their text form. Nested objects
 * and arrays become bracketed keys, and percentEscape escapes each key and value.
 */
#include "platform/net/FormEncoder.h"

#include <gtest/gtest.h>

namespace {

using foundation::Value;

TEST(FormEncoder, SortsKeysByCharacterCodeAcrossCase)
{
    Value fields = Value::object();
    fields["uid"] = "7";
    fields["_t"] = "1700000000";
    fields["ZWqstauts"] = "5";
    fields["pid"] = "3";
    fields["_a"] = "getdata";
    // Byte order, not case-insensitive order: 'Z' (0x5A) comes before '_' (0x5F), which comes
    // before lowercase letters.
    EXPECT_EQ(net::formEncode(fields), "ZWqstauts=5&_a=getdata&_t=1700000000&pid=3&uid=7");
}

TEST(FormEncoder, EscapesEverythingButUnreservedSlashAndQuestionMark)
{
    struct Case {
        const char* text;
        const char* escaped;
    } cases[] = {
        { "蜂窝网络", "%E8%9C%82%E7%AA%9D%E7%BD%91%E7%BB%9C" },
        { "a+b=c/d?e", "a%2Bb%3Dc/d?e" },
        { "Az09-._~", "Az09-._~" },
        { " ", "%20" },
        { ":#[]@", "%3A%23%5B%5D%40" },
        { "!$&'()*+,;=", "%21%24%26%27%28%29%2A%2B%2C%3B%3D" },
        { "%", "%25" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::percentEscape(c.text), c.escaped) << c.text;
}

TEST(FormEncoder, WritesValuesInTheirTextForm)
{
    Value fields = Value::object();
    fields["type"] = 0;
    fields["big"] = 1234567890123LL;
    fields["yes"] = true;
    fields["empty"] = "";
    fields["none"] = nullptr;
    // A null writes the key alone with no '=', an empty string keeps the '=', and true becomes 1.
    EXPECT_EQ(net::formEncode(fields), "big=1234567890123&empty=&none&type=0&yes=1");
}

TEST(FormEncoder, NestsDictionariesAndArrays)
{
    Value fields = Value::object();
    fields["list"] = Value::array({ "b", "a" });
    fields["map"] = Value::object();
    fields["map"]["z"] = "1";
    fields["map"]["a"] = Value::object({ { "k", "v" } });
    // Arrays repeat the key with an escaped "[]" and keep element order. Object members become
    // key[member] and are sorted at each level, so "a" comes before "z" inside map.
    EXPECT_EQ(net::formEncode(fields), "list%5B%5D=b&list%5B%5D=a&map%5Ba%5D%5Bk%5D=v&map%5Bz%5D=1");
}

}
