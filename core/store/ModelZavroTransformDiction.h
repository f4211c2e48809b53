#pragma once

#include "core/api/ZavroPropertyValue.h"
#include "platform/foundation/Value.h"

#include <memory>

// Turns records into plain dictionaries, arrays, texts and numbers for the user-defaults
// store. Holds nothing; callers make one per conversion.
class ModelZavroTransformDiction {
public:
    // Every property of the record's own class under its name, in declaration order; absent
    // values become empty texts. No record gives an empty dictionary.
    foundation::Value dicZavroFromObject(const std::shared_ptr<const ZavroRecord>& object) const;

    // An array of records as an array of dictionaries.
    foundation::Value arrayOrZavroDicWithObject(const ZavroRecordList& array) const;
    // An array or dictionary with its members converted; anything else gives null, the
    // platform's null object.
    foundation::Value arrayOrZavroDicWithObject(const foundation::Value& object) const;

private:
    foundation::Value convertMember(const foundation::Value& member) const;
};
