/*
 * Tests the shared ZavroNetSpeedManager, which samples byte counters from an InterfaceListSource
 * and turns the change between ticks into formatted speeds and notifications. The fixture swaps in
 * a scripted list, drives the timer through ManualDispatch and collects each posted notification,
 * or calls checkZavroNetworkflow directly to run single ticks. The cases cover timer cadence, unit
 * formatting, which entries are counted, 32-bit wraparound, falling or zero totals and an
 * unreadable list, plus one check against the real system list.
 */
#include "core/monitors/ZavroNetSpeedManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "support/ManualDispatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <net/if.h>
#include <sys/socket.h>

namespace {

using Speed = std::vector<std::string>;

// Defaults to an up-and-running link-layer entry, so a test only spells out what differs.
struct ScriptedEntry {
    std::string name;
    int family { AF_PACKET };
    unsigned flags { IFF_UP | IFF_RUNNING };
    std::optional<net::LinkByteCounters> counters;
};

// Shared by the fixture and the scripted source, so changing entries or available between ticks
// changes what the next tick reads. When available is false, forEachEntry reports failure without
// visiting any entry.
struct Script {
    std::vector<ScriptedEntry> entries;
    bool available { true };
};

class ScriptedInterfaceList final : public net::InterfaceListSource {
public:
    explicit ScriptedInterfaceList(std::shared_ptr<Script> script)
        : m_script(std::move(script))
    {
    }

    bool forEachEntry(const std::function<void(const net::InterfaceEntry&)>& visit) override
    {
        if (!m_script->available)
            return false;
        for (const auto& entry : m_script->entries)
            visit({ entry.name, entry.family, entry.flags, entry.counters });
        return true;
    }

private:
    std::shared_ptr<Script> m_script;
};

class ZavroNetSpeedManagerTest : public testing::Test {
protected:
    // m_speed is a process-wide singleton, so each test installs its own scripted source here. The
    // destructor stops monitoring and removes both observers, so no timer tick or observer
    // capturing this fixture's vectors outlives the test.
    ZavroNetSpeedManagerTest()
    {
        m_speed.setInterfaceListSource(std::make_unique<ScriptedInterfaceList>(m_script));
        observe(kZavroNetworkReceivedSpeedNotification, m_receivedPosts);
        observe(kZavroNetworkSendSpeedNotification, m_sendPosts);
    }

    ~ZavroNetSpeedManagerTest() override
    {
        m_speed.stopMonitoringZavroNetworkSpeed();
        for (auto token : m_tokens)
            foundation::NotificationCenter::defaultCenter().removeObserver(token);
    }

    void observe(const char* name, std::vector<foundation::Value>& posts)
    {
        m_tokens.push_back(foundation::NotificationCenter::defaultCenter().addObserver(name, nullptr,
            [&posts](const foundation::Notification& notification) {
                // The notification object must hold a foundation::Value. Otherwise std::any_cast
                // throws inside the observer.
                posts.push_back(std::any_cast<foundation::Value>(notification.object));
            }));
    }

    // One counted interface with these totals.
    void setTotals(std::uint32_t received, std::uint32_t sent)
    {
        m_script->entries = { { "eth0", AF_PACKET, IFF_UP | IFF_RUNNING, net::LinkByteCounters { received, sent } } };
    }

    // The download speed of one tick from `before` to `after` received bytes.
    std::optional<Speed> receivedBetween(std::uint32_t before, std::uint32_t after)
    {
        setTotals(before, 1);
        m_speed.checkZavroNetworkflow();
        setTotals(after, 1);
        m_speed.checkZavroNetworkflow();
        return m_speed.receivedZavroNetworkSpeed();
    }

