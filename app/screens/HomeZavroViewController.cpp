/*
 * Home screen of the accelerator. It builds its views lazily, loads the user's record and then the
 * line list from the service, chooses the first line, and drives the tunnel from the bottom
 * panel's open button. Tunnel reports come through the delegate methods and are moved to the main
 * queue. They update the open status and the panel, start a one-second connection timer on
 * success, and on failure send a report once reachability answers. The open status, chosen line,
 * pattern and list are the state every path reads before refreshing the bottom panel.
 */
#include "app/screens/HomeZavroViewController.h"

#include "app/categories/ZavroDesignUnits.h"
#include "app/categories/ZavroImageButton.h"
#include "app/categories/ZavroImageView.h"
#include "app/categories/ZavroLayout.h"
#include "app/screens/LinesZavroViewController.h"
#include "app/screens/ZavroConnectionTimeText.h"
#include "app/screens/ZavroStoredRecordUuid.h"
#include "app/views/HomeZavroBottomView.h"
#include "app/views/HomeZavroSetView.h"
#include "app/views/ZavroProgressHUD.h"
#include "core/api/ZavroAcceNetManager.h"
#include "core/api/ZavroDeviceModelName.h"
#include "core/api/ZavroLoginModel.h"
#include "core/api/ZavroRecordMapper.h"
#include "core/monitors/ZavroNetSpeedManager.h"
#include "core/monitors/ZavroNetStatusManager.h"
#include "core/store/ModelZavroTransformDiction.h"
#include "core/store/ZavroUserDataManager.h"
#include "core/tunnel/ZavroAcceManager.h"
#include "platform/dispatch/GlobalQueue.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/TimerSource.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/services/Analytics.h"
#include "platform/services/StoreReview.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace {

// The page name that viewWillAppear begins and viewWillDisappear ends in analytics.
constexpr std::string_view kPageName = "扎沃加速器-首页";
// Must stay equal to kAppOpenZavroNumberKey, the key the delegate counts under, or the rating rule
// reads another key.
constexpr const char* kLaunchCounterKey = "appOpenZavroNumber";
// Both the label's first text and the text a tick writes once the tunnel is down.
constexpr const char* kZeroTime = "00:00:00";
constexpr const char* kTransportFailure = "连接服务器失败,请检查您的网络";

std::shared_ptr<ui::Label> makeCentredLabel(const ui::Rect& frame, const char* text, const ui::Font& font,
    const ui::Color& color)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(font);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(color);
    return label;
}

// The network type the connect-failure report names; none for a status the monitor never
// passes.
std::optional<std::string> networkTypeText(net::ReachabilityStatus status)
{
    switch (status) {
    case net::ReachabilityStatus::NotReachable:
        return "没有网络";
    case net::ReachabilityStatus::ViaWWAN:
        return "蜂窝网络";
    case net::ReachabilityStatus::ViaWiFi:
        return "WiFi";
    case net::ReachabilityStatus::Unknown:
        break;
    }
    return std::nullopt;
}

// Tunnel reports come on the system's queues; work that arrives on the main queue runs in place
// so it keeps its order with what the caller does next.
void onMainQueue(dispatch::Task task)
{
    // Running in place keeps a report's state change ahead of anything the caller does next on the
    // main queue.
    if (dispatch::mainQueue().isCurrent())
        task();
    else
        dispatch::mainQueue().async(std::move(task));
}

bool isSuccess(const std::optional<ZavroNumber>& code)
{
    // An absent code compares unequal, so a reply without a code counts as a failure.
    return code == ZavroNumber(200);
}

}

// The factory may be empty; pushMemberZavroViewController checks it before use.
HomeZavroViewController::HomeZavroViewController(MemberScreenFactory memberScreenFactory)
    : m_memberScreenFactory(std::move(memberScreenFactory))
{
}

std::shared_ptr<HomeZavroViewController> HomeZavroViewController::strongSelf()
{
    // The cast is valid because the object is this class.
    return std::static_pointer_cast<HomeZavroViewController>(shared_from_this());
}

void HomeZavroViewController::viewDidLoad()
{
    BaseZavroViewController::viewDidLoad();
    zavroAcceleratorSetUI();
}

