/*
 * Turns a comma-separated list of fault names into faults and injects the list read from the
 * environment into a simulated backend; one unknown name rejects the whole list.
 */
#include "platform/vpn/FaultSetting.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"

#include <string>

namespace vpn {

std::optional<std::vector<Fault>> faultsFromSetting(std::string_view setting)
{
    std::vector<Fault> faults;
    // "start,start" gives StartFails twice, so two starts fail. An empty setting gives an empty
    // list. "load," stops after load because the empty remainder ends the loop, while ",load"
    // fails on its empty first name.
    while (!setting.empty()) {
        auto comma = setting.find(',');
        auto name = setting.substr(0, comma);
        setting = comma == std::string_view::npos ? std::string_view() : setting.substr(comma + 1);
        if (name == "load")
            faults.push_back(Fault::LoadFails);
        else if (name == "save")
            faults.push_back(Fault::SaveFails);
        else if (name == "start")
            faults.push_back(Fault::StartFails);
        else if (name == "drop")
            faults.push_back(Fault::DropsOnceConnected);
        else
            return std::nullopt;
    }
    return faults;
}

void injectFaultsFromEnvironment(SimulatedBackend& backend)
{
    auto setting = foundation::environmentSetting("ZAVRO_VPN_FAULTS");
    auto faults = faultsFromSetting(setting);
    // All or nothing: a list with one bad name injects none of its valid ones.
    if (!faults) {
        foundation::systemLog("ZAVRO_VPN_FAULTS \"" + setting + "\" names an unknown fault (load, save, start, drop); none injected");
        return;
    }
    for (auto fault : *faults)
        backend.injectFault(fault);
}

}
