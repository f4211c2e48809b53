#include "platform/ui/XdgURLOpener.h"

#include "platform/foundation/AbsoluteAddress.h"
#include "platform/foundation/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <optional>
#include <thread>

extern char** environ;

namespace ui {

namespace {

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
    return at != std::string_view::npos && at > 0 && at + 1 < address.size();
}

// The header fields a person expects of a contact link. Mail clients have honoured others, such
// as "attach", by adding a file of the user's to the message.
constexpr std::array<std::string_view, 4> kMailFields { "subject", "body", "cc", "bcc" };

std::string inLowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The text with each "%XX" decoded; nothing when a "%" is not followed by two hexadecimal digits.
std::optional<std::string> percentDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
        if (low < 0)
            return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

// Why the header fields of a mail address (its text after "mailto:") keep it from the desktop,
// or nothing. Mail clients split and decode in their own ways, so whatever one of them could
// read as a further field is refused as well: a second "?", and a "?" or "&" in encoded form,
// which a client that decodes before it splits takes for a separator.
std::optional<std::string> mailFieldsRefusal(std::string_view rest)
{
    auto lower = inLowerCase(rest);
    if (lower.find("%3f") != std::string::npos || lower.find("%26") != std::string::npos)
        return "a mail address with an encoded \"?\" or \"&\"";
    auto question = rest.find('?');
    if (question == std::string_view::npos)
        return std::nullopt;
    auto fields = rest.substr(question + 1);
    if (fields.find('?') != std::string_view::npos)
        return "a mail address with a second \"?\"";
    for (;;) {
        auto end = fields.find('&');
        auto field = fields.substr(0, end);
        auto equals = field.find('=');
        auto name = field.substr(0, equals);
        if (name.empty())
            return "a mail address with a header field without a name";
        if (equals == std::string_view::npos)
            return "a mail address with a header field without \"=\"";
        auto decoded = percentDecoded(name);
        if (!decoded || std::find(kMailFields.begin(), kMailFields.end(), inLowerCase(*decoded)) == kMailFields.end())
            return "a mail address with a header field other than subject, body, cc and bcc";
        if (end == std::string_view::npos)
            return std::nullopt;
        fields.remove_prefix(end + 1);
    }
}

// Why the desktop may not have the address, or nothing when it may. The reasons name no more
// of the address than its scheme, which holds no space or control character, so each stays
// one log line.
std::optional<std::string> refusal(const std::string& url)
{
    auto address = foundation::parseAbsoluteAddress(url);
    if (!address)
        return "not an address";
    const auto& scheme = address->scheme;
    const auto& rest = address->rest;
    if (scheme == "http" || scheme == "https") {
        if (!hasWebHost(rest))
            return "a web address without a host";
    } else if (scheme == "mailto") {
        if (!hasMailAddress(rest))
            return "a mail address without an addressee";
        return mailFieldsRefusal(rest);
    } else if (scheme == "tel") {
        if (rest.empty())
            return "a telephone address without a number";
    } else {
        return "the scheme \"" + scheme + "\", which the desktop is not given";
    }
    return std::nullopt;
}

}

XdgURLOpener::XdgURLOpener(std::string program)
    : m_program(std::move(program))
{
}

bool XdgURLOpener::canOpen(const std::string& url) const
{
    return !refusal(url);
}

bool XdgURLOpener::open(const std::string& url)
{
    if (auto reason = refusal(url)) {
        foundation::systemLog("open-URL refused: " + *reason);
        return false;
    }
    // The address begins with its scheme's letter, so xdg-open can never take it for an option.
    std::array<char*, 3> arguments { m_program.data(), const_cast<char*>(url.c_str()), nullptr };
    pid_t child = 0;
    int failed = posix_spawnp(&child, m_program.c_str(), nullptr, nullptr, arguments.data(), environ);
    if (failed) {
        foundation::systemLog("open-URL could not start " + m_program);
        return false;
    }
    // Some browsers keep xdg-open waiting; reap it away from the main thread.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

}
