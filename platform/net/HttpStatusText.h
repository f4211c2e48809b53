#pragma once

#include <string>

namespace net {

// The usual English reason phrase of a status, in lower case ("internal server error"); a
// status without a phrase of its own gets the phrase of its class ("server error").
std::string localizedStringForStatusCode(long statusCode);

}
