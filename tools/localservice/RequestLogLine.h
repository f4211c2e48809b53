#pragma once

#include <string>

namespace localservice {

// A request log's line for one answered request: its path, the answer's status and, when the
// answer is JSON with an integer "code", that code, so that a refusal reads apart from a good
// answer: "api/ZWexchange 200 code 400", "voys.html 200".
std::string requestLogLine(const std::string& path, int status, const std::string& body);

}
