#pragma once

#include <cstdint>

namespace keychain {

// The result codes the system's keychain answers with; callers compare against these numbers.
enum class Status : std::int32_t {
    Success = 0,
    IO = -36,
    DuplicateItem = -25299,
    ItemNotFound = -25300,
    DataTooLarge = -25302,
};

}
