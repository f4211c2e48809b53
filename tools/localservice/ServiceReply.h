#pragma once

#include "platform/foundation/Value.h"

#include <optional>
#include <string>

namespace localservice {

// The service's answer body: {"code", "msg"} and, when given, "data".
inline foundation::Value serviceReply(int code, const std::string& message, std::optional<foundation::Value> data = std::nullopt)
{
    foundation::Value answer = { { "code", code }, { "msg", message } };
    if (data)
        answer["data"] = std::move(*data);
    return answer;
}

}
