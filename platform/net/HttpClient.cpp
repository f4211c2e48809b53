/*
 * Runs POST requests on one worker thread that drives a libcurl multi handle. post() builds a
 * transfer and enqueue() adds it to a locked pending list. The worker's loop starts pending
 * transfers, drives them, delivers the finished ones and fails those that stalled, then waits for
 * socket activity, a wakeup or the nearest deadline. stop() sets a flag, wakes the loop and joins,
 * after which every transfer still running, or still pending, is failed as cancelled.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/CurlErrors.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/FormEncoder.h"
#include "platform/net/TlsExitStops.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace net {

namespace {

void initialiseCurlOnce()
{
    static std::once_flag once;
    // curl_global_init must run once before any other libcurl use, and it is not thread-safe, so
    // call_once guards it.
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

}

struct HttpClient::Worker {
    explicit Worker(HttpClientConfiguration configuration);
    ~Worker();

    void enqueue(std::unique_ptr<CurlTransfer> transfer);
    // Ends the worker thread; running requests fail as cancelled. Safe to call twice.
    void stop();
    void run();
    void startPending();
    void finishDone();
    // Fails the transfers whose no-data deadline has passed; returns how long the worker may
    // wait before the next deadline.
    std::chrono::milliseconds expireStalled();

    HttpClientConfiguration configuration;
    ResponseDecoder decoder;
    CurlList headers;
    std::shared_ptr<const TrustedCertificates> extraCertificates;
    CurlMulti multi { curl_multi_init() };

    std::mutex mutex;
    // pending and stopping are shared with callers and guarded by mutex. running is touched only
    // by the worker thread, so it needs no lock.
    std::vector<std::unique_ptr<CurlTransfer>> pending;
    bool stopping { false };

    std::map<CURL*, std::unique_ptr<CurlTransfer>> running;
    std::thread thread;
};


HttpClient::Worker::Worker(HttpClientConfiguration settings)
    : configuration(std::move(settings))
    , decoder(configuration.acceptedContentTypes, configuration.minimumAcceptedStatus, configuration.maximumAcceptedStatus)
{
    // The list is built once. Every transfer points at it, so it lives as long as the worker.
    appendToList(headers, "Content-Type: application/x-www-form-urlencoded");
    for (const auto& [name, value] : configuration.headers)
        appendToList(headers, (name + ": " + value).c_str());
    // libcurl would add these of its own; the service gets only the headers above.
    appendToList(headers, "Accept:");
    appendToList(headers, "Expect:");
    if (configuration.extraCaFile)
        extraCertificates = TrustedCertificates::fromPemFile(*configuration.extraCaFile);
    // Started last, once every member the loop reads is ready.
    thread = std::thread([this] { run(); });
    // The shared client is never destroyed, so its worker could still be in a request at exit.
    stopBeforeTlsCleanup(this, [this] { stop(); });
}

HttpClient::Worker::~Worker()
{
    // Unregistered first, so the exit hook cannot call stop() on a worker that is being destroyed.
    forgetStopBeforeTlsCleanup(this);
    stop();
}

void HttpClient::Worker::stop()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    curl_multi_wakeup(multi.get());
    // When stop() runs on the worker thread itself, it only sets the flag and the loop exits on
    // its own; a thread cannot join itself.
    if (!thread.joinable() || thread.get_id() == std::this_thread::get_id())
        return;
    thread.join();
    // Closes the connections kept alive, so a server in this process that is stopping does
    // not wait out their keep-alive time.
    std::lock_guard lock(mutex);
    // Reset under the lock, so that enqueue() sees a null handle rather than waking a freed one.
    multi.reset();
}

void HttpClient::Worker::enqueue(std::unique_ptr<CurlTransfer> transfer)
{
    std::lock_guard lock(mutex);
    pending.push_back(std::move(transfer));
    // Under the lock: a stop may close the multi handle.
    if (multi)
        curl_multi_wakeup(multi.get());
}

void HttpClient::Worker::startPending()
{
    std::vector<std::unique_ptr<CurlTransfer>> starting;
    {
        std::lock_guard lock(mutex);
        // The list is swapped out, so the lock is not held while handles are added to the multi
        // handle.
        starting.swap(pending);
    }
    for (auto& transfer : starting) {
        CURL* handle = transfer->handle();
        // A transfer whose easy handle was never made, or could not be added, fails at once with
        // Unknown.
        if (!handle || curl_multi_add_handle(multi.get(), handle) != CURLM_OK) {
            transfer->deliver({ std::nullopt, transportError(TransportErrorCode::Unknown, "the request could not be started") });
            continue;
        }
        running.emplace(handle, std::move(transfer));
    }
}

void HttpClient::Worker::finishDone()
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* handle = message->easy_handle;
        CURLcode result = message->data.result;
        auto found = running.find(handle);
        // Messages for handles that are not in running, such as those already expired, are
        // ignored.
        if (found == running.end())
            continue;
        auto transfer = std::move(found->second);
        running.erase(found);
        // Removed from the multi handle before finish() reads its status and content type, and
        // before the transfer is destroyed.
        curl_multi_remove_handle(multi.get(), handle);
        transfer->deliver(transfer->finish(result, decoder));
    }
}

std::chrono::milliseconds HttpClient::Worker::expireStalled()
{
    auto now = std::chrono::steady_clock::now();
    // The wait is capped at one second even when there is no deadline nearer than that.
    std::chrono::milliseconds wait { 1000 };
    for (auto it = running.begin(); it != running.end();) {
        auto deadline = it->second->noDataDeadline();
        if (deadline > now) {
            // Rounded up, so the loop does not wake just before a deadline: 2.3 ms left gives a
            // wait of 3 ms.
            wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
            ++it;
            continue;
        }
        auto transfer = std::move(it->second);
        // Uses it->first before the erase invalidates it.
        curl_multi_remove_handle(multi.get(), it->first);
        it = running.erase(it);
        // Reported exactly as a libcurl timeout: TimedOut, "the request timed out".
        transfer->deliver(transfer->finish(CURLE_OPERATION_TIMEDOUT, decoder));
    }
    return wait;
}

void HttpClient::Worker::run()
{
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (stopping)
                break;
        }
        startPending();
        int active = 0;
        curl_multi_perform(multi.get(), &active);
        finishDone();
        auto wait = expireStalled();
        // Returns on socket activity, on curl_multi_wakeup from enqueue() or stop(), or after the
        // wait.
        curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(wait.count()), nullptr);
    }

    // Transfers queued before the stop are added one last time, so that they too fail as cancelled
    // below; one that cannot be added fails as Unknown.
    startPending();
    for (auto& [handle, transfer] : running) {
        curl_multi_remove_handle(multi.get(), handle);
        transfer->deliver({ std::nullopt, transportError(TransportErrorCode::Cancelled, "cancelled") });
    }
    running.clear();
}

HttpClient::HttpClient(HttpClientConfiguration configuration)
{
    initialiseCurlOnce();
    m_worker = std::make_unique<Worker>(std::move(configuration));
}

HttpClient::~HttpClient() = default;

const HttpClientConfiguration& HttpClient::configuration() const
{
    return m_worker->configuration;
}

// The URL is baseAddress and path joined as they stand, with no separator added. The body is
// form-encoded on the calling thread.
void HttpClient::post(std::string_view path, const foundation::Value& parameters, SuccessHandler success, FailureHandler failure)
{
    CurlTransfer::Settings settings {
        m_worker->configuration.baseAddress + std::string(path),
        m_worker->headers.get(),
        m_worker->configuration.noDataTimeout,
        m_worker->configuration.maximumBodyBytes,
        m_worker->extraCertificates,
    };
    m_worker->enqueue(std::make_unique<CurlTransfer>(settings, formEncode(parameters), std::move(success), std::move(failure)));
}

}
