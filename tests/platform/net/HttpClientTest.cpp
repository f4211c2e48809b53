/*
 * Tests net::HttpClient against a local HTTPS test server whose certificate comes from a test CA.
 * Each test posts a form and waits on the main queue until exactly one of the two handlers runs.
 * It then checks the decoded answer, the error's domain and code, or what the server received. The
 * post helper records results in a shared Received, so the handlers may run after post returns.
 * finish drains the queue to catch a second call and checks the handler ran on the test's thread.
 * TearDown drains it again so leftover callbacks never run inside the next test.
 */
#include "platform/net/HttpClient.h"

#include "platform/dispatch/MainQueue.h"
#include "support/ChildProcess.h"
#include "support/MainQueueWait.h"
#include "support/TestCertificates.h"
#include "support/TestHttpsServer.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using test_support::CannedAnswer;
using test_support::TestCertificates;
using test_support::TestHttpsServer;

// What the handlers saw for one request; `calls` catches a second call.
struct Received {
    // Counts calls to either handler together, so a value followed by an error also shows up as 2.
    int calls { 0 };
    std::optional<foundation::Value> value;
    std::optional<net::HttpError> error;
    std::thread::id thread;
};

class HttpClientTest : public testing::Test {
protected:
    net::HttpClientConfiguration configuration(const std::string& baseAddress)
    {
        net::HttpClientConfiguration settings;
        settings.baseAddress = baseAddress;
        settings.headers = { { "Accept-Language", "zh-Hans-CN;q=1" }, { "User-Agent", "Test/1.0" } };
        settings.acceptedContentTypes = { "application/json", "text/html" };
        // Trusts the test CA in addition to the system's store; one transport case clears this to
        // show the test certificates then fail.
        settings.extraCaFile = TestCertificates::shared().caFile();
        return settings;
    }

    std::shared_ptr<Received> post(net::HttpClient& client, const std::string& path, foundation::Value fields = foundation::Value::object())
    {
        // Shared by both handlers and the caller, so it outlives the post call until the last
        // holder lets go.
        auto received = std::make_shared<Received>();
        client.post(path, fields,
            [received](std::optional<foundation::Value> value) {
                ++received->calls;
                received->value = std::move(value);
                received->thread = std::this_thread::get_id();
            },
            [received](net::HttpError error) {
                ++received->calls;
                received->error = std::move(error);
                received->thread = std::this_thread::get_id();
            });
        return received;
    }

    static bool finished(const Received& received) { return received.calls > 0; }

    void finish(const std::shared_ptr<Received>& received)
    {
        // A failed ASSERT only returns from this helper, and the caller's next checks still run.
        ASSERT_TRUE(test_support::runMainQueueUntil([&] { return finished(*received); }));
        // Anything still queued would be a second call.
        dispatch::mainQueue().runPending();
        EXPECT_EQ(received->calls, 1);
        // Handlers must run on the thread that drains the main queue, here the test's own thread,
        // not on a network thread.
        EXPECT_EQ(received->thread, std::this_thread::get_id());
    }

    void TearDown() override { dispatch::mainQueue().runPending(); }
};

