#pragma once

#include "EndToEnd.h"
#include "support/IpsecLab.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace e2e {

// The simulator with the strongSwan backend over the two-namespace lab, as the real-tunnel run
// has it: the service and the application in the client's namespace, the service's first line
// the responder's, the application talking to the client's daemon. Skipped where the lab
// cannot run.
class StrongSwanLabTest : public testing::Test {
protected:
    void SetUp() override;

    // The simulator in the client's namespace, running `script` (a file in the work folder).
    std::vector<std::string> simulatorInClient(const std::string& script) const;

    test_support::TemporaryDirectory m_work;
    std::unique_ptr<test_support::IpsecLab> m_lab;
    LocalServiceRun m_service;
    test_support::ScopedEnvironment m_environment;

private:
    std::vector<std::string> onClient() const;
};

}