void HomeZavroViewController::zavroAcceleratorSetUI()
{
    // Set before any view is built, so the first panel update sees idle status and the global
    // pattern.
    m_zavroOpenStatus = zavroIdleStatus;
    m_zavroPattern = zavroGlobalPattern;

    view()->addSubview(zavroBgImageView());
    view()->addSubview(zavroSetButton());
    view()->addSubview(zavroTimeLabel());
    view()->addSubview(zavroConnetLabel());
    view()->addSubview(zavroRImageView());
    view()->addSubview(homeZavroBottomView());
    // Last, so that the shown panel covers the lower panel too.
    view()->addSubview(homeZavroSetView());

    // The status detector feeds the reachability check in zavroOpenAction; the speed monitor posts
    // the notifications observed below.
    ZavroNetStatusManager::shareInstance().beginZavroDetectionAction();
    ZavroNetSpeedManager::shareZavroNetworkSpeed().startMonitoringZavroNetworkSpeed();

    // The screen lives as long as the process; the observers hold it weakly all the same.
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Received and sent notifications both trigger the same refresh, which shows only the received
    // speed.
    for (const char* name : { kZavroNetworkReceivedSpeedNotification, kZavroNetworkSendSpeedNotification }) {
        center.addObserver(name, nullptr, [weakSelf = weakSelf()](const foundation::Notification&) {
            if (auto self = weakSelf.lock())
                self->zavroHomeNetNumData();
        });
    }

    auto& tunnel = ZavroAcceManager::shareInstance();
    // The tunnel holds the screen weakly as its delegate. A tunnel still up from before is
    // stopped, so it matches the idle status set above.
    tunnel.setDelegate(std::weak_ptr<ZavroAcceManagerDelegate>(strongSelf()));
    tunnel.addZavroVPNStatusNotif();
    if (tunnel.isZavroConnected())
        tunnel.stopZavroConnect();

    // The line list loads only after the user-data reply; the rating check runs at once without
    // waiting.
    zavroGetUserDataAction();
    alertZavroScoreAction();
}

void HomeZavroViewController::viewWillAppear(ui::Animated animated)
{
    BaseZavroViewController::viewWillAppear(animated);
    // Becoming the navigation delegate on each appearance makes willShowViewController hide the
    // bar for every screen shown afterwards.
    if (auto navigation = navigationController())
        navigation->setDelegate(std::weak_ptr<ui::NavigationControllerDelegate>(weakSelf()));
    services::Analytics::shared().beginPage(kPageName);
}

void HomeZavroViewController::viewWillDisappear(ui::Animated animated)
{
    BaseZavroViewController::viewWillDisappear(animated);
    services::Analytics::shared().endPage(kPageName);
}

void HomeZavroViewController::willShowViewController(ui::NavigationController& navigationController,
    ui::ViewController&, ui::Animated)
{
    navigationController.setNavigationBarHidden(true, ui::Animated::Yes);
}

const std::shared_ptr<ZavroLinesArray>& HomeZavroViewController::dataZavroArray()
{
    // Made once and handed as the same shared object to the lines screen.
    if (!m_dataZavroArray)
        m_dataZavroArray = std::make_shared<ZavroLinesArray>();
    return m_dataZavroArray;
}

const std::shared_ptr<ui::ImageView>& HomeZavroViewController::zavroBgImageView()
{
    if (!m_zavroBgImageView) {
        auto units = ZavroDesignUnits::current();
        m_zavroBgImageView = zavroImageView({ 0, 0, units.screenWidth(), units.screenHeight() }, "Zavro_Home_Image 1");
    }
    return m_zavroBgImageView;
}

const std::shared_ptr<ui::Button>& HomeZavroViewController::zavroSetButton()
{
    if (!m_zavroSetButton) {
        auto units = ZavroDesignUnits::current();
        // Width and height both come from height units, so the button stays square; x comes from
        // width units.
        ui::Rect frame { units.w(25), ZavroStatusBarHeight() + 8, units.h(33), units.h(33) };
        m_zavroSetButton = zavroImageButton(frame, "Zavro_Home_Image 2");
        m_zavroSetButton->addTouchUpInsideAction([weakSelf = weakSelf()] {
            if (auto self = weakSelf.lock())
                self->zavroSetButtonClick();
        });
    }
    return m_zavroSetButton;
}

