// The free-acceleration centre shown with an answer of a million empty tasks (3 MB), through
// the real screen against a server on loopback, then drawn once: the time, the row views the
// task table made and the process's peak resident set. Run it alone, since the peak is the
// whole process's: bench/README.md.
#include "bench/LocalServiceFixture.h"

#include "app/screens/MemberZavroViewController.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace {

constexpr std::size_t kTaskCount = 1'000'000;

std::string millionTaskAnswer()
{
    std::string tasks;
    tasks.reserve(kTaskCount * 3);
    for (std::size_t i = 0; i < kTaskCount; ++i)
        tasks += i == 0 ? "{}" : ",{}";
    return R"({"code":200,"msg":"成功","data":{"score":"60","task":[)" + tasks
        + R"(],"exchange":[{"id":"1","name":"1天会员","reward":"1","score":"20"}]}})";
}

// The certificates and settings of the local service's fixture, with every request answered
// by the million-task list instead.
struct ManyTaskServer {
    ManyTaskServer()
        : server((fixture.folder / "server.pem").c_str(), (fixture.folder / "server.key").c_str())
        , answer(millionTaskAnswer())
    {
        server.Post(".*", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(answer, "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0)
            std::abort();
        thread = std::thread([this] { server.listen_after_bind(); });
        setenv("ZAVRO_SERVICE_HOST", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    }
    ~ManyTaskServer()
    {
        server.stop();
        thread.join();
    }

    LocalServiceFixture fixture;
    httplib::SSLServer server;
    std::string answer;
    int port { 0 };
    std::thread thread;
};

void BM_CentreWithMillionTasks(benchmark::State& state)
{
    ManyTaskServer server;
    ui::Renderer renderer(2);
    for (auto _ : state) {
        auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        auto navigation = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        window->setRootViewController(navigation);
        auto screen = std::make_shared<MemberZavroViewController>();
        navigation->pushViewController(screen, ui::Animated::No);
        while (screen->tableZavroTView()->numberOfRows() == 0) {
            dispatch::mainQueue().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        dispatch::mainQueue().runPending();
        benchmark::DoNotOptimize(renderer.render(*window));
        state.counters["row_views"] = static_cast<double>(screen->tableZavroTView()->subviews().size());
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_CentreWithMillionTasks)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
