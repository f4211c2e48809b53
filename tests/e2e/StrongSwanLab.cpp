/*
 * Prepares each strongSwan lab test. It skips when the lab's prerequisites are missing, starts the
 * lab, and runs the local service inside the client namespace with the lab's line file. It then
 * points the simulator's environment at that service and at the client daemon's socket.
 */
#include "StrongSwanLab.h"

namespace e2e {

void StrongSwanLabTest::SetUp()
{
    if (auto missing = test_support::IpsecLab::missingPrerequisite())
        GTEST_SKIP() << "the strongSwan lab needs " << *missing;
    m_lab = std::make_unique<test_support::IpsecLab>(m_work / "lab");
    ASSERT_TRUE(m_lab->started()) << "scripts/ipsec-lab.sh start failed";
    m_service = startLocalService(m_work.path(), { "--line-endpoint", m_lab->lineFile().string() }, onClient());
    ASSERT_FALSE(m_service.port.empty()) << contents(m_work / "service.log");
    prepareSimulatorEnvironment(m_environment, m_work.path(), m_service.port, m_work / "data");
    m_environment.set("ZAVRO_VPN_BACKEND", "strongswan").set("ZAVRO_VICI_SOCKET", m_lab->env("client_vici"));
}

std::vector<std::string> StrongSwanLabTest::simulatorInClient(const std::string& script) const
{
    // The ip netns exec wrapper comes first, so the simulator command that follows runs inside the
    // client namespace.
    auto command = onClient();
    auto simulator = simulatorCommand(m_work / script, m_work / "shots");
    command.insert(command.end(), simulator.begin(), simulator.end());
    return command;
}

std::vector<std::string> StrongSwanLabTest::onClient() const
{
    return { "ip", "netns", "exec", m_lab->env("client_ns") };
}

}