    test::ManualDispatch m_dispatch;
    ZavroNetSpeedManager& m_speed { ZavroNetSpeedManager::shareZavroNetworkSpeed() };
    std::shared_ptr<Script> m_script { std::make_shared<Script>() };
    std::vector<foundation::ObserverToken> m_tokens;
    std::vector<foundation::Value> m_receivedPosts;
    std::vector<foundation::Value> m_sendPosts;
};

// Starting takes no sample. The first tick at 1000 ms (999 + 1) only records 10,500 as the
// baseline, so nothing is posted. The next tick sees 1536 more bytes received, shown as 1.5 KB,
// and 100 more sent, shown as 100 B. An unchanged third tick still posts, with 0 B.
TEST_F(ZavroNetSpeedManagerTest, FirstTickOnlyRecordsThenEverySecondPostsBothSpeeds)
{
    setTotals(10'000, 20'000);
    m_speed.startMonitoringZavroNetworkSpeed();
    m_dispatch.advance(std::chrono::milliseconds(999));
    setTotals(10'500, 20'000);
    m_dispatch.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(m_receivedPosts.empty());
    EXPECT_TRUE(m_sendPosts.empty());
    EXPECT_FALSE(m_speed.receivedZavroNetworkSpeed());
    EXPECT_FALSE(m_speed.sendZavroNetworkSpeed());

    setTotals(10'500 + 1536, 20'000 + 100);
    m_dispatch.advance(std::chrono::seconds(1));
    EXPECT_EQ(m_speed.receivedZavroNetworkSpeed(), (Speed { "1.5", "KB", "/s" }));
    EXPECT_EQ(m_speed.sendZavroNetworkSpeed(), (Speed { "100", "B", "/s" }));
    ASSERT_EQ(m_receivedPosts.size(), 1u);
    EXPECT_EQ(m_receivedPosts[0], (foundation::Value { { "received", Speed { "1.5", "KB", "/s" } } }));
    ASSERT_EQ(m_sendPosts.size(), 1u);
    EXPECT_EQ(m_sendPosts[0], (foundation::Value { { "send", Speed { "100", "B", "/s" } } }));

    m_dispatch.advance(std::chrono::seconds(1));
    EXPECT_EQ(m_speed.receivedZavroNetworkSpeed(), (Speed { "0", "B", "/s" }));
    EXPECT_EQ(m_receivedPosts.size(), 2u);
}

// Restarting cancels the old timer. Over 3 s the single new timer ticks three times: one baseline
// and then two posts, where a timer left running alongside it would give more.
TEST_F(ZavroNetSpeedManagerTest, StartingAgainReplacesTheTimer)
{
    setTotals(1, 1);
    m_speed.startMonitoringZavroNetworkSpeed();
    auto first = m_speed.timerZavro();
    m_speed.startMonitoringZavroNetworkSpeed();

    EXPECT_TRUE(first->isCancelled());
    EXPECT_NE(m_speed.timerZavro(), first);
    m_dispatch.advance(std::chrono::seconds(3));
    EXPECT_EQ(m_receivedPosts.size(), 2u);
}

// Below 1024 bytes the count is a whole number of B. Above that it is divided and shown with one
// decimal, so 1048575 bytes reads 1024.0 KB rather than moving to MB, and 1310720 bytes (1.25 MB)
// prints as 1.2. Negative counts show 0 B.
TEST_F(ZavroNetSpeedManagerTest, UnitTable)
{
    struct Case {
        std::int32_t bytes;
        std::vector<std::string> expected;
    };
    for (const auto& [bytes, expected] : std::vector<Case> {
             { 0, { "0", "B" } },
             { 1023, { "1023", "B" } },
             { 1024, { "1.0", "KB" } },
             { 1536, { "1.5", "KB" } },
             { (1 << 20) - 1, { "1024.0", "KB" } },
             { 1 << 20, { "1.0", "MB" } },
             { 5 * (1 << 20) / 4, { "1.2", "MB" } },
             { (1 << 30) - 1, { "1024.0", "MB" } },
             { 1 << 30, { "1.0", "GB" } },
             { INT32_MAX, { "2.0", "GB" } },
             { -1, { "0", "B" } },
             { INT32_MIN, { "0", "B" } },
         }) {
        EXPECT_EQ(m_speed.bytesZavroToAvaiUnit(bytes), expected) << bytes;
    }
}

// Going from step 1 to step 2 moves each entry by 1 << bit. The expected 7 is bits 0 to 2: eth0,
// wlan0 and wwan0, which are link entries with UP or RUNNING set. Excluded are the flagless eth1,
// the loopback lo, lonely0 (whose name also begins with "lo"), the AF_INET eth0 and tun0, which
// has no counters.
TEST_F(ZavroNetSpeedManagerTest, OnlyUpOrRunningLinkEntriesOutsideLoopbackCount)
{
    // Each entry moves by its own power of two, so the sum tells which ones were counted.
    auto entries = [](std::uint32_t step) {
        auto counters = [step](int bit) { return net::LinkByteCounters { step << bit, 0 }; };
        return std::vector<ScriptedEntry> {
            { "eth0", AF_PACKET, IFF_UP | IFF_RUNNING, counters(0) },
            { "wlan0", AF_PACKET, IFF_UP, counters(1) },
            { "wwan0", AF_PACKET, IFF_RUNNING, counters(2) },
            { "eth1", AF_PACKET, 0, counters(3) },
            { "lo", AF_PACKET, IFF_UP | IFF_RUNNING | IFF_LOOPBACK, counters(4) },
            { "lonely0", AF_PACKET, IFF_UP | IFF_RUNNING, counters(5) },
            { "eth0", AF_INET, IFF_UP | IFF_RUNNING, counters(6) },
            { "tun0", AF_PACKET, IFF_UP | IFF_RUNNING, std::nullopt },
        };
    };
    m_script->entries = entries(1);
    m_speed.checkZavroNetworkflow();
    m_script->entries = entries(2);
    m_speed.checkZavroNetworkflow();

    EXPECT_EQ(m_speed.receivedZavroNetworkSpeed(), (Speed { "7", "B", "/s" }));
}

// 0xFFFFFF00 to 0x00000100 is a rise of 0x200 modulo 2^32, so 512 B/s. In the pair case the sum
// goes from 0xFFFFFE00 to 0x100000200, which wraps to 0x200, a rise of 0x400, so 1.0 KB.
TEST_F(ZavroNetSpeedManagerTest, CountersAndSumsWrapAtTwoToTheThirtyTwo)
{
    EXPECT_EQ(receivedBetween(0xFFFFFF00u, 0x00000100u), (Speed { "512", "B", "/s" }));

    // Two interfaces whose sum wraps although neither counter does.
    auto pair = [](std::uint32_t each) {
        return std::vector<ScriptedEntry> {
            { "eth0", AF_PACKET, IFF_UP, net::LinkByteCounters { each, 1 } },
            { "eth1", AF_PACKET, IFF_UP, net::LinkByteCounters { each, 1 } },
        };
    };
    m_script->entries = pair(0x7FFFFF00u);
    m_speed.checkZavroNetworkflow();
    m_script->entries = pair(0x80000100u);
    m_speed.checkZavroNetworkflow();
    EXPECT_EQ(m_speed.receivedZavroNetworkSpeed(), (Speed { "1.0", "KB", "/s" }));
}

// A drop of a million bytes, unlike the small wrap above, gives a zero speed.
TEST_F(ZavroNetSpeedManagerTest, FallingTotalShowsZero)
{
    EXPECT_EQ(receivedBetween(5'000'000, 4'000'000), (Speed { "0", "B", "/s" }));
}

// An empty list totals zero, which counts as no sample, so the tick with 4096 only sets the
// baseline. The rise to 8192 then shows 4.0 KB received, while the unchanged sent total shows 0 B.
TEST_F(ZavroNetSpeedManagerTest, TotalsOfZeroCountAsNoSample)
{
    m_script->entries.clear();
    m_speed.checkZavroNetworkflow();
    setTotals(4096, 4096);
    m_speed.checkZavroNetworkflow();
    EXPECT_TRUE(m_receivedPosts.empty());
    EXPECT_TRUE(m_sendPosts.empty());

    setTotals(8192, 4096);
    m_speed.checkZavroNetworkflow();
    EXPECT_EQ(m_receivedPosts.size(), 1u);
    EXPECT_EQ(m_speed.receivedZavroNetworkSpeed(), (Speed { "4.0", "KB", "/s" }));
    EXPECT_EQ(m_speed.sendZavroNetworkSpeed(), (Speed { "0", "B", "/s" }));
}

// A failed read leaves the 1000-byte baseline in place, so the next good read of 1800 shows 800 B.
TEST_F(ZavroNetSpeedManagerTest, UnreadableListChangesNothing)
{
    setTotals(1000, 1000);
    m_speed.checkZavroNetworkflow();
    m_script->available = false;
    m_speed.checkZavroNetworkflow();
    EXPECT_TRUE(m_receivedPosts.empty());

    m_script->available = true;
    setTotals(1800, 1000);
    m_speed.checkZavroNetworkflow();
    EXPECT_EQ(m_speed.receivedZavroNetworkSpeed(), (Speed { "800", "B", "/s" }));
}

// Every real entry has a name, only link-layer entries carry counters, and the loopback guarantees
// at least one such entry.
TEST(SystemInterfaceListTest, ReadsLinkEntriesWithCounters)
{
    auto source = net::makeSystemInterfaceListSource();
    int linkEntriesWithCounters = 0;
    ASSERT_TRUE(source->forEachEntry([&](const net::InterfaceEntry& entry) {
        EXPECT_FALSE(entry.name.empty());
        if (entry.family == AF_PACKET && entry.counters)
            ++linkEntriesWithCounters;
        if (entry.family != AF_PACKET) {
            EXPECT_FALSE(entry.counters);
        }
    }));
    // Every network namespace has at least the loopback interface.
    EXPECT_GE(linkEntriesWithCounters, 1);

    // This leaves the real source installed in the singleton, but each fixture test installs a
    // fresh scripted one. Two back-to-back ticks may not yield a speed, so only the shape of a
    // speed is checked when one exists.
    auto& speed = ZavroNetSpeedManager::shareZavroNetworkSpeed();
    speed.setInterfaceListSource(std::move(source));
    speed.checkZavroNetworkflow();
    speed.checkZavroNetworkflow();
    if (auto received = speed.receivedZavroNetworkSpeed()) {
        ASSERT_EQ(received->size(), 3u);
        EXPECT_EQ(received->at(2), "/s");
    }
}

}