const std::shared_ptr<ui::Label>& HomeZavroViewController::zavroTimeLabel()
{
    if (!m_zavroTimeLabel) {
        auto units = ZavroDesignUnits::current();
        // Each getter builds the one above it first, so the button, time, caption and picture
        // stack the same way whatever order they are called in.
        ui::Rect frame { 0, zavroSetButton()->bottom() + units.h(4), units.screenWidth(), units.h(23) };
        m_zavroTimeLabel = makeCentredLabel(frame, kZeroTime, ui::Font::boldSystemFont(units.h(20)), ui::Color::hex("#000000"));
    }
    return m_zavroTimeLabel;
}

const std::shared_ptr<ui::Label>& HomeZavroViewController::zavroConnetLabel()
{
    if (!m_zavroConnetLabel) {
        auto units = ZavroDesignUnits::current();
        ui::Rect frame { 0, zavroTimeLabel()->bottom() + units.h(9), units.screenWidth(), units.h(15) };
        m_zavroConnetLabel = makeCentredLabel(frame, "连接时间", ui::Font::systemFont(units.h(14)), ui::Color::hex("#999999"));
    }
    return m_zavroConnetLabel;
}

const std::shared_ptr<ui::ImageView>& HomeZavroViewController::zavroRImageView()
{
    if (!m_zavroRImageView) {
        auto units = ZavroDesignUnits::current();
        // Both sides scale with the height, so the picture keeps its proportions; it is then
        // centred horizontally.
        ui::Rect frame { 0, zavroConnetLabel()->bottom() + units.h(9), units.h(175), units.h(178) };
        m_zavroRImageView = zavroImageView(frame, "Zavro_Home_Image 3");
        m_zavroRImageView->setCenterX(units.screenWidth() / 2);
    }
    return m_zavroRImageView;
}

const std::shared_ptr<HomeZavroBottomView>& HomeZavroViewController::homeZavroBottomView()
{
    if (!m_homeZavroBottomView) {
        auto units = ZavroDesignUnits::current();
        double inset = ZavroSafeAreaBottom();
        // Sits flush with the screen's bottom, 320/667 H plus the inset tall: on 667 points with
        // no inset, y is 347 and the height 320; on 812 points with a 34-point inset, y is about
        // 388.4 and the height about 423.6.
        ui::Rect frame { 0, units.screenHeight() - units.h(320) - inset, units.screenWidth(), units.h(320) + inset };
        m_homeZavroBottomView = HomeZavroBottomView::initWithFrame(frame);
        m_homeZavroBottomView->setHomeZavroBottomBlock([weakSelf = weakSelf()](std::int64_t code) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            // Codes other than these two are ignored.
            if (code == HomeZavroBottomView::zavroChooseActionCode)
                self->pushLinesZavroViewController();
            else if (code == HomeZavroBottomView::zavroOpenActionCode)
                self->zavroOpenAction();
        });
    }
    return m_homeZavroBottomView;
}

const std::shared_ptr<HomeZavroSetView>& HomeZavroViewController::homeZavroSetView()
{
    if (!m_homeZavroSetView) {
        auto units = ZavroDesignUnits::current();
        m_homeZavroSetView = HomeZavroSetView::initWithFrame({ 0, 0, units.screenWidth(), units.screenHeight() });
        // The full-screen panel starts hidden; the settings button shows it.
        m_homeZavroSetView->setHidden(true);
        m_homeZavroSetView->setZavroSetFreeBlock([weakSelf = weakSelf()] {
            if (auto self = weakSelf.lock())
                self->pushMemberZavroViewController();
        });
    }
    return m_homeZavroSetView;
}

