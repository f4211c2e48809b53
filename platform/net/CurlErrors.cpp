/*
 * Maps each libcurl result code to one of our transport codes and a fixed message, with libcurl's
 * own text for the failure added in parentheses. transportError() builds the error value that
 * every transport failure in the client goes through.
 */
#include "platform/net/CurlErrors.h"

namespace net {

namespace {

struct Mapping {
    TransportErrorCode code;
    const char* message;
};

// Several libcurl codes share one of our codes; any code not listed becomes Unknown.
Mapping mappingFor(CURLcode code)
{
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return { TransportErrorCode::BadUrl, "unsupported URL" };
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return { TransportErrorCode::CannotFindHost, "a server with the specified hostname could not be found" };
    case CURLE_COULDNT_CONNECT:
        return { TransportErrorCode::CannotConnectToHost, "could not connect to the server" };
    case CURLE_OPERATION_TIMEDOUT:
        return { TransportErrorCode::TimedOut, "the request timed out" };
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return { TransportErrorCode::NetworkConnectionLost, "the network connection was lost" };
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return { TransportErrorCode::ServerCertificateUntrusted, "the certificate for this server is invalid" };
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
        return { TransportErrorCode::SecureConnectionFailed, "a TLS error has occurred and a secure connection to the server cannot be made" };
    // The write callback refuses an answer that is over the limit by returning 0, which libcurl
    // reports as a write error, so both codes are treated as an answer that is too large.
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_WRITE_ERROR:
        return { TransportErrorCode::ResponseTooLarge, "the response exceeds the maximum allowed size" };
    // A callback that aborts is taken as a cancellation.
    case CURLE_ABORTED_BY_CALLBACK:
        return { TransportErrorCode::Cancelled, "cancelled" };
    default:
        return { TransportErrorCode::Unknown, "an unknown network error occurred" };
    }
}

}

HttpError transportErrorFromCurl(CURLcode code, std::string_view detail)
{
    auto mapping = mappingFor(code);
    std::string message = mapping.message;
    message += " (";
    // Without a detail, libcurl's generic text is used. For example, CURLE_COULDNT_CONNECT with an
    // empty detail gives "could not connect to the server (" followed by curl_easy_strerror's text
    // and ")".
    message += detail.empty() ? curl_easy_strerror(code) : detail;
    message += ")";
    return transportError(mapping.code, std::move(message));
}

HttpError transportError(TransportErrorCode code, std::string message)
{
    return HttpError { kTransportErrorDomain, static_cast<long>(code), std::move(message), 0, nullptr };
}

}
