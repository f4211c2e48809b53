#pragma once

#include <cstdint>

namespace foundation {

// A uniformly random 32-bit number from the operating system.
std::uint32_t random32();

}
