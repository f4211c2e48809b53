#pragma once

#include <string_view>

// Whether the service's contact link may be handed to the system to open: a web address with
// a host (http, https) or a mail address (mailto), without spaces or control characters. The
// link comes from the network, so a file path, another scheme or loose text is never opened.
bool zavroIsOpenableContactLink(std::string_view link);
