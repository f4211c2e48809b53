#pragma once

#include "platform/net/HttpClient.h"

// The process-wide HTTP client for the service: base address "https://<service host>/",
// form-encoded bodies, 20 s without data fails a request, JSON answers of six content types,
// statuses 200 to 299, the system's certificate trust (plus ZAVRO_CA_FILE for a local
// service), results on the main queue.
class ZavroHTTPSessionManager final : public net::HttpClient {
public:
    // Made once, on first use, from any thread.
    static ZavroHTTPSessionManager& sharedClient();

    static net::HttpClientConfiguration zavroConfiguration();

private:
    explicit ZavroHTTPSessionManager(net::HttpClientConfiguration configuration);
};
