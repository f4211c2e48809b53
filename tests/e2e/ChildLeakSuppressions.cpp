/*
 * Writes the list with writeFileAtomically, then sets LSAN_OPTIONS through the caller's
 * environment object to name that file.
 */
#include "ChildLeakSuppressions.h"

#include "platform/foundation/AtomicFile.h"

namespace e2e {

void suppressLibraryLeaks(const std::filesystem::path& work, test_support::ScopedEnvironment& environment)
{
    auto file = work / "lsan.supp";
    foundation::writeFileAtomically(file, "leak:libfontconfig.so\n");
    environment.set("LSAN_OPTIONS", "suppressions=" + file.string());
}

}
