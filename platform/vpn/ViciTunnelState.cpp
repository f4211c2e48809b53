#include "platform/vpn/ViciTunnelState.h"

#include <algorithm>

namespace vpn {

namespace {

bool isIn(const std::string* state, std::initializer_list<std::string_view> states)
{
    return state && std::find(states.begin(), states.end(), *state) != states.end();
}

bool anyChildIn(const ViciSection& ike, std::initializer_list<std::string_view> states)
{
    auto* children = ike.section("child-sas");
    return children && std::any_of(children->sections.begin(), children->sections.end(),
        [&](const ViciSection& child) { return isIn(child.value("state"), states); });
}

bool isBeingDeleted(const ViciSection& ike)
{
    return isIn(ike.value("state"), { "DELETING", "DESTROYING" });
}

// Whatever the IKE SA is doing, its installed children carry traffic until it is deleted: an
// IKEv1 re-authentication moves them onto the new IKE SA while that one is still connecting.
// A child being rekeyed or just replaced carries traffic until its successor does.
bool carriesTraffic(const ViciSection& ike)
{
    return !isBeingDeleted(ike) && anyChildIn(ike, { "INSTALLED", "UPDATING", "REKEYING", "REKEYED" });
}

bool isSettling(const ViciSection& ike)
{
    return !isBeingDeleted(ike)
        && (isIn(ike.value("state"), { "CONNECTING", "REKEYING", "REKEYED" }) || anyChildIn(ike, { "CREATED", "INSTALLING" }));
}

}

TunnelState tunnelState(const std::vector<ViciSection>& listedSas, const std::string& connection)
{
    auto any = [&](bool (*test)(const ViciSection&)) {
        return std::any_of(listedSas.begin(), listedSas.end(), [&](const ViciSection& listed) {
            return std::any_of(listed.sections.begin(), listed.sections.end(),
                [&](const ViciSection& ike) { return ike.name == connection && test(ike); });
        });
    };
    if (any(carriesTraffic))
        return TunnelState::Carrying;
    return any(isSettling) ? TunnelState::Settling : TunnelState::Down;
}

ViciResult<TunnelState> readTunnelState(const std::filesystem::path& socket, const std::string& connection, ViciDeadline deadline)
{
    auto opened = ViciConnection::open(socket, deadline);
    if (auto* error = std::get_if<ViciError>(&opened))
        return *error;
    ViciSection arguments;
    arguments.set("ike", connection);
    auto listed = std::get<ViciConnection>(opened).streamedRequest("list-sas", arguments, "list-sa", deadline);
    if (auto* error = std::get_if<ViciError>(&listed))
        return *error;
    return tunnelState(std::get<std::vector<ViciSection>>(listed), connection);
}

}
