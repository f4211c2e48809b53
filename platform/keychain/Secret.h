#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace keychain {

using Bytes = std::vector<std::uint8_t>;

// Secret bytes that cannot reach a log line or a test's output by accident: streaming one
// writes a placeholder, and nothing converts it to text implicitly.
class Secret {
public:
    Secret() = default;
    explicit Secret(Bytes bytes);
    static Secret fromText(std::string_view text);

    const Bytes& bytes() const { return m_bytes; }
    bool empty() const { return m_bytes.empty(); }

    bool operator==(const Secret&) const = default;

private:
    Bytes m_bytes;
};

std::ostream& operator<<(std::ostream& stream, const Secret&);

}
