#include "platform/ui/XdgURLOpener.h"

#include "platform/foundation/AbsoluteAddress.h"
#include "platform/foundation/Log.h"

#include <spawn.h>
#include <sys/wait.h>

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
