#pragma once

#include "platform/foundation/Value.h"
#include "platform/net/HttpClientConfiguration.h"
#include "platform/net/HttpError.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace net {

// Form-encoded POST requests with JSON answers over HTTPS. Requests run concurrently on one
// worker thread; for each, exactly one of the two handlers runs, once, on the main queue.
class HttpClient {
public:
    using SuccessHandler = std::function<void(std::optional<foundation::Value>)>;
    using FailureHandler = std::function<void(HttpError)>;

    explicit HttpClient(HttpClientConfiguration configuration);
    // Requests still running fail as cancelled.
    ~HttpClient();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const HttpClientConfiguration& configuration() const;

    // Starts the request at once and returns; `path` is relative to the base address.
    void post(std::string_view path, const foundation::Value& parameters, SuccessHandler success, FailureHandler failure);

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
};

}
