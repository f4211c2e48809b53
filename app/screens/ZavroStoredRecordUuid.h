#pragma once

#include <optional>
#include <string>

// The uuid that names this device's user to the service: the stored visitor record's, else the
// stored user record's. A stored record without one (its answer lacked the user or the uuid,
// which the store keeps as empty texts) is passed over; absent when neither record has one.
std::optional<std::string> zavroStoredRecordUuid();
