#pragma once

#include "platform/net/HttpError.h"

#include <curl/curl.h>
#include <string_view>

namespace net {

// The one place where libcurl's result codes become our transport errors; `detail` is
// libcurl's own error text for the transfer, when it gave one.
HttpError transportErrorFromCurl(CURLcode code, std::string_view detail);
HttpError transportError(TransportErrorCode code, std::string message);

}
