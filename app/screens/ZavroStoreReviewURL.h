#pragma once

#include <string>

// The store's write-review page of this application. It lies on the service host, which
// answers it, and carries the store identifier and the write-review query.
std::string zavroStoreWriteReviewURL();
