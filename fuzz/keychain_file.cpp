// keychain.json as a damaged disk or an older version could leave it: the lookups a connect
// makes, then the replacement of an item, which rewrites the file.
#include "platform/keychain/Keychain.h"
#include "support/ScratchFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz_support::ScratchFile file("keychain.json");
    file.write(data, size);
    keychain::Keychain store(file.path());
    keychain::Bytes name { 'Z', 'a', 'v', 'r', 'o', 'P', 's', 'k' };
    keychain::ItemQuery query { keychain::ItemClass::GenericPassword, name, name };
    store.copyMatchingData(query);
    if (auto reference = store.copyMatchingPersistentReference(query).value)
        store.secretForPersistentReference(*reference);
    store.deleteItem(query);
    store.add(query, keychain::Secret::fromText("secret"));
    return 0;
}
