#pragma once

#include <span>

struct ZavroRecordProperty;

// A reply record or a stored-record mirror. Each class lists its own properties, which the
// mapper fills from JSON and the record-to-dictionary converter reads back.
class ZavroRecord {
public:
    virtual ~ZavroRecord() = default;

    // The class's own properties in declaration order.
    virtual std::span<const ZavroRecordProperty> properties() const = 0;
};
