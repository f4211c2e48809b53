// Showing the free-acceleration centre and the points history when the service's texts are
// hostile (a run of tabs, one letter under a run of accents, a megabyte of ordinary text) as a
// task's name and description, an offer's name and a history entry's name: from the push to
// the first frame drawn, the answer coming from the in-process HTTPS test server. A handful of
// rows, so the time is the texts'; "Ordinary" is the same screens with their usual texts. The
// CPU time is the main thread's, the one a user waits on.

#include "support/CannedAnswers.h"
#include "support/HostileTexts.h"
#include "support/MainQueueWait.h"
#include "support/ShownOverlays.h"

#include "app/screens/IntegralZavroViewController.h"
#include "app/screens/MemberZavroViewController.h"
#include "core/store/ZavroUserDataManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using test_support::CannedAnswer;
using test_support::jsonString;

const std::filesystem::path dataFolder = std::filesystem::temp_directory_path() / ("zavro-bench-text-" + std::to_string(getpid()));

// Three tasks (the centre lists two) and two offers: the text is the first task's description,
// the second's name and the first offer's name.
CannedAnswer taskList(const std::string& text)
{
    std::string tasks = R"({"id":"1","name":"观看视频","describe":)" + text + R"(,"score":"10","times":"5","type":"1"},)"
        + R"({"id":"2","name":)" + text + R"(,"describe":"去商店给我们五星好评","score":"50","times":"1","type":"2"},)"
        + R"({"id":"3","name":"每日签到","describe":"每天签到","score":"5","times":"1","type":"3"})";
    std::string offers = R"([{"id":"1","name":)" + text + R"(,"reward":"1","score":"20"},{"id":"2","name":"7天会员","reward":"7","score":"120"}])";
    return { 200, "application/json",
        R"({"code":200,"msg":"成功","data":{"score":"60","task":[)" + tasks + R"(],"exchange":)" + offers
            + R"(,"title":"喜欢扎沃加速器吗？","content":"给我们一个五星好评吧","contentred":"好评可获得50积分"}})" };
}

// Three entries, the first named by the text.
CannedAnswer pointsLog(const std::string& text)
{
    return { 200, "application/json",
        R"({"code":200,"msg":"成功","data":[{"id":"3","name":)" + text + R"(,"score":"20","type":"2","addtime":"1700000300"},)"
            + R"({"id":"2","name":"观看视频","score":"10","type":"1","addtime":"1700000200"},)"
            + R"({"id":"1","name":"签到","score":"5","type":"1","addtime":"1700000100"}]})" };
}

// Pushes a fresh screen over a plain root, waits until its one request is answered and
// handled, and draws the window once.
template <typename Screen>
void show(benchmark::State& state, const std::string& path, const CannedAnswer& answer)
{
    test_support::CannedAnswers answers;
    answers.set(path, answer);
    foundation::UserDefaults::resetStandard(dataFolder / "defaults.json");
    ZavroUserDataManager::saveZavroTouristDataWithData(
        foundation::Value { { "openad", "1" }, { "user", { { "userZavroId", "7" }, { "uuid", "bench-uuid" }, { "username", "bench" } } } });
    auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    ui::Renderer renderer(2);
    for (auto _ : state) {
        std::size_t answered = test_support::CannedAnswers::requestsTo(path).size();
        auto navigation = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        window->setRootViewController(navigation);
        auto screen = std::make_shared<Screen>();
        navigation->pushViewController(screen, ui::Animated::No);
        bool shown = test_support::runMainQueueUntil([&] {
            return test_support::CannedAnswers::requestsTo(path).size() > answered && !test_support::isBusy(*screen->view());
        });
        if (!shown) {
            state.SkipWithError("the screen never showed its answer");
            return;
        }
        benchmark::DoNotOptimize(renderer.render(*window));
    }
}

void registerAll()
{
    struct Text {
        std::string name;
        std::string json;
    };
    std::vector<Text> texts { { "Ordinary", jsonString("观看视频") } };
    for (const auto& hostile : test_support::hostileTexts())
        texts.push_back({ hostile.name, jsonString(hostile.text) });
    for (const auto& text : texts) {
        benchmark::RegisterBenchmark(("BM_ShowCentre/" + text.name).c_str(), [answer = taskList(text.json)](benchmark::State& state) {
            show<MemberZavroViewController>(state, "api/ZWtask", answer);
        })->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("BM_ShowHistory/" + text.name).c_str(), [answer = pointsLog(text.json)](benchmark::State& state) {
            show<IntegralZavroViewController>(state, "api/ZWscorelog", answer);
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    }
}

}

int main(int argc, char** argv)
{
    std::filesystem::create_directories(dataFolder);
    setenv("ZAVRO_DATA_DIR", dataFolder.c_str(), 1);
    setenv("ZAVRO_DEVICE", "phone", 0);
    foundation::setLogSink([](std::string_view) {});
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(dataFolder);
    return 0;
}
