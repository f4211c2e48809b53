/*
 * Builds one log line from a path, status and body; the body is parsed without exceptions, so a
 * non-JSON body just leaves the code off.
 */
#include "tools/localservice/RequestLogLine.h"

#include "platform/foundation/Value.h"

namespace localservice {

std::string requestLogLine(const std::string& path, int status, const std::string& body)
{
    std::string line = path + " " + std::to_string(status);
    auto answer = foundation::Value::parse(body, nullptr, false);
    if (answer.is_object() && answer.contains("code") && answer["code"].is_number_integer())
        line += " code " + std::to_string(answer["code"].get<long long>());
    return line;
}

}
