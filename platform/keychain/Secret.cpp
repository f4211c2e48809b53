/*
 * Builds secrets from bytes or text, and streams any secret as a fixed placeholder.
 */
#include "platform/keychain/Secret.h"

namespace keychain {

Secret::Secret(Bytes bytes)
    : m_bytes(std::move(bytes))
{
}

Secret Secret::fromText(std::string_view text)
{
    // Each character becomes one byte as it stands, with no conversion of encoding.
    return Secret(Bytes(text.begin(), text.end()));
}

std::ostream& operator<<(std::ostream& stream, const Secret&)
{
    return stream << "<secret>";
}

}
