#include "platform/dispatch/GlobalQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"

#include "support/ApiServer.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>

#include <openssl/bio.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The first message of a TLS handshake, made once through memory buffers, so that threads can
// send it without calling into OpenSSL themselves.
std::string clientHello()
{
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL* connection = SSL_new(context);
    BIO* written = BIO_new(BIO_s_mem());
    SSL_set_bio(connection, BIO_new(BIO_s_mem()), written);
    SSL_set_connect_state(connection);
    SSL_do_handshake(connection);
    char* data = nullptr;
    long length = BIO_get_mem_data(written, &data);
    std::string hello(data, static_cast<size_t>(length));
    SSL_free(connection);
    SSL_CTX_free(context);
    return hello;
}

// Opens a connection to the server and starts a handshake, so the server's worker is deep in
// OpenSSL answering it.
void knock(int port, const std::string& hello)
{
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        (void)!::write(socket, hello.data(), hello.size());
        char answer[512];
        (void)!::read(socket, answer, sizeof answer);
    }
    ::close(socket);
}

// Run only as a child by the case below: it returns while handshakes keep arriving at the
// shared server, a request of a client that is never destroyed is held there, and a task of
// the global queue is still writing the user defaults.
TEST(ProgramExit, DISABLED_LeavesWorkInFlight)
{
    auto& server = test_support::apiServer();
    server.hold();
    net::HttpClientConfiguration settings;
    settings.baseAddress = server.baseAddress();
    settings.extraCaFile = test_support::TestCertificates::shared().caFile();
    // Never destroyed, like the application's shared client.
    static auto* client = new net::HttpClient(settings);
    client->post("api/ZWtask", foundation::Value::object(), [](auto) {}, [](auto) {});
    while (server.arrivedCount() == 0)
        std::this_thread::yield();
    auto hello = clientHello();
    for (int i = 0; i < 16; ++i)
        std::thread([port = server.port(), hello] { for (;;) knock(port, hello); }).detach();

    auto writing = std::make_shared<std::atomic<bool>>(false);
    dispatch::globalQueue().async([writing] {
        *writing = true;
        for (int i = 0; i < 200; ++i)
            foundation::UserDefaults::standard().setInteger(i, "exit-count");
    });
    while (!*writing)
        std::this_thread::yield();
}

// Before the servers, clients and queues were stopped at the end of a test program, most
// runs of the case above died in OpenSSL's exit-time clean-up.
TEST(ProgramExit, EndsCleanlyWithWorkInFlight)
{
    for (int run = 0; run < 6; ++run) {
        int status = test_support::runProgram({ "/proc/self/exe", "--gtest_also_run_disabled_tests",
            "--gtest_filter=ProgramExit.DISABLED_LeavesWorkInFlight" });
        ASSERT_EQ(status, 0) << "run " << run << " of the program did not end cleanly";
    }
}

}
