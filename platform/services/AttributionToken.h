#pragma once

#include <functional>
#include <optional>
#include <string>

namespace services {

// The system's advertising-attribution token: an opaque text, or an error text when the
// system gives none. On Linux the token comes from ZAVRO_ATTRIBUTION_TOKEN; without it the
// request fails with "attribution unavailable". Tests replace the source.
class AttributionToken {
public:
    struct Result {
        std::optional<std::string> token;
        std::string error;
    };
    using Source = std::function<Result()>;

    static Result request();
    // An empty source restores the default one.
    static void setSource(Source source);
};

}
