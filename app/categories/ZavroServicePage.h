#pragma once

#include <string_view>

// Asks the system to open a page at the root of the service host over HTTPS ("voys.html").
void zavroOpenServicePage(std::string_view page);
