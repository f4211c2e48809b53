#include "sim/FixedReachabilitySource.h"

namespace sim {

FixedReachabilitySource::FixedReachabilitySource(net::ReachabilityStatus status)
    : m_status(status)
{
}

void FixedReachabilitySource::start(std::function<void(net::ReachabilityStatus)> onChange)
{
    // The monitor moves the report to the main queue, so calling back at once is safe.
    onChange(m_status);
}

}