TEST_F(HttpClientTest, PostsTheFormBodyWithItsHeadersAndDecodesTheAnswer)
{
    TestHttpsServer server;
    // The answer is served as text/html with a JSON body, and text/html is among the
    // configuration's accepted types.
    server.setAnswer({ 200, "text/html; charset=utf-8", R"({"code":200,"msg":"成功","data":null})" });
    net::HttpClient client(configuration(server.baseAddress()));

    foundation::Value fields = foundation::Value::object();
    fields["b"] = "蜂窝网络";
    fields["a"] = "x+y=z/";
    // The path has no leading slash, yet the server sees "/api/ZWtask", so it is joined onto the
    // base address.
    auto received = post(client, "api/ZWtask", fields);
    finish(received);

    ASSERT_TRUE(received->value);
    EXPECT_EQ((*received->value)["msg"], "成功");
    EXPECT_TRUE((*received->value)["data"].is_null());
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/ZWtask");
    // Keys are sorted, so "a" comes first; '+' and '=' are escaped, while '/' is kept.
    EXPECT_EQ(requests[0].body, "a=x%2By%3Dz/&b=%E8%9C%82%E7%AA%9D%E7%BD%91%E7%BB%9C");
    const auto& headers = requests[0].headers;
    auto header = [&](const char* name) { auto found = headers.find(name); return found == headers.end() ? std::string("<none>") : found->second; };
    EXPECT_EQ(header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(header("Accept-Language"), "zh-Hans-CN;q=1");
    EXPECT_EQ(header("User-Agent"), "Test/1.0");
    // The accepted content types are not sent as an Accept header.
    EXPECT_EQ(header("Accept"), "<none>");
}

TEST_F(HttpClientTest, ReportsRefusedAnswersAsErrors)
{
    TestHttpsServer server;
    // A 500 status is an error even though the body claims code 200.
    server.setAnswer({ 500, "application/json", R"({"code":200})" });
    net::HttpClient client(configuration(server.baseAddress()));
    auto received = post(client, "api/ZWtask");
    finish(received);
    ASSERT_TRUE(received->error);
    EXPECT_FALSE(received->value);
    EXPECT_EQ(received->error->message, "Request failed: internal server error (500)");
    EXPECT_EQ(received->error->statusCode, 500);
}

TEST_F(HttpClientTest, RefusesCertificatesItCannotTrust)
{
    const auto& certificates = TestCertificates::shared();
    struct Case {
        const char* name;
        std::filesystem::path certificate;
        std::filesystem::path key;
    } cases[] = {
        { "untrusted CA", certificates.untrustedCertificate(), certificates.untrustedKey() },
        { "wrong host name", certificates.certificate("wrong-name"), certificates.key("wrong-name") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpsServer server(c.certificate, c.key);
        net::HttpClient client(configuration(server.baseAddress()));
        auto received = post(client, "api/ZWtask");
        finish(received);
        ASSERT_TRUE(received->error);
        EXPECT_EQ(received->error->domain, net::kTransportErrorDomain);
        EXPECT_EQ(received->error->code, static_cast<long>(net::TransportErrorCode::ServerCertificateUntrusted));
        EXPECT_EQ(received->error->statusCode, 0);
        // The handshake fails before any request reaches the server's handler.
        EXPECT_EQ(server.arrivedCount(), 0u);
    }
}

TEST_F(HttpClientTest, ReportsTransportFailuresApartFromStatuses)
{
    // Takes the port of a server that has already stopped by the end of this block.
    int closedPort = 0;
    {
        TestHttpsServer closed;
        closedPort = closed.port();
    }
    struct Case {
        const char* name;
        std::function<void(TestHttpsServer&, net::HttpClientConfiguration&)> arrange;
        net::TransportErrorCode expected;
    } cases[] = {
        { "only the system's CA store", [](TestHttpsServer&, net::HttpClientConfiguration& settings) { settings.extraCaFile.reset(); },
            net::TransportErrorCode::ServerCertificateUntrusted },
        { "no data within the limit",
            [](TestHttpsServer& server, net::HttpClientConfiguration& settings) {
                // hold keeps the answer back, so with a 1 s limit the client sees no data and
                // times out.
                server.hold();
                settings.noDataTimeout = std::chrono::seconds(1);
            },
            net::TransportErrorCode::TimedOut },
        { "answer above the size limit",
            [](TestHttpsServer& server, net::HttpClientConfiguration& settings) {
                server.setAnswer({ 200, "application/json", "[" + std::string(64 * 1024, '1') + "]" });
                // The answer is 65538 bytes against a 16384-byte limit.
                settings.maximumBodyBytes = 16 * 1024;
            },
            net::TransportErrorCode::ResponseTooLarge },
        { "nothing listens",
            [closedPort](TestHttpsServer&, net::HttpClientConfiguration& settings) {
                settings.baseAddress = "https://127.0.0.1:" + std::to_string(closedPort) + "/";
            },
            net::TransportErrorCode::CannotConnectToHost },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpsServer server;
        auto settings = configuration(server.baseAddress());
        // Both are changed before the client is built, since the client takes its settings at
        // construction.
        c.arrange(server, settings);
        net::HttpClient client(settings);
        auto received = post(client, "api/ZWtask");
        finish(received);
        // Lets the held handler in the timeout case finish, so the server can stop at the end of
        // the iteration.
        server.release();
        ASSERT_TRUE(received->error);
        EXPECT_EQ(received->error->domain, net::kTransportErrorDomain);
        EXPECT_EQ(received->error->code, static_cast<long>(c.expected));
        EXPECT_EQ(received->error->statusCode, 0);
    }
}

// The limit is the longest gap between bytes, not an average rate: an answer that trickles in
// for longer than the limit still arrives; one that stops halfway fails once the gap passes it.
TEST_F(HttpClientTest, TimesTheNoDataLimitFromTheLastByte)
{
    // Trickled at 100 ms a byte, the whole answer (48 bytes) outlasts the limit; the
    // limit itself stays far above a loaded machine's scheduling delays.
    const auto limit = std::chrono::seconds(3);
    const std::string body = R"({"code":"200","padding":")" + std::string(20, '-') + R"("})";
    struct Case {
        const char* name;
        std::size_t bytesBeforeSilence;
    } cases[] = {
        { "a trickle with short gaps", body.size() },
        { "silence after a few bytes", 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpsServer server;
        // Declared after the server, so a silent answer ends before the server stops.
        std::promise<void> silenceEnds;
        std::shared_future<void> silenceEnded = silenceEnds.get_future().share();
        // Captures body and c by reference; both live until the server is destroyed at the end of
        // the iteration.
        server.setHandler([&, silenceEnded](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/json", [&, silenceEnded](std::size_t offset, httplib::DataSink& sink) {
                // An offset equal to the body size means every byte was written, so the answer
                // ends normally.
                if (offset == body.size()) {
                    sink.done();
                    return true;
                }
                if (offset == c.bytesBeforeSilence) {
                    // Blocks until silenceEnds is destroyed at the end of the iteration, which
                    // makes the shared future ready, or for 30 s at most. Returning false then
                    // cuts the answer short.
                    silenceEnded.wait_for(std::chrono::seconds(30));
                    return false;
                }
                // One byte per call after a 100 ms pause keeps every gap far under the 3 s limit,
                // while the whole answer takes longer than the limit.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return sink.write(body.data() + offset, 1);
            });
        });
        auto settings = configuration(server.baseAddress());
        settings.noDataTimeout = limit;
        net::HttpClient client(settings);
        auto received = post(client, "api/ZWtask");
        finish(received);

        if (c.bytesBeforeSilence == body.size()) {
            ASSERT_TRUE(received->value) << received->error->message;
            EXPECT_EQ((*received->value)["code"], "200");
        } else {
            ASSERT_TRUE(received->error);
            EXPECT_EQ(received->error->domain, net::kTransportErrorDomain);
            EXPECT_EQ(received->error->code, static_cast<long>(net::TransportErrorCode::TimedOut));
        }
    }
}

TEST_F(HttpClientTest, KeepsTheMainQueueFreeWhileManyRequestsAreInFlight)
{
    TestHttpsServer server;
    server.hold();
    net::HttpClient client(configuration(server.baseAddress()));
    std::vector<std::shared_ptr<Received>> all;
    // As many as the test server's fixed listen backlog of 5 takes at once: more would wait for
    // SYN retries, which under a loaded machine can outlast any sensible bound.
    constexpr std::size_t inFlight = 5;
    // Each request carries a distinct field n, so the five bodies differ.
    for (std::size_t i = 0; i < inFlight; ++i)
        all.push_back(post(client, "api/ZWtask", { { "n", std::to_string(i) } }));

    // Waits until all five requests have reached the server while it holds every answer.
    ASSERT_TRUE(test_support::runMainQueueUntil([&] { return server.arrivedCount() == inFlight; }, std::chrono::seconds(60)));
    bool mainQueueRan = false;
    // This task can only run if none of the held requests blocks the main queue.
    dispatch::mainQueue().async([&] { mainQueueRan = true; });
    dispatch::mainQueue().runPending();
    EXPECT_TRUE(mainQueueRan);
    for (const auto& received : all)
        EXPECT_FALSE(received->value) << "answered while the server holds every answer";

    // Releasing the server lets all five answers through; each must then arrive exactly once.
    server.release();
    ASSERT_TRUE(test_support::runMainQueueUntil([&] {
        return std::all_of(all.begin(), all.end(), [](const auto& received) { return finished(*received); });
    }, std::chrono::seconds(60)));
    dispatch::mainQueue().runPending();
    for (const auto& received : all) {
        EXPECT_EQ(received->calls, 1);
        EXPECT_TRUE(received->value);
    }
}

TEST_F(HttpClientTest, CancelsRequestsStillRunningWhenTheClientGoes)
{
    TestHttpsServer server;
    server.hold();
    std::shared_ptr<Received> received;
    {
        net::HttpClient client(configuration(server.baseAddress()));
        received = post(client, "api/ZWtask");
        ASSERT_TRUE(test_support::runMainQueueUntil([&] { return server.arrivedCount() == 1; }));
    }
    finish(received);
    ASSERT_TRUE(received->error);
    EXPECT_EQ(received->error->code, static_cast<long>(net::TransportErrorCode::Cancelled));
}

// A forked child inherits the client's kept-alive connection and the server's listening socket;
// its exit must end neither for the parent.
TEST_F(HttpClientTest, KeepsWorkingAfterAForkedChildExits)
{
    TestHttpsServer server;
    server.setAnswer({ 200, "application/json", R"({"code":200})" });
    net::HttpClient client(configuration(server.baseAddress()));
    finish(post(client, "api/ZWtask"));

    // The child returns 0 at once, so its exit closes only its inherited copies of the sockets.
    test_support::ChildProcess child([] { return 0; });
    ASSERT_EQ(child.waitFor(std::chrono::seconds(30)), 0) << "the child did not end cleanly";

    // The kept-alive connection, then a new one from a client of its own.
    net::HttpClient newcomer(configuration(server.baseAddress()));
    // The first client reuses the connection from the earlier post; the second opens a new one.
    // Together with that post, the server should see 3 requests.
    for (auto* sender : { &client, &newcomer }) {
        auto received = post(*sender, "api/ZWtask");
        finish(received);
        EXPECT_TRUE(received->value) << (sender == &client ? "kept-alive: " : "new: ")
                                     << (received->error ? received->error->message : "");
    }
    EXPECT_EQ(server.requests().size(), 3u);
}

}
