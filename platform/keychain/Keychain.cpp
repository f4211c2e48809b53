/*
 * Keeps generic-password items in one JSON file, which every public call reads whole, edits in
 * memory and, for a change, writes back whole, all under one mutex. A call that loads a damaged
 * file moves it aside and carries on as if it were empty. Items are matched by account and service
 * through find(), and secretForPersistentReference() matches instead by the random reference that
 * add() gave the item. The byte fields go through storedBytes() and storedBytesValue().
 */
#include "platform/keychain/Keychain.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/DamagedFile.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/StoredValue.h"
#include "platform/keychain/StoredBytes.h"

#include <algorithm>

namespace keychain {

namespace {

constexpr mode_t kOwnerOnly = 0600;
// 4 words of 32 bits give a 16-byte reference.
constexpr std::size_t kReferenceWords = 4;
// Far above any key or password of a line; a larger one is refused rather than written into
// the file that every keychain call reads whole.
constexpr std::size_t kMaximumSecretSize = 64 * 1024;

// Each random word is appended low byte first, so a word 0x11223344 adds the bytes 44 33 22 11.
Bytes makePersistentReference()
{
    Bytes reference;
    for (std::size_t word = 0; word < kReferenceWords; ++word) {
        auto value = foundation::random32();
        for (int shift = 0; shift < 32; shift += 8)
            reference.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return reference;
}

}

// One stored item. value is empty when add() got no value, which differs from an empty Secret only
// in the file, where the "data" member is then left out.
struct Keychain::Item {
    ItemQuery query;
    std::optional<Secret> value;
    Bytes persistentReference;
};

Keychain& Keychain::shared()
{
    static Keychain keychain(foundation::dataDirectory() / "keychain.json");
    return keychain;
}

Keychain::Keychain(std::filesystem::path file)
    : m_file(std::move(file))
{
}

const std::filesystem::path& Keychain::file() const
{
    return m_file;
}

Status Keychain::add(const ItemQuery& item, const std::optional<Secret>& value)
{
    // Checked before taking the lock or reading the file, so an oversized value costs no I/O. A
    // value of exactly 64 KiB is still accepted.
    if (value && value->bytes().size() > kMaximumSecretSize)
        return Status::DataTooLarge;
    std::lock_guard lock(m_mutex);
    // Loaded under the lock, so two adds in this process cannot both miss each other's item and
    // both write.
    auto items = load();
    if (find(items, item))
        return Status::DuplicateItem;
    // Nothing is written unless the whole list can be stored; on IO the caller's item is not kept.
    items.push_back({ item, value, makePersistentReference() });
    return store(items) ? Status::Success : Status::IO;
}

Status Keychain::deleteItem(const ItemQuery& query)
{
    std::lock_guard lock(m_mutex);
    auto items = load();
    // Removes every match, not only the first; the count tells ItemNotFound apart from success.
    auto removed = std::erase_if(items, [&](const Item& item) { return item.query == query; });
    if (removed == 0)
        return Status::ItemNotFound;
    return store(items) ? Status::Success : Status::IO;
}

Match<Secret> Keychain::copyMatchingData(const ItemQuery& query) const
{
    std::lock_guard lock(m_mutex);
    auto items = load();
    auto* item = find(items, query);
    // A default Match carries ItemNotFound and no value.
    if (!item)
        return {};
    // An item added without a value answers Success with an empty Secret.
    return { Status::Success, item->value.value_or(Secret {}) };
}

Match<Bytes> Keychain::copyMatchingPersistentReference(const ItemQuery& query) const
{
    std::lock_guard lock(m_mutex);
    auto items = load();
    auto* item = find(items, query);
    if (!item)
        return {};
    return { Status::Success, item->persistentReference };
}

std::optional<Secret> Keychain::secretForPersistentReference(const Bytes& reference) const
{
    std::lock_guard lock(m_mutex);
    auto items = load();
    auto found = std::find_if(items.begin(), items.end(),
        [&](const Item& item) { return item.persistentReference == reference; });
    if (found == items.end())
        return std::nullopt;
    return found->value.value_or(Secret {});
}

const Keychain::Item* Keychain::find(const std::vector<Item>& items, const ItemQuery& query) const
{
    auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.query == query; });
    // The pointer is into the caller's vector and is only valid while that vector is unchanged.
    return found == items.end() ? nullptr : &*found;
}

// The file is read on every call, so each answer reflects what is stored, as the system's
// keychain does for several processes.
std::vector<Keychain::Item> Keychain::load() const
{
    std::vector<Item> items;
    auto contents = foundation::readWholeFile(m_file);
    // With no contents, the store reads as empty and nothing is moved aside.
    if (!contents)
        return items;
    try {
        auto document = foundation::parseBoundedJson(*contents);
        if (!document)
            throw foundation::DamagedValue("not JSON");
        // Every helper here throws on a missing member or a wrong type, so one bad entry discards
        // the whole file.
        for (const auto& entry : foundation::storedArray(foundation::storedMember(*document, "items"))) {
            Item item;
            item.query.account = storedBytes(foundation::storedMember(entry, "account"));
            item.query.service = storedBytes(foundation::storedMember(entry, "service"));
            if (auto* data = foundation::optionalStoredMember(entry, "data"))
                item.value = Secret(storedBytes(*data));
            // The item class is not stored; a loaded item keeps the default GenericPassword.
            item.persistentReference = storedBytes(foundation::storedMember(entry, "persistentRef"));
            items.push_back(std::move(item));
        }
    } catch (const std::exception&) {
        foundation::moveDamagedFileAside(m_file, "Keychain");
        // Entries read before the failure are dropped, so the result is all or nothing.
        items.clear();
    }
    return items;
}

bool Keychain::store(const std::vector<Item>& items) const
{
    auto list = foundation::Value::array();
    for (const auto& item : items) {
        foundation::Value entry = {
            { "account", storedBytesValue(item.query.account) },
            { "service", storedBytesValue(item.query.service) },
            { "persistentRef", storedBytesValue(item.persistentReference) },
        };
        if (item.value)
            entry["data"] = storedBytesValue(item.value->bytes());
        list.push_back(std::move(entry));
    }
    foundation::Value document = { { "items", std::move(list) } };
    // The document is {"items":[...]}, with "data" only on items that have a value.
    return foundation::writeFileAtomically(m_file, document.dump(), kOwnerOnly);
}

}
