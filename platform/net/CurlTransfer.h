#pragma once

#include "platform/net/CurlHandles.h"
#include "platform/net/HttpClientConfiguration.h"
#include "platform/net/ResponseDecoder.h"
#include "platform/net/TrustedCertificates.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace net {

// One POST on a libcurl easy handle: the body it sends, the answer it gathers (up to a limit)
// and the caller's handlers. Lives on the client's worker thread once started.
class CurlTransfer {
public:
    using SuccessHandler = std::function<void(std::optional<foundation::Value>)>;
    using FailureHandler = std::function<void(HttpError)>;

    struct Settings {
        std::string url;
        const curl_slist* headers { nullptr };
        std::chrono::milliseconds noDataTimeout { std::chrono::seconds(20) };
        std::size_t maximumBodyBytes { 0 };
        std::shared_ptr<const TrustedCertificates> extraCertificates;
    };

    CurlTransfer(const Settings& settings, std::string body, SuccessHandler success, FailureHandler failure);

    CURL* handle() const { return m_easy.get(); }
    // When the transfer fails for want of data: the no-data limit after its start or after the
    // last byte that arrived, whichever is later.
    std::chrono::steady_clock::time_point noDataDeadline() const { return m_lastData + m_noDataTimeout; }
    // Turns libcurl's result and the gathered answer into an outcome.
    HttpOutcome finish(CURLcode result, const ResponseDecoder& decoder);
    // Hands the outcome to the caller's handlers on the main queue.
    void deliver(HttpOutcome outcome);

private:
    static size_t receive(char* data, size_t size, size_t count, void* self);
    static size_t receiveHeader(char* data, size_t size, size_t count, void* self);
    static CURLcode configureTls(CURL* handle, void* context, void* self);

    CurlEasy m_easy;
    std::string m_body;
    std::string m_response;
    std::size_t m_maximumBodyBytes { 0 };
    bool m_tooLarge { false };
    std::chrono::milliseconds m_noDataTimeout;
    std::chrono::steady_clock::time_point m_lastData { std::chrono::steady_clock::now() };
    std::shared_ptr<const TrustedCertificates> m_extraCertificates;
    SuccessHandler m_success;
    FailureHandler m_failure;
    char m_errorText[CURL_ERROR_SIZE] {};
};

}
