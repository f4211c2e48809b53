/*
 * Decides whether a link may be opened: an http or https link with a non-empty host, or a mailto
 * link with an address. A link with any space or control byte is refused. The scheme must start
 * with a letter and hold only letters, digits, '+', '-' or '.', and is compared without regard to
 * case. Every other scheme is refused.
 */
#include "app/views/ZavroContactLink.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool isSchemeCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

bool isSpaceOrControl(char c)
{
    // Space, every byte below it and DEL; bytes from 0x80 up pass, so non-ASCII text is not
    // refused here.
    auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}

std::string lowercase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// "//" then an authority whose host, between any "user@" and any ":port", is not empty.
bool hasWebHost(std::string_view rest)
{
    if (!rest.starts_with("//"))
        return false;
    rest.remove_prefix(2);
    auto authority = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    auto host = authority.substr(0, authority.find(':'));
    return !host.empty();
}

// An address before any "?headers", with text on both sides of its "@".
bool hasMailAddress(std::string_view rest)
{
    auto address = rest.substr(0, rest.find('?'));
    auto at = address.find('@');
    // For "a@b?subject=x" the address is "a@b" with '@' at 1, so the link passes. "@b" and "a@"
    // fail because one side of the '@' is empty.
    return at != std::string_view::npos && at > 0 && at + 1 < address.size();
}

}

bool zavroIsOpenableContactLink(std::string_view link)
{
    if (std::any_of(link.begin(), link.end(), isSpaceOrControl))
        return false;
    auto colon = link.find(':');
    // The npos test runs first, so front() is never read on an empty link.
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(link.front())))
        return false;
    auto scheme = link.substr(0, colon);
    if (!std::all_of(scheme.begin(), scheme.end(), isSchemeCharacter))
        return false;
    auto rest = link.substr(colon + 1);
    auto name = lowercase(scheme);
    if (name == "http" || name == "https")
        return hasWebHost(rest);
    if (name == "mailto")
        return hasMailAddress(rest);
    return false;
}
