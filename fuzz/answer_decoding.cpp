// An answer as the service could send it: the first two bytes give the status, the text up to
// the first line break the content type, the rest the body. Decoded with the shared client's
// rules.
#include "core/api/ZavroHTTPSessionManager.h"
#include "platform/net/ResponseDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto configuration = ZavroHTTPSessionManager::zavroConfiguration();
    static const net::ResponseDecoder decoder(configuration.acceptedContentTypes,
        configuration.minimumAcceptedStatus, configuration.maximumAcceptedStatus);
    if (size < 2)
        return 0;
    long status = data[0] | (data[1] << 8);
    std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    auto lineBreak = rest.find('\n');
    std::string_view contentType = rest.substr(0, lineBreak);
    std::string_view body = lineBreak == std::string_view::npos ? std::string_view() : rest.substr(lineBreak + 1);
    auto outcome = decoder.decode(status, std::string(contentType), std::string(body));
    // Exactly one of a value, an error, or neither (an empty success); never both.
    if (outcome.value && outcome.error)
        __builtin_trap();
    return 0;
}