void HomeZavroViewController::zavroGetUserDataAction()
{
    // The visitor id is made only when no stored record names the user.
    auto stored = zavroStoredRecordUuid();
    // Uses the stored record's uuid when there is one, otherwise the id made for a user without a
    // phone number.
    std::string uuid = stored ? *stored : ZavroUserDataManager::getZavroUserIdWithNoPhoneNumber();
    ZavroProgressHUD::showZavroProgressTo(view());
    ZavroAcceNetManager::zavroGetUserDataWithUUID(uuid,
        [self = strongSelf()](std::optional<foundation::Value> reply, std::optional<net::HttpError> error) {
            ZavroProgressHUD::dismissZavroProgressTo(self->view());
            auto answer = error || !reply ? nullptr : ZavroRecordMapper::recordFromValue<ZavroLoginModel>(*reply);
            // An accepted answer without its record must not wipe the one that names the user.
            if (answer && isSuccess(answer->code()) && answer->data()) {
                auto record = ModelZavroTransformDiction().dicZavroFromObject(answer->data());
                // Data saved under the user record when one exists, otherwise under the visitor
                // record.
                if (ZavroUserDataManager::getZavroUserData())
                    ZavroUserDataManager::saveZavroUserDataWithData(record);
                else
                    ZavroUserDataManager::saveZavroTouristDataWithData(record);
            }
            // The lines load whatever the user-data reply was, failures included.
            self->zavroGetLinesListAction();
        });
}

void HomeZavroViewController::zavroGetLinesListAction()
{
    ZavroProgressHUD::showZavroProgressTo(view());
    ZavroAcceNetManager::zavroGetServersListResultZavroBlock(
        [self = strongSelf()](std::shared_ptr<ZavroLinesModel> reply, std::optional<net::HttpError> error) {
            ZavroProgressHUD::dismissZavroProgressTo(self->view());
            if (error) {
                // A transport error gets the fixed message; a rejected reply shows the server's
                // message, or an empty one when it has none.
                self->vcShowZavroMessage(kTransportFailure);
                return;
            }
            if (!reply || !isSuccess(reply->code())) {
                self->vcShowZavroMessage(reply ? reply->msg().value_or("") : "");
                return;
            }
            auto& lines = *self->dataZavroArray();
            // Cleared before refilling, so a reply without server data leaves the list empty and
            // shows the no-lines message.
            lines.clear();
            if (reply->data() && reply->data()->server())
                lines = *reply->data()->server();
            if (lines.empty()) {
                self->vcShowZavroMessage("暂无线路数据");
                return;
            }
            self->zavroUpdateHomeLinesDataAction();
            self->zavroUpdateUIDataAction();
        });
}

void HomeZavroViewController::zavroUpdateHomeLinesDataAction()
{
    const auto& lines = *dataZavroArray();
    // An existing choice survives reloads; only the first load with lines chooses.
    if (m_zavroSelectLineModel || lines.empty())
        return;
    m_zavroSelectLineModel = lines.front();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto& line = *lines[i];
        // The first line is marked chosen; ping 50 to 59 and loss 25 to 34 are random values drawn
        // here, not measured.
        line.setZavroSelect(i == 0 ? 1 : 0);
        line.setZavroPingNum(50 + foundation::random32() % 10);
        line.setZavroDiuBaoNum(25 + foundation::random32() % 10);
    }
}

void HomeZavroViewController::zavroUpdateUIDataAction()
{
    const auto& panel = homeZavroBottomView();
    // Every state change ends here, so the panel always shows the current line, pattern and
    // status.
    panel->setModel(m_zavroSelectLineModel);
    panel->setZavroPattern(m_zavroPattern);
    panel->setZavroOpenStatus(m_zavroOpenStatus);
}

void HomeZavroViewController::alertZavroScoreAction()
{
    long long launches = foundation::UserDefaults::standard().integerForKey(kLaunchCounterKey);
    // Launches 1, 3, 6 and 9 ask for a review; launches 2, 4 and 5 do not.
    if (launches != 1 && launches % 3 != 0)
        return;
    if (auto window = ui::Application::shared().keyWindow())
        window->endEditing(ui::EndEditing::Force);
    auto& review = services::StoreReview::shared();
    // From 14.0 the review request is made through the scene.
    if (foundation::systemVersionAtLeast(ui::Screen::main().systemVersion(), "14.0"))
        review.requestReviewInScene();
    else
        review.requestReview();
}

