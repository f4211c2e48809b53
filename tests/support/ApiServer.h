#pragma once

#include "support/TestCertificates.h"
#include "support/TestHttpsServer.h"

#include <cstdlib>
#include <string>

namespace test_support {

// The shared HTTP client is made once per process, so every test of a program talks to one
// server on 127.0.0.1, made before the client and pointed to by the settings it reads.
inline TestHttpsServer& apiServer()
{
    static TestHttpsServer* server = [] {
        auto* made = new TestHttpsServer();
        setenv("ZAVRO_SERVICE_HOST", ("127.0.0.1:" + std::to_string(made->port())).c_str(), 1);
        setenv("ZAVRO_CA_FILE", TestCertificates::shared().caFile().c_str(), 1);
        setenv("ZAVRO_LANGUAGES", "zh-Hans-CN,en-US,ja-JP,fr,de-AT,es,it", 1);
        return made;
    }();
    return *server;
}

}
