#pragma once

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "tools/localservice/LocalServer.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

// A CA and server certificate in a temporary folder, the local service on a free port, and the
// settings (ZAVRO_CA_FILE, ZAVRO_SERVICE_HOST, ZAVRO_DATA_DIR) that point the application's
// client, in this process or a child, at it. Made once for a whole benchmark run.
struct LocalServiceFixture {
    LocalServiceFixture()
        : folder(std::filesystem::temp_directory_path() / ("zavro-bench-" + std::to_string(getpid())))
    {
        std::string command = "bash '" + std::string(ZAVRO_SCRIPTS_DIR) + "/make-test-ca.sh' '" + folder.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            std::abort();
        setenv("ZAVRO_DATA_DIR", (folder / "data").c_str(), 1);
        setenv("ZAVRO_CA_FILE", caFile().c_str(), 1);
        foundation::setLogSink([](std::string_view) {});
        service = std::make_unique<localservice::LocalService>(foundation::signingSalt());
        localservice::ServerSettings settings;
        settings.certificate = folder / "server.pem";
        settings.key = folder / "server.key";
        server = std::make_unique<localservice::LocalServer>(*service, settings);
        server->startInBackground();
        setenv("ZAVRO_SERVICE_HOST", host().c_str(), 1);
    }
    ~LocalServiceFixture()
    {
        server.reset();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path caFile() const { return folder / "ca.pem"; }
    std::string host() const { return "127.0.0.1:" + std::to_string(server->port()); }

    std::filesystem::path folder;
    std::unique_ptr<localservice::LocalService> service;
    std::unique_ptr<localservice::LocalServer> server;
};
