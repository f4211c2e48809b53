/*
 * Pins the rules of a ResponseDecoder built with a fixed list of content types and the status
 * range 200 to 299. A table maps a status, content type and body to one of three outcomes. These
 * are a parsed JSON value, no value and no error, or a response-domain error whose message names
 * the status class or the content type. Further cases check three things: a failing status wraps
 * the content-type error as its underlying error, bodies that are not JSON give a JSON-domain
 * parse error, and nesting past 512 levels is refused while exactly 512 parses.
 */
#include "platform/net/ResponseDecoder.h"

#include <gtest/gtest.h>

namespace {

// A new decoder for each call; its type list and its 200 to 299 range are what the table below is
// judged against.
net::ResponseDecoder decoder()
{
    return net::ResponseDecoder({ "application/json", "text/html", "text/json", "text/javascript", "text/plain", "image/gif" }, 200, 299);
}

enum class Outcome { Value, NoValue, Error };

struct Case {
    long status;
    const char* contentType;
    const char* body;
    // Chooses which branch of the switch below checks the row.
    Outcome outcome;
    const char* message; // the error's message, or the value's JSON
};

TEST(ResponseDecoder, DecidesWhichAnswersCount)
{
    // The rows show that parameters after a semicolon are ignored and that an empty or blank body
    // gives no value even for an unlisted type. A failing status wins over an empty body, as the
    // 404 row shows. The bounds are inclusive: 200 and 299 pass, while 199 and 300 fail.
    const Case cases[] = {
        { 200, "application/json", R"({"code":200,"msg":null})", Outcome::Value, R"({"code":200,"msg":null})" },
        { 200, "text/html; charset=UTF-8", R"({"a":1})", Outcome::Value, R"({"a":1})" },
        { 201, "image/gif", "[1,2]", Outcome::Value, "[1,2]" },
        { 299, "text/plain", "\"text\"", Outcome::Value, "\"text\"" },
        { 200, "application/json", "", Outcome::NoValue, "" },
        { 200, "application/json", " ", Outcome::NoValue, "" },
        { 204, "", "", Outcome::NoValue, "" },
        { 200, "application/xml", "", Outcome::NoValue, "" },
        { 200, "application/xml", "{}", Outcome::Error, "Request failed: unacceptable content-type: application/xml" },
        { 200, "", "{}", Outcome::Error, "Request failed: unacceptable content-type: " },
        { 500, "application/json", R"({"code":200})", Outcome::Error, "Request failed: internal server error (500)" },
        { 404, "text/html", "", Outcome::Error, "Request failed: not found (404)" },
        { 199, "application/json", "{}", Outcome::Error, "Request failed: informational (199)" },
        { 300, "application/json", "{}", Outcome::Error, "Request failed: multiple choices (300)" },
        { 599, "application/json", "{}", Outcome::Error, "Request failed: server error (599)" },
    };
    for (const auto& c : cases) {
        // Names the row in any failure raised inside the loop.
        SCOPED_TRACE(std::to_string(c.status) + " " + c.contentType + " " + c.body);
        auto outcome = decoder().decode(c.status, c.contentType, c.body);
        switch (c.outcome) {
        case Outcome::Value:
            // ASSERT returns from the whole test, so value is never dereferenced when it is
            // missing.
            ASSERT_FALSE(outcome.error);
            ASSERT_TRUE(outcome.value);
            EXPECT_EQ(outcome.value->dump(), c.message);
            break;
        case Outcome::NoValue:
            EXPECT_FALSE(outcome.error);
            EXPECT_FALSE(outcome.value);
            break;
        case Outcome::Error:
            EXPECT_FALSE(outcome.value);
            ASSERT_TRUE(outcome.error);
            // Every status and content-type error carries the HTTP status, including the
            // content-type errors on 200.
            EXPECT_EQ(outcome.error->domain, net::kResponseErrorDomain);
            EXPECT_EQ(outcome.error->message, c.message);
            EXPECT_EQ(outcome.error->statusCode, c.status);
            break;
        }
    }
}

TEST(ResponseDecoder, CarriesTheContentTypeErrorInsideTheStatusError)
{
    // 503 fails on both status and content type; the status error is the outer one and keeps the
    // other as underlying.
    auto outcome = decoder().decode(503, "application/octet-stream", "binary");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, static_cast<long>(net::ResponseErrorCode::UnacceptableStatusCode));
    EXPECT_EQ(outcome.error->message, "Request failed: service unavailable (503)");
    ASSERT_TRUE(outcome.error->underlying);
    EXPECT_EQ(outcome.error->underlying->message, "Request failed: unacceptable content-type: application/octet-stream");
}

TEST(ResponseDecoder, ReportsTheParsersErrorForABodyThatIsNotJson)
{
    // Two spaces here under text/html are a parse error, while a single space under
    // application/json gives no value in the table above; trailing text after valid JSON is also
    // refused.
    for (const char* body : { "<html>oops</html>", "{\"a\":", "  ", "{} trailing" }) {
        auto outcome = decoder().decode(200, "text/html", body);
        ASSERT_TRUE(outcome.error) << body;
        EXPECT_FALSE(outcome.value);
        EXPECT_EQ(outcome.error->domain, net::kJsonErrorDomain);
        EXPECT_NE(outcome.error->message.find("parse error"), std::string::npos) << outcome.error->message;
    }
}

TEST(ResponseDecoder, RefusesAnswersNestedDeeperThanTheBoundWithoutBuildingThem)
{
    // n opening then n closing brackets make n levels of nested arrays, so nested(2) is "[[]]".
    auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    // An object holding a later key is what once overflowed the worker's stack.
    const std::string tooDeep[] = {
        nested(513),
        R"({"code":)" + nested(1000000) + R"(,"msg":"x"})",
        [] {
            std::string objects;
            // 600 nested objects, each under key "a", holding the value 1 at the bottom.
            for (int level = 0; level < 600; ++level)
                objects += R"({"a":)";
            return objects + "1" + std::string(600, '}');
        }(),
    };
    for (const auto& body : tooDeep) {
        auto outcome = decoder().decode(200, "application/json", body);
        ASSERT_TRUE(outcome.error) << body.substr(0, 20);
        EXPECT_EQ(outcome.error->domain, net::kJsonErrorDomain);
        // The message names the bound of 512 however far past it the body goes.
        EXPECT_EQ(outcome.error->message, "JSON nested deeper than 512 levels");
    }
    // Exactly 512 levels is within the bound and must parse, while 513 above was refused.
    auto deepest = decoder().decode(200, "application/json", nested(512));
    ASSERT_FALSE(deepest.error);
    EXPECT_TRUE(deepest.value);
}

}
