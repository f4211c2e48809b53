/*
 * Drives the home screen through its connection states on the simulated VPN service and checks
 * what the user sees afterwards. ConnectionStateMachine::reach brings the screen to a starting
 * state, deliver sends one event, and the test body compares the result with a Row: status, busy
 * indicator, messages, panel text, tunnel status, and whether a failure report was sent. The other
 * tests cover several cases: the tunnel configuration a start saves; a start with no chosen line;
 * a stop while connecting; a report on the main queue; the fields of the connect-failure report;
 * and repeated failures.
 */
#include "HomeScreenFixture.h"

#include "core/api/ZavroLinesDataInfoModel.h"
#include "platform/keychain/Secret.h"

namespace home_test {
namespace {

// Short names for the screen's two open-status values, used by the rows and the plain tests.
constexpr auto kIdle = HomeZavroViewController::zavroIdleStatus;
constexpr auto kBusy = HomeZavroViewController::zavroBusyStatus;

// The state reach() leaves the screen and the service in before the event is delivered.
enum class From { Idle, Connecting, Connected };
// Report0, Report1 and Report3 are produced by deliver() as shown there, not by one fixed call
// each; StartFailure from Connecting is already triggered inside reach().
enum class Event { StartStop, Report0, Report1, Report3, StartFailure };

struct Row {
    const char* name;
    From from;
    Event event;
    // When false, NotReachable is reported after reach() and before the event.
    bool reachable;
    std::int64_t status;
    bool busy;
    std::vector<std::string> messages;
    const char* panel;
    vpn::Status tunnel;
    // True when the row expects exactly one ZWServerError request, which also holds the
    // reachability monitor until its next status.
    bool failureReport;
};

// gtest prints a failing parameter through this overload; only the row name is printed.
void PrintTo(const Row& param, std::ostream* out)
{
    *out << param.name;
}

// Drives the screen through the simulated service; reports the service cannot make in a state
// come from a system queue as the real ones do.
class ConnectionStateMachine : public HomeScreenTest, public testing::WithParamInterface<Row> {
protected:
    // show() has already waited for the first line list, so the later states start from a loaded
    // screen.
    void SetUp() override
    {
        show();
        // reachability() returns false when nothing watches the network, so this also asserts that
        // the screen started its monitor.
        ASSERT_TRUE(reachability(ReachabilityStatus::ViaWiFi));
    }

    // Idle follows a whole session, so a configuration is saved and the service can connect
    // from outside.
    void reach(From from, Event event)
    {
        // A full connect comes first in every case, which saves a configuration that later starts
        // and outside connects can use.
        startStop();
        dispatch.advance(kTunnelDelay);
        ASSERT_EQ(m_backend->status(), vpn::Status::Connected);
        // Idle needs a full stop as well, waiting the whole transition so the service reaches
        // Disconnected and not Disconnecting.
        if (from == From::Idle) {
            startStop();
            dispatch.advance(kTunnelDelay);
            ASSERT_EQ(m_backend->status(), vpn::Status::Disconnected);
        } else if (from == From::Connecting) {
            // Connecting means the second start is not advanced, so the service stays
            // mid-transition when the event arrives.
            startStop();
            dispatch.advance(kTunnelDelay);
            // The refused start is the way into that report.
            if (event == Event::StartFailure)
                m_backend->injectFault(vpn::Fault::StartFails);
            startStop();
            // After the injected fault the second start is refused, so the service need not be
            // Connecting.
            ASSERT_TRUE(event == Event::StartFailure || m_backend->status() == vpn::Status::Connecting);
            // Connecting returns before the message wait, so the stop's and the start's messages
            // are still those the rows expect.
            return;
        }
        // Earlier messages go.
        dispatch.advance(1500ms);
        ASSERT_TRUE(messages().empty());
    }

