#include "platform/ui/XdgURLOpener.h"

#include "platform/foundation/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <thread>

extern char** environ;

namespace ui {

namespace {

std::string lowercaseScheme(const std::string& url)
{
    auto colon = url.find(':');
    if (colon == std::string::npos)
        return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

}

bool XdgURLOpener::canOpen(const std::string& url) const
{
    std::string scheme = lowercaseScheme(url);
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

bool XdgURLOpener::open(const std::string& url)
{
    if (!canOpen(url)) {
        foundation::systemLog("open-URL refused for an unsupported scheme: " + url);
        return false;
    }
    std::string program = "xdg-open";
    std::array<char*, 3> arguments { program.data(), const_cast<char*>(url.c_str()), nullptr };
    pid_t child = 0;
    int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments.data(), environ);
    if (failed) {
        foundation::systemLog("open-URL could not start xdg-open");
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
