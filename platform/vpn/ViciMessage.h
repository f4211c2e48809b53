#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vpn {

// What went wrong on the daemon's control socket or in one of its messages: a text for the
// log, never a secret.
struct ViciError {
    std::string reason;
    // The daemon sent something that is no valid packet, as opposed to a connection that failed.
    bool malformed { false };
};

template<typename T>
using ViciResult = std::variant<T, ViciError>;

// One section of a VICI message: key-values, lists and sub-sections, each kind kept in the
// order it was added (the daemon takes authentication rounds in their order) and written in
// that order of kinds. The root section has no name. Values are bytes; the daemon writes
// numbers and flags as text.
struct ViciSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::pair<std::string, std::vector<std::string>>> lists;
    std::vector<ViciSection> sections;

    ViciSection& set(std::string key, std::string value);
    ViciSection& setList(std::string key, std::vector<std::string> items);
    // Adds a sub-section and returns it.
    ViciSection& add(std::string sectionName);

    // The first value, list or sub-section of that name, or nullptr.
    const std::string* value(std::string_view key) const;
    const std::vector<std::string>* list(std::string_view key) const;
    const ViciSection* section(std::string_view sectionName) const;

    bool operator==(const ViciSection&) const = default;
};

// The wire form of a message: typed elements, names with an 8-bit length, values with a
// 16-bit big-endian length. Fails on a name or value too long for its length field.
ViciResult<std::string> encodeMessage(const ViciSection& root);
// Reads a whole message. Anything unbalanced, truncated, of an unknown element type or nested
// deeper than a real message ever is, is an error.
ViciResult<ViciSection> decodeMessage(std::string_view bytes);

}
