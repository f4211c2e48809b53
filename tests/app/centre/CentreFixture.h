#pragma once

#include "support/CannedAnswers.h"
#include "support/LogCapture.h"
#include "support/MainQueueWait.h"
#include "support/ManualDispatch.h"
#include "support/RecordingURLOpener.h"
#include "support/ShownOverlays.h"

#include "app/categories/ZavroDesignUnits.h"
#include "app/screens/MemberZavroViewController.h"
#include "app/views/MemberZavroAlertView.h"
#include "app/views/MemberZavroBTableCell.h"
#include "app/views/MemberZavroTTableCell.h"
#include "core/store/ZavroUserDataManager.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Advertising.h"
#include "platform/services/RewardedAd.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace centre_test {

using namespace std::chrono_literals;
using test_support::CannedAnswer;

constexpr const char* kAdTask = R"({"id":"1","name":"观看视频","describe":"看完一段视频即可获得积分","score":"10","times":"5","type":"1"})";
constexpr const char* kRateTask = R"({"id":"2","name":"五星好评","describe":"去商店给我们五星好评","score":"50","times":"1","type":"2"})";
constexpr const char* kThirdTask = R"({"id":"3","name":"每日签到","describe":"每天签到","score":"5","times":"1","type":"3"})";
constexpr const char* kOffers = R"([{"id":"1","name":"1天会员","reward":"1","score":"20"},{"id":"2","name":"7天会员","reward":"7","score":"120"}])";

// A task-list answer with the given tasks (JSON objects, comma separated), balance and offers.
inline CannedAnswer taskList(const std::string& tasks, const std::string& scoreMember = R"("score":"60",)",
    const std::string& offers = kOffers)
{
    return { 200, "application/json",
        R"({"code":200,"msg":"成功","data":{)" + scoreMember + R"("task":[)" + tasks + R"(],"exchange":)" + offers
            + R"(,"title":"喜欢扎沃加速器吗？","content":"给我们一个五星好评吧","contentred":"好评可获得50积分"}})" };
}

inline CannedAnswer json(const std::string& body)
{
    return { 200, "application/json", body };
}

const CannedAnswer kRefused = json(R"({"code":400,"msg":"积分不足"})");
const CannedAnswer kEmpty { 200, "application/json", "" };
const CannedAnswer kTransportFailure { 503, "text/html", "busy" };
constexpr const char* kTransportMessage = "连接服务器失败,请检查您的网络";

// A stored record (the dictionary the store keeps) whose user has the given uuid.
inline foundation::Value storedRecord(const std::string& uuid)
{
    return { { "openad", "1" }, { "user", { { "userZavroId", "7" }, { "uuid", uuid }, { "username", "someone" } } } };
}

// The centre pushed over a plain root screen in a key window, the test server answering each
// endpoint as the test sets it (the advertisement, rating and third task by default), the
// clock moved by hand and opened addresses recorded.
class CentreTest : public testing::Test {
protected:
    CentreTest()
    {
        answers.set("api/ZWtask", taskList(std::string(kAdTask) + "," + kRateTask + "," + kThirdTask));
        foundation::UserDefaults::resetStandard(m_defaultsFile);
        ZavroUserDataManager::saveZavroTouristDataWithData(storedRecord("visitor-uuid"));
        ui::Application::shared().setURLOpener(opener);
    }

    ~CentreTest() override
    {
        if (auto showing = services::Advertising::shared().showingAd())
            showing->dismiss();
        dispatch.runUntilIdle();
        ui::Application::shared().setURLOpener(nullptr);
        std::error_code ignored;
        std::filesystem::remove(m_defaultsFile, ignored);
    }

    // Pushes a new centre, which sends its task-list request.
    void push()
    {
        window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        navigation = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        window->setRootViewController(navigation);
        screen = std::make_shared<MemberZavroViewController>();
        navigation->pushViewController(screen, ui::Animated::No);
    }

    // Pushes a new centre and waits for its task list.
    void show()
    {
        push();
        ASSERT_TRUE(waitForAnswers("api/ZWtask", 1));
    }

    // Waits until `count` requests to the path have been answered and handled.
    bool waitForAnswers(const std::string& path, std::size_t count)
    {
        bool done = test_support::runMainQueueUntil([&] { return requestsTo(path).size() >= count && !busy(); });
        dispatch.runUntilIdle();
        return done;
    }

    static std::vector<test_support::RecordedRequest> requestsTo(const std::string& path)
    {
        return test_support::CannedAnswers::requestsTo(path);
    }

    // The fields of the one completion request sent so far.
    std::pair<std::string, std::string> reportedCompletion()
    {
        auto sent = requestsTo("api/ZWcomplete");
        EXPECT_EQ(sent.size(), 1u);
        if (sent.empty())
            return {};
        return { sent[0].params.find("pid")->second, sent[0].params.find("ZWqstauts")->second };
    }

    std::shared_ptr<MemberZavroTTableCell> taskRow(int row) const
    {
        return std::static_pointer_cast<MemberZavroTTableCell>(screen->tableZavroTView()->cellForRow(row));
    }
    std::shared_ptr<MemberZavroBTableCell> offerRow(int row) const
    {
        return std::static_pointer_cast<MemberZavroBTableCell>(screen->tableZavroBView()->cellForRow(row));
    }

    // A touch on the view's centre, as the user gives it.
    void tap(const ui::View& view)
    {
        window->tap(view.convertToWindow(view.bounds().center()));
        dispatch.runUntilIdle();
    }

    std::vector<std::string> messages() const { return test_support::shownMessages(*window); }
    bool busy() const { return test_support::isBusy(*screen->view()); }

    test::ManualDispatch dispatch;
    test_support::LogCapture log;
    test_support::CannedAnswers answers;
    std::shared_ptr<test_support::RecordingURLOpener> opener { std::make_shared<test_support::RecordingURLOpener>() };
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<MemberZavroViewController> screen;

private:
    std::filesystem::path m_defaultsFile { std::filesystem::temp_directory_path()
        / ("zavro-centre-defaults-" + std::to_string(getpid()) + ".json") };
};

}
