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

bool isFirstNegotiation(const ViciSection& ike)
{
    auto* children = ike.section("child-sas");
    return isIn(ike.value("state"), { "CONNECTING" }) && (!children || children->sections.empty());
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
    if (!any(isSettling))
        return TunnelState::Down;
    // An IKE SA of the tunnel other than a connecting one, even one being deleted, means the
    // tunnel was up before: a renegotiation, not a first start.
    bool renegotiating = any([](const ViciSection& ike) { return !isFirstNegotiation(ike); });
    return renegotiating ? TunnelState::Settling : TunnelState::Connecting;
}

ViciResult<TunnelState> readTunnelState(ViciConnection& control, const std::string& connection, ViciDeadline deadline)
{
    ViciSection arguments;
    arguments.set("ike", connection);
    auto listed = control.streamedRequest("list-sas", arguments, "list-sa", deadline);
    if (auto* error = std::get_if<ViciError>(&listed))
        return *error;
    return tunnelState(std::get<std::vector<ViciSection>>(listed), connection);
}

}
