/*
 * Runs one ping inside the lab's client namespace and writes its output to probe.out in the lab
 * folder; stop() ends ping, reads that file back and turns the answer times into the gaps between
 * them. The probe's own start and stop times bracket the answers, so silence at either end counts
 * as an outage too.
 */
#include "support/TunnelProbe.h"

#include "platform/foundation/AtomicFile.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <sstream>

namespace test_support {

// The interval goes to ping in seconds as a decimal; for example, 200 ms becomes "0.200000".
TunnelProbe::TunnelProbe(const IpsecLab& lab, std::chrono::milliseconds interval)
    : m_output(lab.folder() / "probe.out")
    , m_start(Clock::now())
    // -D stamps each answer with the time it came.
    , m_ping({ "ip", "netns", "exec", lab.env("client_ns"), "ping", "-n", "-D", "-i", std::to_string(interval.count() / 1000.0), lab.env("behind_responder") },
          m_output)
{
}

std::vector<TunnelProbe::Outage> TunnelProbe::stop(std::chrono::milliseconds atLeast)
{
    // The end is taken before ping is signalled, so the time ping takes to shut down never counts
    // as silence.
    auto end = Clock::now();
    m_ping.signal(SIGINT);
    m_ping.wait();
    std::vector<Clock::time_point> answered;
    // A missing or empty output file gives no answers, so the only gap is start to end.
    std::istringstream lines(foundation::readWholeFile(m_output).value_or(""));
    for (std::string line; std::getline(lines, line);) {
        // "[1765789012.345678] 64 bytes from 198.51.100.1: icmp_seq=1 ttl=64 time=0.5 ms"
        if (!line.starts_with("[") || line.find(" bytes from ") == std::string::npos)
            continue;
        // strtod starts after the '[' and stops at the ']', giving seconds since the epoch as a
        // fraction, which becomes a system_clock point.
        auto at = std::chrono::duration<double>(std::strtod(line.c_str() + 1, nullptr));
        answered.push_back(Clock::time_point(std::chrono::duration_cast<Clock::duration>(at)));
    }
    m_answers = answered.size();
    // With start and end added, n answers give n + 1 gaps.
    answered.insert(answered.begin(), m_start);
    answered.push_back(end);
    std::vector<Outage> outages;
    for (std::size_t i = 1; i < answered.size(); ++i) {
        auto length = std::chrono::duration_cast<std::chrono::milliseconds>(answered[i] - answered[i - 1]);
        // A gap must be strictly longer than atLeast to count.
        if (length > atLeast)
            outages.push_back({ answered[i - 1], length });
    }
    std::sort(outages.begin(), outages.end(), [](const Outage& a, const Outage& b) { return a.length > b.length; });
    return outages;
}

std::string TunnelProbe::describe(const std::vector<Outage>& outages)
{
    std::ostringstream text;
    for (const auto& outage : outages) {
        auto since = outage.from.time_since_epoch();
        std::time_t whole = std::chrono::duration_cast<std::chrono::seconds>(since).count();
        std::tm local {};
        localtime_r(&whole, &local);
        char clock[16];
        std::strftime(clock, sizeof clock, "%T", &local);
        char stamp[32];
        // The milliseconds come from the whole time since the epoch, so 12.345 s past a whole
        // second prints ".345".
        std::snprintf(stamp, sizeof stamp, "%s.%03d", clock, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000));
        text << (&outage == &outages.front() ? "" : ", ") << stamp << " for " << outage.length.count() << " ms";
    }
    // An empty list prints "none" rather than an empty string.
    return outages.empty() ? "none" : text.str();
}

}
