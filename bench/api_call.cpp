// One full endpoint call (sign, encode, post, parse, map) against the local service on
// loopback, beside a bare libcurl POST of the same body to the same server.
#include "bench/LocalServiceFixture.h"
#include "core/api/ZavroAcceNetManager.h"
#include "core/api/ZavroNetEncryptManager.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/net/CurlHandles.h"
#include "platform/net/FormEncoder.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace {

LocalServiceFixture& fixture()
{
    static LocalServiceFixture made;
    return made;
}

void BM_EndpointCall(benchmark::State& state)
{
    fixture();
    for (auto _ : state) {
        ZavroAcceNetManager::zavroGetServersListResultZavroBlock([](std::shared_ptr<ZavroLinesModel> reply, std::optional<net::HttpError> error) {
            if (!reply || error)
                std::abort();
            benchmark::DoNotOptimize(reply);
            dispatch::mainQueue().stop();
        });
        // The run loop sleeps until the answer is posted to it, as the application's does.
        dispatch::mainQueue().run();
    }
}
BENCHMARK(BM_EndpointCall)->UseRealTime()->MinTime(2.0);

size_t collect(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// A bare libcurl POST of the body an endpoint call sends, on an easy handle that keeps its
// connection.
struct BarePost {
    BarePost()
    {
        auto& service = fixture();
        foundation::Value fields = foundation::Value::object();
        body = net::formEncode(ZavroNetEncryptManager::getZavroEncryptedInformation(fields));
        url = "https://" + service.host() + "/api/ZWgetServer";
        caFile = service.caFile().string();
        curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(easy.get(), CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &answer);
    }

    void perform()
    {
        answer.clear();
        if (curl_easy_perform(easy.get()) != CURLE_OK || answer.find("\"code\":200") == std::string::npos)
            std::abort();
        benchmark::DoNotOptimize(answer);
    }

    std::string body;
    std::string url;
    std::string caFile;
    net::CurlEasy easy { curl_easy_init() };
    std::string answer;
};

void BM_BareCurlPost(benchmark::State& state)
{
    BarePost post;
    for (auto _ : state)
        post.perform();
}
BENCHMARK(BM_BareCurlPost)->UseRealTime()->MinTime(2.0);

// The floor of any client that runs its requests on a worker thread and answers on the main
// queue: the bare POST with the same two thread hand-offs as an endpoint call, the request
// to a sleeping worker and the answer back to the sleeping main queue.
void BM_BareCurlPostHandedOff(benchmark::State& state)
{
    BarePost post;
    std::mutex mutex;
    std::condition_variable wake;
    bool requested = false;
    bool stopping = false;
    std::thread worker([&] {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return requested || stopping; });
            if (stopping)
                return;
            requested = false;
            lock.unlock();
            post.perform();
            dispatch::mainQueue().async([] { dispatch::mainQueue().stop(); });
            lock.lock();
        }
    });
    for (auto _ : state) {
        {
            std::lock_guard lock(mutex);
            requested = true;
        }
        wake.notify_one();
        dispatch::mainQueue().run();
    }
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    worker.join();
}
BENCHMARK(BM_BareCurlPostHandedOff)->UseRealTime()->MinTime(2.0);

}

BENCHMARK_MAIN();
