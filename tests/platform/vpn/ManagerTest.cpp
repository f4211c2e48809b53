/*
 * Tests vpn::Manager, the process-wide singleton, over the fixture's backend and hand-driven
 * dispatch. Each case installs m_backend, then records every status and configuration notification
 * as one bool telling whether it was posted on the global queue. Completions and posts appear only
 * once m_dispatch runs (runUntilIdle) or advances, so a case can check both what was loaded or
 * saved and where that ran.
 */
#include "VpnFixture.h"

#include "platform/dispatch/GlobalQueue.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/vpn/Manager.h"
#include "platform/vpn/Notifications.h"

namespace vpn_test {

namespace {

using vpn::Status;

// Where something ran: true only on the global queue, never on the main one.
bool onGlobalQueue()
{
    // Requires the global queue and rejects the main one, so a post recorded as false ran
    // somewhere else.
    return dispatch::globalQueue().isCurrent() && !dispatch::mainQueue().isCurrent();
}

class ManagerTest : public VpnFixture {
protected:
    ManagerTest()
    {
        // The manager outlives every case, so each case installs its own backend over whatever an
        // earlier case left.
        m_manager.setBackend(m_backend);
        observe(vpn::kStatusDidChangeNotification, m_statusPosts);
        observe(vpn::kConfigurationChangeNotification, m_configurationPosts);
    }

    ~ManagerTest() override
    {
        // The observers capture references into this fixture while the default centre outlives it,
        // so they must go before the vectors do.
        for (auto token : m_tokens)
            foundation::NotificationCenter::defaultCenter().removeObserver(token);
    }

    void observe(const char* name, std::vector<bool>& posts)
    {
        // Each post appends one bool, so { true } means exactly one post, made on the global
        // queue.
        m_tokens.push_back(foundation::NotificationCenter::defaultCenter().addObserver(name, nullptr,
            [&posts](const foundation::Notification&) { posts.push_back(onGlobalQueue()); }));
    }

    // Runs an operation's completion and tells on which queue it ran and with what error.
    std::optional<vpn::Error> finish(void (vpn::Manager::*operation)(vpn::Completion))
    {
        std::optional<vpn::Error> error;
        bool ran = false;
        (m_manager.*operation)([&](std::optional<vpn::Error> result) {
            EXPECT_TRUE(onGlobalQueue());
            error = result;
            ran = true;
        });
        // The completion is queued rather than called inside the operation; only runUntilIdle runs
        // it.
        EXPECT_FALSE(ran);
        m_dispatch.runUntilIdle();
        EXPECT_TRUE(ran);
        return error;
    }

    // Shared state such as the configuration carries between cases; setBackend resets it to the
    // defaults (see the last case).
    vpn::Manager& m_manager { vpn::Manager::shared() };
    std::vector<foundation::ObserverToken> m_tokens;
    std::vector<bool> m_statusPosts;
    std::vector<bool> m_configurationPosts;
};

TEST_F(ManagerTest, LoadTakesTheSavedConfigurationOnTheGlobalQueue)
{
    auto saved = startableConfiguration();
    ASSERT_FALSE(m_backend->save(saved));
    // The backend holds the saved configuration, but the manager has not loaded it yet.
    EXPECT_TRUE(m_manager.configuration() == vpn::Configuration {});

    EXPECT_FALSE(finish(&vpn::Manager::loadFromPreferences));
    EXPECT_TRUE(m_manager.configuration() == saved);
}

TEST_F(ManagerTest, FailedLoadKeepsTheConfigurationInMemory)
{
    m_manager.setLocalizedDescription("in memory");
    m_backend->injectFault(vpn::Fault::LoadFails);

    // LoadFails makes the load return an error, which finish passes back as a non-empty optional.
    EXPECT_TRUE(finish(&vpn::Manager::loadFromPreferences));
    EXPECT_EQ(m_manager.configuration().localizedDescription, "in memory");
}

TEST_F(ManagerTest, SaveWritesTheConfigurationAndPostsItsChange)
{
    auto wanted = startableConfiguration();
    m_manager.setProtocolConfiguration(wanted.protocolConfiguration);
    m_manager.setOnDemandRules(wanted.onDemandRules);
    m_manager.setLocalizedDescription(wanted.localizedDescription);
    m_manager.setEnabled(true);

    EXPECT_FALSE(finish(&vpn::Manager::saveToPreferences));
    EXPECT_TRUE(m_file.read().configuration == wanted);
    EXPECT_EQ(m_configurationPosts, std::vector<bool> { true });
}

TEST_F(ManagerTest, FailedSavePostsNothing)
{
    m_backend->injectFault(vpn::Fault::SaveFails);
    EXPECT_TRUE(finish(&vpn::Manager::saveToPreferences));
    EXPECT_TRUE(m_configurationPosts.empty());
}

TEST_F(ManagerTest, StatusChangesArePostedLaterOnTheGlobalQueue)
{
    ASSERT_FALSE(m_backend->save(startableConfiguration()));
    auto connection = m_manager.connection();

    ASSERT_FALSE(connection.startVPNTunnel());
    EXPECT_EQ(connection.status(), Status::Connecting);
    // Connecting is read synchronously, but its notification waits for dispatch.
    EXPECT_TRUE(m_statusPosts.empty());
    m_dispatch.runUntilIdle();
    EXPECT_EQ(m_statusPosts, std::vector<bool> { true });

    // After kDelay the backend finishes connecting, which gives a second post.
    m_dispatch.advance(kDelay);
    EXPECT_EQ(connection.status(), Status::Connected);
    EXPECT_EQ(m_statusPosts, (std::vector<bool> { true, true }));
}

TEST_F(ManagerTest, AnotherBackendStartsFromTheDefaultsAndSilencesTheOldOne)
{
    m_manager.setLocalizedDescription("in memory");
    auto old = m_backend;
    m_manager.setBackend(makeBackend());
    EXPECT_TRUE(m_manager.configuration() == vpn::Configuration {});

    // A report from the replaced backend must reach no observer.
    old->reportConfigurationInvalid();
    m_dispatch.runUntilIdle();
    EXPECT_TRUE(m_statusPosts.empty());
}

}

}
