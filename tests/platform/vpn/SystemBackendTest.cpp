/*
 * Checks that makeSystemBackend picks its backend from the ZAVRO_VPN_BACKEND environment variable.
 * It runs a table of rows, and each row sets or clears the variable and states the expected
 * backend class and whether a log line should name the variable.
 */
#include "platform/vpn/SimulatedBackend.h"
#include "platform/vpn/StrongSwanBackend.h"
#include "platform/vpn/SystemBackend.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace vpn_test {

namespace {

// name labels the generated test and is what PrintTo shows on failure; setting is the variable's
// value, and nullopt means it is cleared.
struct Selection {
    const char* name;
    std::optional<std::string> setting;
    bool strongSwan;
    bool logged;
};

void PrintTo(const Selection& param, std::ostream* out)
{
    *out << param.name;
}

class SystemBackendSelection : public testing::TestWithParam<Selection> { };

TEST_P(SystemBackendSelection, FollowsTheSetting)
{
    test_support::ScopedEnvironment environment;
    // The unset row clears the variable explicitly so that a value inherited from the surrounding
    // environment cannot decide its outcome.
    if (GetParam().setting)
        environment.set("ZAVRO_VPN_BACKEND", *GetParam().setting);
    else
        environment.unset("ZAVRO_VPN_BACKEND");
    // Capture starts before the backend is made so that any message about the setting is recorded.
    test_support::LogCapture log;
    auto backend = vpn::makeSystemBackend();
    // Together with the next check, this requires the result to be exactly one of the two
    // backends. An unrecognised value such as racoon falls back to the simulated one and is
    // logged.
    EXPECT_EQ(std::dynamic_pointer_cast<vpn::StrongSwanBackend>(backend) != nullptr, GetParam().strongSwan);
    EXPECT_EQ(std::dynamic_pointer_cast<vpn::SimulatedBackend>(backend) != nullptr, !GetParam().strongSwan);
    EXPECT_EQ(log.contains("ZAVRO_VPN_BACKEND"), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(Table, SystemBackendSelection,
    testing::Values(Selection { "Unset", std::nullopt, false, false }, Selection { "StrongSwan", "strongswan", true, false },
        Selection { "Unknown", "racoon", false, true }),
    [](const testing::TestParamInfo<Selection>& info) { return info.param.name; });

}

}
