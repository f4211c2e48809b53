#pragma once

#include "platform/foundation/Value.h"

// Adds the seven common fields, the signature among them, to a request's fields.
class ZavroNetEncryptManager {
public:
    ZavroNetEncryptManager() = delete;

    // Sets "_a", "_l", "_t", "_v", "_s", "_sv" and "_sign" into `fields` and returns it.
    static foundation::Value& getZavroEncryptedInformation(foundation::Value& fields);
};
