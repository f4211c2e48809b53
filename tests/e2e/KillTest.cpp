#include "EndToEnd.h"

#include "platform/keychain/Keychain.h"
#include "support/MovedAside.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace e2e {
namespace {

constexpr int kRuns = 4;
// The walk-through takes about 3.8 seconds on an idle machine; kills fall anywhere in it.
constexpr int kLatestKillMilliseconds = 3500;

std::optional<std::string> storedSecret(const std::filesystem::path& dataFolder, const std::string& name)
{
    keychain::Keychain keychain(dataFolder / "keychain.json");
    keychain::Bytes item(name.begin(), name.end());
    auto found = keychain.copyMatchingData({ keychain::ItemClass::GenericPassword, item, item });
    if (!found.value)
        return std::nullopt;
    return std::string(found.value->bytes().begin(), found.value->bytes().end());
}

// What the files hold right after a kill and must still hold after the restart.
struct Synchronised {
    foundation::Value defaults;
    std::optional<std::string> psk;
    std::optional<std::string> password;
};

Synchronised readSynchronised(const std::filesystem::path& data)
{
    return { storedDefaults(data), storedSecret(data, "ZavroPsk"), storedSecret(data, "ZavroPw") };
}

// The launch after this one routes to the consent screen when the counter was never
// written (or not past 0) or a consent was left open.
bool nextLaunchAsksConsent(const foundation::Value& defaults)
{
    auto counter = defaults.value("appOpenZavroNumber", foundation::Value());
    return !counter.is_number() || counter.get<double>() < 1 || defaults.value("ZavroConsentPending", false);
}

void expectKept(const foundation::Value& before, const foundation::Value& after, const char* key)
{
    if (before.contains(key)) {
        EXPECT_EQ(after.value(key, foundation::Value()), before.at(key)) << key;
    }
}

// The simulator killed with SIGKILL at a random point of the walk-through, then started
// again: the stored files parse, nothing was moved aside, what was synchronised before the
// kill is still there after the restart, and the restart reaches a connection.
TEST(KillTest, StoredFilesSurviveSigkillAtRandomPointsOfTheWalkthrough)
{
    unsigned seed = std::random_device {}();
    if (const char* fixed = std::getenv("ZAVRO_KILL_SEED"))
        seed = static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
    std::cout << "kill test seed " << seed << " (ZAVRO_KILL_SEED=" << seed << " repeats it)" << std::endl;
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfter(0, kLatestKillMilliseconds);

    test_support::TemporaryDirectory work;
    auto service = startLocalService(work.path());
    ASSERT_FALSE(service.port.empty()) << contents(work / "service.log");
    std::ofstream(work / "consent.txt") << "wait-for \"同意并继续\" 120\ntap \"同意并继续\"\n"
                                           "wait-for \"中国线路1\" 120\ntap \"开始\"\nwait-for \"连接成功\" 120\n";
    std::ofstream(work / "home.txt") << "wait-for \"中国线路1\" 120\ntap \"开始\"\nwait-for \"连接成功\" 120\n";

    for (int run = 1; run <= kRuns; ++run) {
        auto data = work / ("data-" + std::to_string(run));
        auto milliseconds = killAfter(random);
        SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(milliseconds) + " ms");
        test_support::ScopedEnvironment environment;
        prepareSimulatorEnvironment(environment, work.path(), service.port, data);

        int killedStatus = 0;
        {
            SpawnedProcess simulator(simulatorCommand(ZAVRO_WALKTHROUGH_SCRIPT, work / "shots"), work / "killed.log");
            ASSERT_TRUE(simulator.started());
            // The simulator runs in its own process; the kill point is wall-clock time.
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            simulator.signal(SIGKILL);
            killedStatus = simulator.wait();
        }
        auto killed = readSynchronised(data);
        ASSERT_FALSE(killed.defaults.is_discarded()) << contents(data / "defaults.json");
        bool consent = nextLaunchAsksConsent(killed.defaults);

        SpawnedProcess restarted(simulatorCommand(work / (consent ? "consent.txt" : "home.txt"), work / "shots"), work / "restarted.log");
        int restartStatus = restarted.wait();
        auto after = readSynchronised(data);

        std::cout << "run " << run << ": killed after " << milliseconds << " ms (exit status " << killedStatus << "); stored then: "
                  << (killed.defaults.contains("ZavroUserIdNoPhoneNumber") ? "visitor id" : "no visitor id") << ", "
                  << (killed.defaults.contains("ZavroTouristData") ? "visitor record" : "no visitor record") << ", "
                  << (killed.psk ? "keychain items" : "no keychain items") << "; restart " << (consent ? "asked consent" : "went home")
                  << " and exited " << restartStatus << std::endl;
        ASSERT_EQ(restartStatus, 0) << contents(work / "restarted.log");
        for (const char* file : { "defaults.json", "keychain.json", "vpn-configuration.json" })
            EXPECT_TRUE(test_support::movedAsideCopies(data / file).empty()) << file;
        for (const char* key : { "ZavroUserIdNoPhoneNumber", "ZavroNormalDeviceNumber", "ZavroTouristData" })
            expectKept(killed.defaults, after.defaults, key);
        if (killed.psk) {
            EXPECT_EQ(after.psk, killed.psk);
            EXPECT_EQ(after.password, killed.password);
        }
    }
}

}
}
