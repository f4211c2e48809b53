/*
 * Writes and reads the element stream of a VICI message. Writer appends each key-value, list and
 * sub-section of a ViciSection as a type byte followed by length-prefixed names and values, and
 * Reader consumes the same fields from a byte view, failing instead of reading past its end.
 * decodeMessage drives Reader in one flat loop that tracks the open sections as an index path and
 * at most one open list, rebuilding the tree as it goes. The ViciSection builders append, and the
 * finders return the first match.
 */
#include "platform/vpn/ViciMessage.h"

#include <algorithm>
#include <limits>

namespace vpn {

namespace {

// These are the type bytes on the wire; decodeMessage rejects any other byte as an unknown
// element.
enum Element : std::uint8_t {
    SectionStart = 1,
    SectionEnd = 2,
    KeyValue = 3,
    ListStart = 4,
    ListItem = 5,
    ListEnd = 6,
};

// The daemon's own messages nest a handful of levels; this bounds the work a hostile one makes.
constexpr std::size_t kMaxDepth = 32;

// Returns a pointer to the second member of the first pair whose key matches, so values and lists
// share one search; nullptr when none matches.
template<typename Entries>
auto findNamed(const Entries& entries, std::string_view name) -> decltype(&entries.front().second)
{
    auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == name; });
    return found == entries.end() ? nullptr : &found->second;
}

class Writer {
public:
    bool name(std::string_view text)
    {
        // A name carries a one-byte length, so it holds at most 255 bytes; a 256-byte name fails
        // instead of wrapping to a length of 0.
        if (text.size() > std::numeric_limits<std::uint8_t>::max())
            return false;
        m_bytes.push_back(static_cast<char>(text.size()));
        m_bytes.append(text);
        return true;
    }
    bool value(std::string_view text)
    {
        if (text.size() > std::numeric_limits<std::uint16_t>::max())
            return false;
        // Two length bytes, high first: a 300-byte value is written as 0x01 0x2C before its bytes.
        m_bytes.push_back(static_cast<char>(text.size() >> 8));
        m_bytes.push_back(static_cast<char>(text.size() & 0xff));
        m_bytes.append(text);
        return true;
    }
    void type(Element element) { m_bytes.push_back(static_cast<char>(element)); }

    // Writes all values, then all lists, then sub-sections, recursing into each one. The first
    // name or value that is too long stops it, and encodeMessage discards the partial bytes.
    bool section(const ViciSection& section)
    {
        for (const auto& [key, text] : section.values) {
            type(KeyValue);
            if (!name(key) || !value(text))
                return false;
        }
        for (const auto& [key, items] : section.lists) {
            type(ListStart);
            if (!name(key))
                return false;
            for (const auto& item : items) {
                type(ListItem);
                if (!value(item))
                    return false;
            }
            type(ListEnd);
        }
        for (const auto& child : section.sections) {
            type(SectionStart);
            if (!name(child.name) || !this->section(child))
                return false;
            type(SectionEnd);
        }
        return true;
    }

    std::string take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

class Reader {
public:
    explicit Reader(std::string_view bytes)
        : m_rest(bytes)
    {
    }

    bool atEnd() const { return m_rest.empty(); }

    // Every read fails when too few bytes remain and consumes nothing in that case, leaving the
    // caller to return an error.
    bool byte(std::uint8_t& out)
    {
        if (m_rest.empty())
            return false;
        out = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return true;
    }
    bool name(std::string& out)
    {
        std::uint8_t length;
        return byte(length) && take(length, out);
    }
    bool value(std::string& out)
    {
        std::uint8_t high, low;
        // Reassembles the big-endian length, so the bytes 0x01 0x2C give 300.
        return byte(high) && byte(low) && take(static_cast<std::size_t>(high) << 8 | low, out);
    }

private:
    bool take(std::size_t length, std::string& out)
    {
        // The announced length is checked against what is left before copying, so a length longer
        // than the rest fails instead of reading past the end.
        if (m_rest.size() < length)
            return false;
        out.assign(m_rest.substr(0, length));
        m_rest.remove_prefix(length);
        return true;
    }

    std::string_view m_rest;
};

}

ViciSection& ViciSection::set(std::string key, std::string value)
{
    values.emplace_back(std::move(key), std::move(value));
    return *this;
}

ViciSection& ViciSection::setList(std::string key, std::vector<std::string> items)
{
    lists.emplace_back(std::move(key), std::move(items));
    return *this;
}

ViciSection& ViciSection::add(std::string sectionName)
{
    auto& child = sections.emplace_back();
    child.name = std::move(sectionName);
    return child;
}

const std::string* ViciSection::value(std::string_view key) const
{
    return findNamed(values, key);
}

const std::vector<std::string>* ViciSection::list(std::string_view key) const
{
    return findNamed(lists, key);
}

const ViciSection* ViciSection::section(std::string_view sectionName) const
{
    auto found = std::find_if(sections.begin(), sections.end(), [&](const ViciSection& child) { return child.name == sectionName; });
    return found == sections.end() ? nullptr : &*found;
}

ViciResult<std::string> encodeMessage(const ViciSection& root)
{
    Writer writer;
    if (!writer.section(root))
        return ViciError { "a name or value is too long for a message" };
    return writer.take();
}

ViciResult<ViciSection> decodeMessage(std::string_view bytes)
{
    Reader reader(bytes);
    ViciSection root;
    // The open sections, innermost last; they live in their parents' vectors, so the path is
    // kept as indices and walked again after every insertion.
    std::vector<std::size_t> path;
    auto current = [&]() -> ViciSection& {
        ViciSection* section = &root;
        for (auto index : path)
            section = &section->sections[index];
        return *section;
    };
    // This points into the current section's lists. While it is set, only list items and list ends
    // are accepted, so nothing can grow that vector and move the list.
    std::vector<std::string>* openList = nullptr;
    auto truncated = ViciError { "the message ends inside an element" };

    while (!reader.atEnd()) {
        std::uint8_t type;
        // At least one byte remains because the loop checked atEnd(), so this read needs no check.
        reader.byte(type);
        std::string name, value;
        if (openList && type != ListItem && type != ListEnd)
            return ViciError { "only items may stand in a list" };
        switch (type) {
        case SectionStart:
            if (!reader.name(name))
                return truncated;
            // The check comes before the section is added, so at most kMaxDepth sections are ever
            // open at once.
            if (path.size() == kMaxDepth)
                return ViciError { "the message nests too deep" };
            current().add(std::move(name));
            // The new child is the last of the current section's sections, so its index extends
            // the path.
            path.push_back(current().sections.size() - 1);
            break;
        case SectionEnd:
            if (path.empty())
                return ViciError { "a section ends that never started" };
            path.pop_back();
            break;
        case KeyValue:
            if (!reader.name(name) || !reader.value(value))
                return truncated;
            current().set(std::move(name), std::move(value));
            break;
        case ListStart:
            if (!reader.name(name))
                return truncated;
            // The list starts empty and gets its items from ListItem elements until ListEnd.
            current().setList(std::move(name), {});
            openList = &current().lists.back().second;
            break;
        case ListItem:
            if (!openList)
                return ViciError { "a list item stands outside a list" };
            if (!reader.value(value))
                return truncated;
            openList->push_back(std::move(value));
            break;
        case ListEnd:
            if (!openList)
                return ViciError { "a list ends that never started" };
            openList = nullptr;
            break;
        default:
            return ViciError { "unknown element type " + std::to_string(type) };
        }
    }
    // An empty input passes here and decodes to an empty root section.
    if (openList || !path.empty())
        return ViciError { "the message ends with an open section or list" };
    return root;
}

}
