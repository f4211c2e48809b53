#pragma once

#include "platform/keychain/ItemQuery.h"
#include "platform/keychain/Status.h"

#include <filesystem>
#include <mutex>
#include <optional>

namespace keychain {

template<typename T>
struct Match {
    Status status { Status::ItemNotFound };
    std::optional<T> value;
};

// Generic-password items kept in one file (mode 0600, replaced atomically on every change), so
// they outlive the process as the system's keychain items do. Any thread may call. Nothing here
// ever logs a secret.
class Keychain {
public:
    // The store in dataDirectory()/keychain.json.
    static Keychain& shared();
    explicit Keychain(std::filesystem::path file);

    // DuplicateItem when an item with the same class, account and service exists;
    // DataTooLarge for a value over 64 KiB. The value may be left out, as the system allows.
    Status add(const ItemQuery& item, const std::optional<Secret>& value);
    // Deletes every item the query names; ItemNotFound when there is none.
    Status deleteItem(const ItemQuery& query);
    Match<Secret> copyMatchingData(const ItemQuery& query) const;
    // The item's persistent reference: opaque bytes that stay valid until the item is deleted.
    Match<Bytes> copyMatchingPersistentReference(const ItemQuery& query) const;
    // The secret of the item a persistent reference names (empty when it was added without a
    // value), or nothing when no such item exists.
    std::optional<Secret> secretForPersistentReference(const Bytes& reference) const;

    const std::filesystem::path& file() const;

private:
    struct Item;
    std::vector<Item> load() const;
    bool store(const std::vector<Item>& items) const;
    const Item* find(const std::vector<Item>& items, const ItemQuery& query) const;

    mutable std::mutex m_mutex;
    std::filesystem::path m_file;
};

}
