/*
 * Parses command-line flags into server settings, builds the service with the signing salt, an
 * optional state file and an optional first-line endpoint, starts the HTTPS server in the
 * background, and stops it when SIGINT or SIGTERM arrives. Wrong usage exits with 2; a bad
 * endpoint file or a server that cannot start exits with 1.
 */
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Settings.h"
#include "tools/localservice/LocalServer.h"

#include <csignal>
#include <pthread.h>
#include <cstdio>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr,
        "usage: zavro-localservice --cert FILE --key FILE [--port N] [--state FILE] [--request-log FILE]\n"
        "                          [--line-endpoint FILE]\n"
        "                          [--fault status-500|not-json|stall [--fault-path PATH] [--fault-times N]]\n"
        "Serves the API on https://127.0.0.1:N/ (N = 0: any free port, printed at start).\n"
        "--line-endpoint: a JSON object whose server_ip, username, password and psk the first line takes.\n"
        "A fault answers API requests (only PATH, only the first N) with status 500, a body that\n"
        "is not JSON, or a body that stops halfway and stays silent.\n");
    return 2;
}

}

int main(int argc, char** argv)
{
    localservice::ServerSettings settings;
    std::optional<std::filesystem::path> stateFile;
    std::optional<std::filesystem::path> lineEndpoint;
    // Every flag takes a value, so arguments are read in pairs; a trailing flag without a value
    // ends in usage.
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc)
            return usage();
        std::string value = argv[++i];
        // A fault name that faultKindNamed does not know falls to the final else and ends in
        // usage, as does any unknown flag. --port and --fault-times use atoi, so non-numeric text
        // gives 0.
        if (flag == "--cert")
            settings.certificate = value;
        else if (flag == "--key")
            settings.key = value;
        else if (flag == "--port")
            settings.port = std::atoi(value.c_str());
        else if (flag == "--state")
            stateFile = value;
        else if (flag == "--request-log")
            settings.requestLog = value;
        else if (flag == "--line-endpoint")
            lineEndpoint = value;
        else if (flag == "--fault" && localservice::faultKindNamed(value))
            settings.fault.kind = *localservice::faultKindNamed(value);
        else if (flag == "--fault-path")
            settings.fault.path = value;
        else if (flag == "--fault-times")
            settings.fault.times = std::atoi(value.c_str());
        else
            return usage();
    }
    if (settings.certificate.empty() || settings.key.empty())
        return usage();

    localservice::LocalService service(foundation::signingSalt(), stateFile);
    if (lineEndpoint) {
        // A missing or unreadable file reads as empty text, and a failed parse gives a non-object
        // value without throwing, so both end at the error below.
        auto endpoint = foundation::Value::parse(foundation::readWholeFile(*lineEndpoint).value_or(""), nullptr, false);
        if (!endpoint.is_object()) {
            std::fprintf(stderr, "zavro-localservice: %s holds no JSON object\n", lineEndpoint->c_str());
            return 1;
        }
        service.setFirstLineEndpoint(std::move(endpoint));
    }
    localservice::LocalServer server(service, settings);
    if (!server.isValid()) {
        std::fprintf(stderr, "zavro-localservice: cannot serve on 127.0.0.1:%d with that certificate and key\n", settings.port);
        return 1;
    }
    // The server's threads inherit the blocked signals, so only sigwait() below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before startInBackground, so that every server thread is created with these
    // signals blocked.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    server.startInBackground();
    std::printf("listening on 127.0.0.1:%d\n", server.port());
    std::fflush(stdout);
    int received = 0;
    // Blocks until one of the two signals arrives; which one is not used afterwards.
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
