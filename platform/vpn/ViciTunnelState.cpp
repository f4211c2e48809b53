#include "platform/vpn/ViciTunnelState.h"

#include <algorithm>

namespace vpn {

namespace {

bool isIn(const std::string* state, std::initializer_list<std::string_view> states)
{
    return state && std::find(states.begin(), states.end(), *state) != states.end();
}

// A child being rekeyed or just replaced still carries traffic until its successor does.
bool isInstalled(const ViciSection& child)
{
    return isIn(child.value("state"), { "INSTALLED", "UPDATING", "REKEYING", "REKEYED" });
}

// Whatever the IKE SA is doing, its installed children carry traffic until it is deleted: an
// IKEv1 re-authentication moves them onto the new IKE SA while that one is still connecting.
bool carriesTraffic(const ViciSection& ike)
{
    if (isIn(ike.value("state"), { "DELETING", "DESTROYING" }))
        return false;
    auto* children = ike.section("child-sas");
    return children && std::any_of(children->sections.begin(), children->sections.end(), isInstalled);
}

}

bool carriesTraffic(const std::vector<ViciSection>& listedSas, const std::string& connection)
{
    return std::any_of(listedSas.begin(), listedSas.end(), [&](const ViciSection& listed) {
        return std::any_of(listed.sections.begin(), listed.sections.end(),
            [&](const ViciSection& ike) { return ike.name == connection && carriesTraffic(ike); });
    });
}

ViciResult<bool> readCarriesTraffic(const std::filesystem::path& socket, const std::string& connection, ViciDeadline deadline)
{
    auto opened = ViciConnection::open(socket, deadline);
    if (auto* error = std::get_if<ViciError>(&opened))
        return *error;
    ViciSection arguments;
    arguments.set("ike", connection);
    auto listed = std::get<ViciConnection>(opened).streamedRequest("list-sas", arguments, "list-sa", deadline);
    if (auto* error = std::get_if<ViciError>(&listed))
        return *error;
    return carriesTraffic(std::get<std::vector<ViciSection>>(listed), connection);
}

}
