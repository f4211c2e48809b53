#pragma once

#include "platform/keychain/Secret.h"

namespace keychain {

enum class ItemClass { GenericPassword };

// What names an item. Items never leave the device, so there is no synchronisation attribute:
// every item behaves as a non-synchronised one.
struct ItemQuery {
    ItemClass itemClass { ItemClass::GenericPassword };
    Bytes account;
    Bytes service;

    bool operator==(const ItemQuery&) const = default;
};

}
