#pragma once

#include <string>

// The user-defaults key set (and flushed) while the consent screen is up and removed by its
// agreement: a launch that finds it shows the consent screen whatever the launch counter
// says, so quitting without choosing never counts as consent. Stores written before it
// existed lack it and route by the counter alone.
inline const std::string kZavroConsentPendingKey = "ZavroConsentPending";
