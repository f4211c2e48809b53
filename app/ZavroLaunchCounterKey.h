#pragma once

#include <string>

// The user-defaults key of the launch counter: counted by the application delegate, read by
// the launch screen's routing and the home screen's rating rule, removed by a refusal of
// consent.
inline const std::string kAppOpenZavroNumberKey = "appOpenZavroNumber";
