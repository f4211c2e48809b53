/*
 * Drives the IPsec lab through scripts/ipsec-lab.sh. The constructor runs "start" and, only if
 * that succeeds, reads the name=value lines of lab.env into a map and the responder's line.json
 * into a Value. The destructor always runs "stop", even after a failed start. Every query spawns
 * swanctl, ip or ping with runProgram, which blocks until the program exits, inside the namespaces
 * that lab.env names. Checks that return std::optional<bool> keep "could not ask the daemon" apart
 * from a real "no".
 */
#include "support/IpsecLab.h"

#include "platform/foundation/AtomicFile.h"
#include "support/TestCertificates.h"

#include <csignal>
#include <sched.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

// The checks run in order and the first one that fails is reported, so "root" hides any later
// lack.
std::optional<std::string> IpsecLab::missingPrerequisite()
{
    if (::geteuid() != 0)
        return "root";
    if (::access("/dev/net/tun", R_OK | W_OK) != 0)
        return "/dev/net/tun";
    // The unshare is tried in a forked child, so the test process itself stays in its own
    // namespaces; _exit skips the child's atexit handlers and static destructors.
    pid_t child = ::fork();
    if (child == 0)
        _exit(::unshare(CLONE_NEWNET | CLONE_NEWNS) == 0 ? 0 : 1);
    int status = 1;
    // A failed fork, a failed wait, a child ended by a signal or a nonzero exit all count as
    // lacking namespaces.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "network and mount namespaces";
    return std::nullopt;
}

IpsecLab::IpsecLab(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
    // After a failed start, m_env stays empty and m_line keeps its default, so env() and line()
    // return "".
    m_started = run("start") == 0;
    if (!m_started)
        return;
    // A missing lab.env reads as empty text and leaves the map empty.
    std::istringstream assignments(foundation::readWholeFile(m_folder / "lab.env").value_or(""));
    for (std::string assignment; std::getline(assignments, assignment);) {
        // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c"; lines without
        // '=' are skipped, and quotes are kept as written.
        auto equals = assignment.find('=');
        if (equals != std::string::npos)
            m_env[assignment.substr(0, equals)] = assignment.substr(equals + 1);
    }
    // A missing line.json parses as "{}", so every field looks up as "".
    m_line = foundation::Value::parse(foundation::readWholeFile(lineFile()).value_or("{}"));
}

IpsecLab::~IpsecLab()
{
    run("stop");
}

std::string IpsecLab::env(const std::string& key) const
{
    auto found = m_env.find(key);
    return found == m_env.end() ? "" : found->second;
}

std::size_t IpsecLab::clientLogCount(const std::string& text) const
{
    auto log = foundation::readWholeFile(m_folder / "client.log").value_or("");
    std::size_t count = 0;
    // The search resumes one past each hit, so overlapping hits count: "aa" in "aaa" counts 2.
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}

bool IpsecLab::pingThroughTunnel() const
{
    // ping exits 0 only when a reply came back within the three-second wait.
    return runProgram({ "ip", "netns", "exec", env("client_ns"), "ping", "-q", "-c", "1", "-W", "3", env("behind_responder") }) == 0;
}

std::optional<bool> IpsecLab::clientHasEstablishedSa() const
{
    return clientListingHas("--list-sas", "ESTABLISHED");
}

bool IpsecLab::killResponder() const
{
    auto pid = foundation::readWholeFile(m_folder / "server.pid");
    // Without server.pid nothing is signalled and the result is false; std::stoi reads the leading
    // digits and ignores a trailing newline.
    return pid && ::kill(std::stoi(*pid), SIGKILL) == 0;
}

bool IpsecLab::takeResponderLinkDown() const
{
    return runProgram({ "ip", "-n", env("server_ns"), "link", "set", env("responder_link"), "down" }) == 0;
}

std::optional<bool> IpsecLab::clientHoldsConnection(const std::string& name) const
{
    // The name goes into the regular expression as it stands; "^vpn:" matches a line starting
    // "vpn:" but not one starting "vpn2:".
    return clientListingHas("--list-conns", "^" + name + ":");
}

std::optional<bool> IpsecLab::clientHoldsSa(const std::string& name) const
{
    return clientListingHas("--list-sas", "^" + name + ":");
}

std::optional<bool> IpsecLab::clientListingHas(const char* listing, const std::string& line) const
{
    // swanctl fails when it cannot reach the daemon; only its listing can say "no".
    int status = runProgram({ "sh", "-c", "listing=$(swanctl \"$1\" --uri \"unix://$2\" 2>/dev/null) || exit 2\n"
                                          "printf '%s\\n' \"$listing\" | grep -q -- \"$3\"",
        "sh", listing, env("client_vici"), line });
    // grep exits 0 on a match and 1 on none; the script's exit 2, a grep error, or runProgram's -1
    // all mean the daemon could not be asked.
    if (status == 0 || status == 1)
        return status == 0;
    return std::nullopt;
}

int IpsecLab::run(const char* command) const
{
    // The result is the script's exit status, or -1 when it could not be spawned or was ended by a
    // signal.
    return runProgram({ "bash", std::string(ZAVRO_SCRIPTS_DIR) + "/ipsec-lab.sh", command, m_folder.string() });
}

}
