#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace net {

struct HttpClientConfiguration {
    // Paths of post() are resolved against it; "https://host[:port]/".
    std::string baseAddress;
    // Headers sent with every request besides "Content-Type".
    std::vector<std::pair<std::string, std::string>> headers;
    // A request fails when no data arrives for this long, however slowly data arrived before.
    std::chrono::milliseconds noDataTimeout { std::chrono::seconds(20) };
    std::vector<std::string> acceptedContentTypes;
    long minimumAcceptedStatus { 200 };
    long maximumAcceptedStatus { 299 };
    // Trusted besides the system's CA store (a local service's throw-away CA).
    std::optional<std::filesystem::path> extraCaFile;
    // A larger answer fails instead of filling memory.
    std::size_t maximumBodyBytes { 16 * 1024 * 1024 };
};

}
