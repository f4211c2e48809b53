// defaults.json as a damaged disk or an older version could leave it: loaded as at launch,
// read by what the application reads at launch, then written back.
#include "app/screens/ZavroStoredRecordUuid.h"
#include "core/api/ZavroAcceNetManager.h"
#include "platform/foundation/UserDefaults.h"
#include "support/ScratchFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz_support::ScratchFile file("defaults.json");
    // The first use of standard() loads the data directory's store: never the user's own.
    [[maybe_unused]] static const int pointed = setenv("ZAVRO_DATA_DIR", file.folder().c_str(), 1);
    file.write(data, size);
    foundation::UserDefaults::resetStandard(file.path());
    auto& defaults = foundation::UserDefaults::standard();
    zavroStoredRecordUuid();
    ZavroAcceNetManager::storedZavroUserId();
    for (const char* key : { "appOpenZavroNumber", "ZavroNormalDeviceNumber", "ZavroUserIdNoPhoneNumber" }) {
        defaults.stringForKey(key);
        defaults.integerForKey(key);
        defaults.doubleForKey(key);
        defaults.boolForKey(key);
    }
    defaults.synchronize();
    return 0;
}
