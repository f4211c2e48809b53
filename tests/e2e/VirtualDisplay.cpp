#include "VirtualDisplay.h"

namespace e2e {

VirtualDisplay::VirtualDisplay(const std::filesystem::path& output)
    // -displayfd: the server chooses a free number and prints it once it takes connections.
    : m_server({ "Xvfb", "-displayfd", "1", "-screen", "0", "1024x1400x24", "-nolisten", "tcp" }, output)
{
    if (auto number = m_server.awaitNumberAfter("", std::chrono::seconds(30)))
        m_name = ":" + *number;
}

}