    // Each event is delivered and then its queued work is run, so the test body sees the settled
    // screen.
    void deliver(From from, Event event)
    {
        switch (event) {
        case Event::StartStop:
            startStop();
            break;
        case Event::Report0:
            m_backend->reportConfigurationInvalid();
            dispatch.runUntilIdle();
            break;
        case Event::Report1:
            // From Idle there is no tunnel for the service to drop, so the report with argument 1
            // is sent from a system queue instead.
            if (from == From::Idle)
                reportFromSystemQueue([](ZavroAcceManagerDelegate& d) { d.statusZavroDidChanged(ZavroAcceManager::shareInstance(), 1); });
            // Runs in every state, so from Idle the simulated service drops a tunnel it does not
            // have.
            m_backend->dropTunnel();
            dispatch.runUntilIdle();
            break;
        case Event::Report3:
            // From Idle the service connects with the configuration saved in reach(); from
            // Connected it asserts the connection again; from Connecting only the delay below is
            // needed to finish the pending start.
            if (from == From::Idle)
                m_backend->connectFromOutside();
            if (from == From::Connected)
                m_backend->reassert();
            dispatch.advance(kTunnelDelay);
            break;
        case Event::StartFailure:
            // From Connecting the refused start already happened in reach(), so nothing more is
            // sent here.
            if (from == From::Idle)
                reportFromSystemQueue([](ZavroAcceManagerDelegate& d) { d.statusZavroStartFail(ZavroAcceManager::shareInstance()); });
            break;
        }
    }
};

TEST_P(ConnectionStateMachine, Row)
{
    const auto& row = GetParam();
    reach(row.from, row.event);
    // Reporting NotReachable here clears the network flag before the event. For example,
    // IdleStartWithoutNetwork then expects the screen to stay idle and show "请检查网络状态".
    if (!row.reachable) {
        ASSERT_TRUE(reachability(ReachabilityStatus::NotReachable));
    }

    deliver(row.from, row.event);

    EXPECT_EQ(screen->zavroOpenStatus(), row.status);
    EXPECT_EQ(busy(), row.busy);
    EXPECT_EQ(messages(), row.messages);
    EXPECT_EQ(panelStatusText(), row.panel);
    EXPECT_EQ(m_backend->status(), row.tunnel);
    // The WiFi status is consumed by the report, and the second call returns false because the
    // report let the monitor go after that one status.
    if (row.failureReport) {
        // The failure report holds the reachability monitor until its first status.
        ASSERT_TRUE(reachability(ReachabilityStatus::ViaWiFi));
        EXPECT_EQ(waitForFailureReports(1).size(), 1u);
        EXPECT_FALSE(reachability(ReachabilityStatus::ViaWiFi)) << "one status per take-over";
    } else {
        // With no failure report the screen's monitor is still attached, so the status is reported
        // and the network flag must follow it to false.
        ASSERT_TRUE(reachability(ReachabilityStatus::NotReachable));
        EXPECT_FALSE(ZavroNetStatusManager::shareInstance().netStatusZavro()) << "the flag still follows the network";
    }
}

using S = vpn::Status;
// An empty messages list for rows where nothing may be on screen.
const std::vector<std::string> kNone;

// Each test is named after its row's name, so a failure names the state and event.
INSTANTIATE_TEST_SUITE_P(Home, ConnectionStateMachine,
    testing::Values(
        Row { "IdleStartWithoutNetwork", From::Idle, Event::StartStop, false, kIdle, false, { "请检查网络状态" }, "开始", S::Disconnected, false },
        Row { "IdleStartConnects", From::Idle, Event::StartStop, true, kBusy, true, kNone, "开始", S::Connecting, false },
        Row { "ConnectingReport3", From::Connecting, Event::Report3, true, kBusy, false, { "连接成功" }, "断开", S::Connected, false },
        Row { "ConnectingReport0", From::Connecting, Event::Report0, true, kIdle, false, { "连接失败" }, "开始", S::Invalid, true },
        Row { "ConnectingReport1", From::Connecting, Event::Report1, true, kIdle, false, kNone, "开始", S::Disconnected, false },
        Row { "ConnectingStartFailure", From::Connecting, Event::StartFailure, true, kIdle, false, kNone, "开始", S::Disconnected, false },
        Row { "ConnectingStartStopStopsNothing", From::Connecting, Event::StartStop, true, kIdle, true, kNone, "开始", S::Connecting, false },
        Row { "ConnectedStartStop", From::Connected, Event::StartStop, true, kIdle, false, kNone, "开始", S::Disconnecting, false },
        Row { "ConnectedReport1", From::Connected, Event::Report1, true, kIdle, false, kNone, "开始", S::Disconnected, false },
        Row { "ConnectedReport3Again", From::Connected, Event::Report3, true, kBusy, false, { "连接成功" }, "断开", S::Connected, false },
        Row { "ConnectedReport0", From::Connected, Event::Report0, true, kIdle, false, { "连接失败" }, "开始", S::Invalid, true },
        Row { "IdleReport1", From::Idle, Event::Report1, true, kIdle, false, kNone, "开始", S::Disconnected, false },
        Row { "IdleStartFailure", From::Idle, Event::StartFailure, true, kIdle, false, kNone, "开始", S::Disconnected, false },
        Row { "IdleReport3FromOutside", From::Idle, Event::Report3, true, kBusy, false, { "连接成功" }, "断开", S::Connected, false },
        Row { "IdleReport0", From::Idle, Event::Report0, true, kIdle, false, { "连接失败" }, "开始", S::Invalid, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeScreenTest, StartHandsTheChosenLineToTheTunnelAndTheLowerPanelButtonStartsIt)
{
    show();
    ASSERT_TRUE(reachability(ReachabilityStatus::ViaWWAN));
    // The line is taken before it is chosen, so the saved configuration can be compared field by
    // field with it.
    const auto& line = *screen->dataZavroArray()->at(1);
    screen->setZavroSelectLineModel(screen->dataZavroArray()->at(1));

    const auto& button = screen->homeZavroBottomView()->zavroButton();
    // Tapping the button's centre through the window checks that the real button reaches the same
    // start path the callback uses.
    window->tap(button->convertToWindow(button->bounds().center()));
    dispatch.runUntilIdle();

    EXPECT_EQ(screen->zavroOpenStatus(), kBusy);
    auto saved = vpn::ConfigurationFile(foundation::dataDirectory() / "vpn-configuration.json").read().configuration;
    ASSERT_TRUE(saved && saved->protocolConfiguration);
    EXPECT_EQ(saved->protocolConfiguration->serverAddress, line.server_ip());
    EXPECT_EQ(saved->protocolConfiguration->username, line.username());
    // The pre-shared key is not in the configuration file; only a keychain reference is, and that
    // reference must resolve to the line's psk text.
    auto psk = keychain::Keychain::shared().secretForPersistentReference(*saved->protocolConfiguration->sharedSecretReference);
    ASSERT_TRUE(psk);
    EXPECT_TRUE(*psk == keychain::Secret::fromText(*line.psk()));
}

TEST_F(HomeScreenTest, StartWithLinesButNoChosenLineAsksForTheListInsteadOfConnecting)
{
    show();
    ASSERT_TRUE(reachability(ReachabilityStatus::ViaWiFi));
    // With lines loaded but none chosen, start must ask for the list again instead of connecting.
    screen->setZavroSelectLineModel(nullptr);

    startStop();
    // Two answers means show()'s list plus the one start asked for.
    ASSERT_TRUE(waitForLineAnswers(2));

    // Invalid is the service's state before any configuration, so the tunnel was never called.
    EXPECT_EQ(m_backend->status(), vpn::Status::Invalid) << "no tunnel call";
    EXPECT_EQ(screen->zavroOpenStatus(), kIdle);
    EXPECT_EQ(screen->zavroSelectLineModel(), screen->dataZavroArray()->front());
}

TEST_F(HomeScreenTest, AttemptLeftWhileConnectingStillEndsConnected)
{
    show();
    ASSERT_TRUE(reachability(ReachabilityStatus::ViaWiFi));
    // A start followed at once by a stop leaves the screen idle while the service keeps
    // connecting.
    startStop();
    startStop();
    ASSERT_EQ(screen->zavroOpenStatus(), kIdle);

    // When the pending connect completes, the screen takes the connected report even though the
    // user stopped. It ends with the busy status, no indicator, the panel's "断开" and the timer at
    // zero.
    dispatch.advance(kTunnelDelay);

    EXPECT_EQ(screen->zavroOpenStatus(), kBusy);
    EXPECT_FALSE(busy());
    EXPECT_EQ(panelStatusText(), "断开");
    EXPECT_EQ(timeText(), "00:00:00");
}

TEST_F(HomeScreenTest, ReportOnTheMainQueueIsHandledInPlaceAndItsQueuedStepsFollow)
{
    show();
    ASSERT_TRUE(reachability(ReachabilityStatus::ViaWiFi));
    startStop();
    ASSERT_TRUE(busy());
    // Both values are captured inside the block, showing that a report on the main queue is
    // handled at once and not queued again.
    std::int64_t statusInPlace = 0;
    bool busyInPlace = false;
    dispatch::mainQueue().async([&] {
        screen->statusZavroDidChanged(ZavroAcceManager::shareInstance(), 1);
        statusInPlace = screen->zavroOpenStatus();
        busyInPlace = busy();
    });
    dispatch.runUntilIdle();

    EXPECT_EQ(statusInPlace, kIdle);
    // The report changes the status in place, but the indicator is hidden only by a step it
    // queues, which runs in runUntilIdle below.
    EXPECT_TRUE(busyInPlace) << "the indicator hides in a queued step";
    EXPECT_FALSE(busy());
    EXPECT_TRUE(log.contains("扎沃加速器连接已断开"));
}

struct ReportCase {
    const char* name;
    // None removes any visitor record, including the one show() stored from the refresh answer.
    std::optional<std::string> visitorUuid; // "" stores a record without a uuid
    std::optional<std::string> userUuid;
    ReachabilityStatus network;
    // The expected networktype field for the status reported after the failure.
    const char* networkType;
    // The visitor uuid wins over the user uuid; with neither, or with an empty one, the report
    // sends "-1".
    const char* uid;
};

void PrintTo(const ReportCase& param, std::ostream* out)
{
    *out << param.name;
}

class ConnectFailureReport : public HomeScreenTest, public testing::WithParamInterface<ReportCase> { };

TEST_P(ConnectFailureReport, NamesTheDeviceTheLineTheNetworkAndTheStoredUuid)
{
    const auto& row = GetParam();
    show();
    ASSERT_TRUE(reachability(ReachabilityStatus::ViaWiFi));
    if (row.visitorUuid)
        ZavroUserDataManager::saveZavroTouristDataWithData(storedRecord(*row.visitorUuid));
    else
        foundation::UserDefaults::standard().removeObjectForKey("ZavroTouristData");
    if (row.userUuid)
        ZavroUserDataManager::saveZavroUserDataWithData(storedRecord(*row.userUuid));
    // The failed load makes the start fail at once, which shows the message and starts a failure
    // report.
    m_backend->injectFault(vpn::Fault::LoadFails);

    startStop();
    EXPECT_EQ(messages(), std::vector<std::string> { "连接失败" });
    // The report waits for the monitor's next status, so this status becomes its networktype.
    ASSERT_TRUE(reachability(row.network));

    auto reports = waitForFailureReports(1);
    ASSERT_EQ(reports.size(), 1u);
    const auto& fields = reports[0].params;
    // Missing fields read as "<absent>", so a missing key fails the comparison instead of reading
    // past the map.
    auto field = [&](const char* key) {
        auto found = fields.find(key);
        return found == fields.end() ? std::string("<absent>") : found->second;
    };
    EXPECT_EQ(field("phone"), "iPhone10,4");
    EXPECT_EQ(field("server_ip"), "192.0.2.11");
    EXPECT_EQ(field("networktype"), row.networkType);
    EXPECT_EQ(field("uid"), row.uid);
}

INSTANTIATE_TEST_SUITE_P(Home, ConnectFailureReport,
    testing::Values(
        ReportCase { "VisitorRecordOnWiFi", "visitor-uuid", {}, ReachabilityStatus::ViaWiFi, "WiFi", "visitor-uuid" },
        ReportCase { "VisitorBeforeUser", "visitor-uuid", "user-uuid", ReachabilityStatus::ViaWWAN, "蜂窝网络", "visitor-uuid" },
        ReportCase { "UserRecordOnly", {}, "user-uuid", ReachabilityStatus::NotReachable, "没有网络", "user-uuid" },
        ReportCase { "NoRecord", {}, {}, ReachabilityStatus::ViaWiFi, "WiFi", "-1" },
        ReportCase { "RecordWithoutUuid", "", {}, ReachabilityStatus::ViaWiFi, "WiFi", "-1" }),
    [](const auto& info) { return std::string(info.param.name); });

// With an empty line list no line is chosen, so server_ip is empty. The uid is server-uuid, from
// the visitor record that show()'s refresh stored.
TEST_F(HomeScreenTest, FailureBeforeAnyLineReportsAnEmptyAddress)
{
    setAnswer("api/ZWgetServer", { 200, "application/json", kNoLines });
    show();

    m_backend->reportConfigurationInvalid();
    dispatch.runUntilIdle();
    ASSERT_TRUE(reachability(ReachabilityStatus::ViaWiFi));

    auto reports = waitForFailureReports(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params.find("server_ip")->second, "");
    EXPECT_EQ(reports[0].params.find("uid")->second, "server-uuid");
    EXPECT_EQ(screen->zavroOpenStatus(), kIdle);
}

TEST_F(HomeScreenTest, EachFailureTakesTheMonitorOverAgainAndTheFlagKeepsItsLastValue)
{
    show();
    ASSERT_TRUE(reachability(ReachabilityStatus::ViaWiFi));
    // The fault is injected again each round, so every start fails and each failure takes over the
    // monitor again; the report count grows by one per round.
    for (std::size_t failure = 1; failure <= 2; ++failure) {
        m_backend->injectFault(vpn::Fault::SaveFails);
        startStop();
        ASSERT_TRUE(reachability(ReachabilityStatus::NotReachable));
        EXPECT_EQ(waitForFailureReports(failure).size(), failure);
    }
    // The last report's networktype comes from the NotReachable status of the second round.
    EXPECT_EQ(requestsTo("api/ZWServerError").back().params.find("networktype")->second, "没有网络");

    // The network is gone, but the flag kept its value from before the take-over.
    EXPECT_TRUE(ZavroNetStatusManager::shareInstance().netStatusZavro());
    // With the flag still true, start is not stopped by the network check: the screen goes busy
    // without the "请检查网络状态" message.
    startStop();
    EXPECT_EQ(screen->zavroOpenStatus(), kBusy);
    EXPECT_TRUE(messages().empty() || messages().back() != "请检查网络状态");
}

}
}
