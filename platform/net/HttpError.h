#pragma once

#include <memory>
#include <string>

namespace net {

// Where a failure came from. A transport failure (no connection, timeout, refused
// certificate) never carries an HTTP status; an answer that was refused does.
inline constexpr const char* kTransportErrorDomain = "net.transport";
inline constexpr const char* kResponseErrorDomain = "net.response";
inline constexpr const char* kJsonErrorDomain = "net.json";

enum class TransportErrorCode : long {
    Unknown = 1,
    BadUrl,
    CannotFindHost,
    CannotConnectToHost,
    TimedOut,
    NetworkConnectionLost,
    SecureConnectionFailed,
    ServerCertificateUntrusted,
    ResponseTooLarge,
    Cancelled,
};

enum class ResponseErrorCode : long {
    UnacceptableContentType = 1,
    UnacceptableStatusCode,
};

enum class JsonErrorCode : long {
    InvalidJson = 1,
};

struct HttpError {
    std::string domain;
    long code { 0 };
    std::string message;
    // The HTTP status of a refused answer; 0 for transport and decoding failures.
    long statusCode { 0 };
    // A failure that led to this one (a refused content type inside a refused status).
    std::shared_ptr<const HttpError> underlying;
};

}