void HomeZavroViewController::zavroSetButtonClick()
{
    homeZavroSetView()->homeZavroSetShowAction();
}

void HomeZavroViewController::pushLinesZavroViewController()
{
    auto lines = std::make_shared<LinesZavroViewController>();
    // The lines screen shares the list and gets the current pattern; its two callbacks change only
    // this screen's state and panel.
    lines->setDataZavroArray(dataZavroArray());
    lines->setZavroPattern(m_zavroPattern);
    lines->setLinesZavroBlock([weakSelf = weakSelf()](std::int64_t mode, std::shared_ptr<ZavroLinesDataInfoModel> line) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // The next connection takes this line; a tunnel already up is left alone.
        self->m_zavroPattern = mode;
        self->m_zavroSelectLineModel = std::move(line);
        self->zavroUpdateUIDataAction();
    });
    lines->setLinesZavroPatternBlock([weakSelf = weakSelf()](std::int64_t mode) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->m_zavroPattern = mode;
        self->zavroUpdateUIDataAction();
    });
    pushNextZavroViewController(lines, ui::Animated::Yes);
}

void HomeZavroViewController::pushMemberZavroViewController()
{
    // Without a centre to make, the row does nothing.
    if (m_memberScreenFactory)
        pushNextZavroViewController(m_memberScreenFactory(), ui::Animated::Yes);
}

void HomeZavroViewController::zavroOpenAction()
{
    // A list that has lines always has a chosen one; a missing choice is treated as no list,
    // so the next answer chooses again rather than connecting to nothing.
    if (dataZavroArray()->empty() || !m_zavroSelectLineModel) {
        zavroGetLinesListAction();
        return;
    }
    // Idle means connect when the status detector reports a network; any other status means stop
    // and reset.
    if (m_zavroOpenStatus == zavroIdleStatus) {
        if (!ZavroNetStatusManager::shareInstance().netStatusZavro()) {
            vcShowZavroMessage("请检查网络状态");
            return;
        }
        zavroConnetAddressAction();
        return;
    }
    // An attempt still under way is not cancelled: its later reports are handled as usual.
    auto& tunnel = ZavroAcceManager::shareInstance();
    // Only a connected tunnel is stopped; the status returns to idle either way.
    if (tunnel.isZavroConnected())
        tunnel.stopZavroConnect();
    m_zavroOpenStatus = zavroIdleStatus;
    zavroUpdateUIDataAction();
}

void HomeZavroViewController::zavroConnetAddressAction()
{
    // Busy is set before connecting, so a second tap during the attempt takes the stop path.
    m_zavroOpenStatus = zavroBusyStatus;
    ZavroProgressHUD::showZavroProgressTo(view());
    const auto& line = *m_zavroSelectLineModel;
    // The chosen line's address, key and credentials go to the tunnel as stored.
    ZavroAcceManager::shareInstance().connectZavroWithAddress(line.server_ip(), line.psk(), line.password(), line.username());
}

void HomeZavroViewController::statusZavroDidChanged(ZavroAcceManager&, int status)
{
    // The delegate methods only move the work to the main queue; the handlers below do the rest.
    onMainQueue([self = strongSelf(), status] { self->zavroHandleStatus(status); });
}

void HomeZavroViewController::statusZavroStartFail(ZavroAcceManager&)
{
    onMainQueue([self = strongSelf()] { self->zavroHandleStartFail(); });
}

void HomeZavroViewController::zavroHandleStatus(int status)
{
    switch (status) {
    case 0:
        foundation::systemLog("扎沃加速器连接失败");
        m_zavroOpenStatus = zavroIdleStatus;
        // The status is reset at once, but the HUD and message wait for a later main-queue turn.
        dispatch::mainQueue().async([self = strongSelf()] {
            ZavroProgressHUD::dismissZavroProgressTo(self->view());
            self->vcShowZavroMessage("连接失败");
        });
        // The report waits for the reachability monitor's answer.
        zavroConnectFailedReportAction();
        break;
    case 1:
        foundation::systemLog("扎沃加速器连接已断开");
        m_zavroOpenStatus = zavroIdleStatus;
        dispatch::mainQueue().async([self = strongSelf()] { ZavroProgressHUD::dismissZavroProgressTo(self->view()); });
        break;
    case 3:
        foundation::systemLog("扎沃加速器连接成功");
        ZavroProgressHUD::dismissZavroProgressTo(view());
        m_zavroOpenStatus = zavroBusyStatus;
        // A success restarts the timer, so each connection counts from zero.
        zavroChangeTime();
        vcShowZavroMessage("连接成功");
        break;
    default:
        break;
    }
    // The panel is refreshed after every report, codes without a case included.
    zavroUpdateUIDataAction();
}

