/*
 * Turns a status, a content type and a body into an HttpOutcome, checking the content type and the
 * status before any JSON is parsed. A refused content type becomes the underlying error of a
 * refused status, so both reasons reach the caller. Parsing goes through parseBoundedJson(); only
 * when that fails is the body parsed again with a SAX handler that builds nothing, to recover a
 * message for the error.
 */
#include "platform/net/ResponseDecoder.h"

#include "platform/foundation/BoundedJson.h"
#include "platform/net/HttpStatusText.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace net {

namespace {

// "Text/HTML; charset=utf-8" names the media type "text/html".
std::string mediaType(const std::string& contentType)
{
    // Everything from the first semicolon on is dropped, blanks and tabs are trimmed, and letters
    // are lowered; " ;x" gives an empty type.
    auto end = contentType.find(';');
    std::string type = contentType.substr(0, end);
    auto first = type.find_first_not_of(" \t");
    auto last = type.find_last_not_of(" \t");
    if (first == std::string::npos)
        return {};
    type = type.substr(first, last - first + 1);
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type;
}

// Runs the parser once more, without building a value, only to learn its error text.
class ParseErrorCatcher final : public nlohmann::json_sax<foundation::Value> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override
    {
        m_message = error.what();
        return false;
    }

    // If the parse stops with neither a syntax error nor too deep a nesting, this default message
    // is the one reported.
    std::string m_message { "the data is not valid JSON" };

private:
    bool enter()
    {
        // The depth counts open objects and arrays; the first container past kMaximumJsonDepth
        // stops the parse, with a message that names the limit.
        if (++m_depth <= foundation::kMaximumJsonDepth)
            return true;
        m_message = "JSON nested deeper than " + std::to_string(foundation::kMaximumJsonDepth) + " levels";
        return false;
    }
    bool leave()
    {
        --m_depth;
        return true;
    }

    int m_depth { 0 };
};

std::string parserError(const std::string& body)
{
    ParseErrorCatcher catcher;
    foundation::Value::sax_parse(body, &catcher);
    return catcher.m_message;
}

}

ResponseDecoder::ResponseDecoder(std::vector<std::string> acceptedContentTypes, long minimumStatus, long maximumStatus)
    : m_acceptedContentTypes(std::move(acceptedContentTypes))
    , m_minimumStatus(minimumStatus)
    , m_maximumStatus(maximumStatus)
{
}

std::optional<HttpError> ResponseDecoder::contentTypeError(const std::string& contentType, const std::string& body) const
{
    // A body that is empty is never refused for its type. A non-empty body with a missing or
    // unlisted type is refused; the match is exact against the configured list, so a configured
    // entry with capitals never matches.
    if (body.empty())
        return std::nullopt;
    auto type = mediaType(contentType);
    if (!type.empty() && std::find(m_acceptedContentTypes.begin(), m_acceptedContentTypes.end(), type) != m_acceptedContentTypes.end())
        return std::nullopt;
    return HttpError { kResponseErrorDomain, static_cast<long>(ResponseErrorCode::UnacceptableContentType),
        "Request failed: unacceptable content-type: " + type, 0, nullptr };
}

HttpOutcome ResponseDecoder::decode(long statusCode, const std::string& contentType, const std::string& body) const
{
    auto error = contentTypeError(contentType, body);
    // The content-type error carries the status too, so it reads the same whether or not a status
    // error wraps it.
    if (error)
        error->statusCode = statusCode;
    // With the range 200 to 299, a 404 with an HTML body gives UnacceptableStatusCode with status
    // 404, and UnacceptableContentType as its underlying error.
    if (statusCode < m_minimumStatus || statusCode > m_maximumStatus) {
        HttpError statusError { kResponseErrorDomain, static_cast<long>(ResponseErrorCode::UnacceptableStatusCode),
            "Request failed: " + localizedStringForStatusCode(statusCode) + " (" + std::to_string(statusCode) + ")",
            statusCode, nullptr };
        if (error)
            statusError.underlying = std::make_shared<const HttpError>(std::move(*error));
        error = std::move(statusError);
    }
    if (error)
        return { std::nullopt, std::move(error) };
    // A body of exactly one space counts as empty; longer runs of whitespace go to the parser.
    if (body.empty() || body == " ")
        return {};

    auto parsed = foundation::parseBoundedJson(body);
    if (!parsed) {
        // A JSON error keeps the status of the otherwise accepted answer.
        return { std::nullopt, HttpError { kJsonErrorDomain, static_cast<long>(JsonErrorCode::InvalidJson),
            parserError(body), statusCode, nullptr } };
    }
    return { std::move(*parsed), std::nullopt };
}

}
