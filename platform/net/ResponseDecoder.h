#pragma once

#include "platform/foundation/Value.h"
#include "platform/net/HttpError.h"

#include <optional>
#include <string>
#include <vector>

namespace net {

// What an answer turned into: a value, no value (empty body), or an error.
struct HttpOutcome {
    std::optional<foundation::Value> value;
    std::optional<HttpError> error;
};

// Decides which answers count: content type (only for a non-empty body), status range, then
// JSON with null values kept. An empty body or a single blank is a success without a value.
class ResponseDecoder {
public:
    ResponseDecoder(std::vector<std::string> acceptedContentTypes, long minimumStatus, long maximumStatus);

    HttpOutcome decode(long statusCode, const std::string& contentType, const std::string& body) const;

    const std::vector<std::string>& acceptedContentTypes() const { return m_acceptedContentTypes; }

private:
    std::optional<HttpError> contentTypeError(const std::string& contentType, const std::string& body) const;

    std::vector<std::string> m_acceptedContentTypes;
    long m_minimumStatus { 200 };
    long m_maximumStatus { 299 };
};

}
