// vpn-configuration.json as a damaged disk or an older version could leave it: read as at
// launch; what reads back is written and must read back the same.
#include "platform/vpn/ConfigurationFile.h"
#include "support/ScratchFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz_support::ScratchFile file("vpn-configuration.json");
    file.write(data, size);
    vpn::ConfigurationFile configuration(file.path());
    auto loaded = configuration.read();
    if (!loaded.configuration)
        return 0;
    if (!configuration.write(*loaded.configuration) || configuration.read().configuration != loaded.configuration)
        __builtin_trap();
    return 0;
}
