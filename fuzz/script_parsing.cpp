// A simulator script as someone could write it.
#include "sim/ScriptParser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sim::ScriptParser::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
