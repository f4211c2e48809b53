#pragma once

#include "support/IpsecLab.h"
#include "support/SpawnedProcess.h"

#include <chrono>
#include <string>
#include <vector>

namespace test_support {

// Echo requests through the lab's tunnel at a short interval from one ping process, the time
// of every answer kept, so that how long traffic stopped is measured rather than guessed from
// how many probes fell into it.
class TunnelProbe {
public:
    using Clock = std::chrono::system_clock;

    struct Outage {
        Clock::time_point from;
        std::chrono::milliseconds length;
    };

    TunnelProbe(const IpsecLab& lab, std::chrono::milliseconds interval);

    // Stops the probe: the spans without an answer longer than `atLeast`, from the start to
    // the stop, the longest first; a probe that was never answered is one outage from start
    // to stop.
    std::vector<Outage> stop(std::chrono::milliseconds atLeast);
    std::size_t answers() const { return m_answers; }

    // "12:00:01.234 for 180 ms, ...", in the daemons' log time.
    static std::string describe(const std::vector<Outage>& outages);

private:
    std::filesystem::path m_output;
    Clock::time_point m_start;
    SpawnedProcess m_ping;
    std::size_t m_answers { 0 };
};

}