void HomeZavroViewController::zavroHandleStartFail()
{
    m_zavroOpenStatus = zavroIdleStatus;
    // Unlike the status handler, the panel update here is deferred along with the HUD.
    dispatch::mainQueue().async([self = strongSelf()] {
        ZavroProgressHUD::dismissZavroProgressTo(self->view());
        self->zavroUpdateUIDataAction();
    });
}

void HomeZavroViewController::zavroChangeTime()
{
    // A replaced timer stops here; cancel() waits for a tick that is running.
    if (m_timerZavro)
        m_timerZavro->cancel();
    // Ticks run on a global queue, the first at once and then every second, with no leeway.
    auto timer = dispatch::TimerSource::create(dispatch::globalQueue());
    timer->setTimer(dispatch::clock().now(), std::chrono::seconds(1), dispatch::Duration::zero());
    // Each timer counts its own ticks; only its ticks touch the counter.
    auto ticks = std::make_shared<std::int64_t>(0);
    std::weak_ptr<ui::Label> label = zavroTimeLabel();
    std::weak_ptr<dispatch::TimerSource> weakTimer = timer;
    timer->setEventHandler([ticks, label, weakTimer] {
        // Each tick checks the tunnel itself, so the clock stops even when no status report
        // arrives.
        if (!ZavroAcceManager::shareInstance().isZavroConnected()) {
            // The tick cancels its own source: the one held by the screen may already be newer.
            if (auto self = weakTimer.lock())
                self->cancel();
            dispatch::mainQueue().async([label] {
                if (auto shown = label.lock())
                    shown->setText(kZeroTime);
            });
            return;
        }
        // The count goes up after it is formatted, so the first tick shows zero elapsed seconds.
        auto text = zavroConnectionTimeText(*ticks);
        dispatch::mainQueue().async([label, text] {
            ui::View::animate(1.0, [&] {
                if (auto shown = label.lock())
                    shown->setText(text);
            });
        });
        ++*ticks;
    });
    m_timerZavro = timer;
    timer->resume();
}

void HomeZavroViewController::zavroHomeNetNumData()
{
    std::string text;
    // Joins the received-speed elements; no value gives empty text.
    if (const auto& speed = ZavroNetSpeedManager::shareZavroNetworkSpeed().receivedZavroNetworkSpeed()) {
        for (const auto& element : *speed)
            text += element;
    }
    homeZavroBottomView()->setZavroSpeedString(text);
}

void HomeZavroViewController::zavroConnectFailedReportAction()
{
    auto& monitor = net::ReachabilityMonitor::shared();
    // The handler is replaced on each failure; a status with no network type waits for the next
    // one.
    monitor.setStatusHandler([weakSelf = weakSelf()](net::ReachabilityStatus status) {
        auto self = weakSelf.lock();
        auto networkType = networkTypeText(status);
        if (self && networkType)
            self->zavroConnectFidldWithStatus(*networkType);
    });
    monitor.start();
}

void HomeZavroViewController::zavroConnectFidldWithStatus(const std::string& netStatus)
{
    // The uid is "-1" when no record is stored.
    std::string uid = zavroStoredRecordUuid().value_or("-1");
    // The monitor stops after its first usable answer, so each failure sends one report.
    net::ReachabilityMonitor::shared().stop();
    // A failure can come before any list has loaded; the address is then sent empty.
    std::string address = m_zavroSelectLineModel ? m_zavroSelectLineModel->server_ip().value_or("") : "";
    ZavroAcceNetManager::zavroConnectServersFiledWithPhoneName(zavroDeviceModelName(), address, netStatus, uid, {});
}
