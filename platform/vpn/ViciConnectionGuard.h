#pragma once

#include "platform/vpn/ViciConnection.h"

#include <memory>
#include <mutex>
#include <vector>

namespace vpn {

// The connections one owner has open to the daemon, so that it can end every exchange under
// way at once instead of waiting for a daemon that may never answer.
class ViciConnectionGuard {
public:
    explicit ViciConnectionGuard(std::filesystem::path socket);

    // A connection that cutAll() ends; an error while cut.
    ViciResult<std::shared_ptr<ViciConnection>> open(ViciDeadline deadline);
    // Ends every connection open and refuses new ones until allowAgain().
    void cutAll();
    void allowAgain();
    bool isCut() const;

private:
    const std::filesystem::path m_socket;
    mutable std::mutex m_mutex;
    bool m_cut { false };
    std::vector<std::weak_ptr<ViciConnection>> m_open;
};

}
