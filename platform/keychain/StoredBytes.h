#pragma once

#include "platform/foundation/Value.h"
#include "platform/keychain/Secret.h"

namespace keychain {

// Bytes in a stored file, written as base64 text (a third more than the bytes, where an
// array of numbers took four times as much). Files written before that hold arrays of
// numbers, which are still read. Anything else throws foundation::DamagedValue.
foundation::Value storedBytesValue(const Bytes& bytes);
Bytes storedBytes(const foundation::Value& value);

}
