/*
 * Checks how vpn::tunnelState reads the list-sa events the daemon streams for the connection
 * "zavro". `listed` turns each `Ike` into one ViciSection event holding a section named after its
 * connection, with a "state" value and, when it has children, a "child-sas" section with one state
 * per child. Each `TunnelCase` pairs such a listing with the TunnelState it must give, and the
 * test name is taken from the case.
 */
#include "platform/vpn/ViciTunnelState.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using vpn::ViciSection;

struct Child {
    std::string state;
};
struct Ike {
    std::string connection;
    std::string state;
    std::vector<Child> children;
};

// One list-sa event per IKE SA, as the daemon streams them.
std::vector<ViciSection> listed(const std::vector<Ike>& sas)
{
    std::vector<ViciSection> events;
    // The counter runs across the whole listing, not per IKE SA, so child names stay unique. For
    // example, two "zavro" SAs with one child each give "zavro-1" and "zavro-2".
    int child = 0;
    for (const auto& sa : sas) {
        ViciSection event;
        auto& ike = event.add(sa.connection);
        ike.set("state", sa.state);
        // An IKE SA without children gets no "child-sas" section at all, as the daemon lists old
        // IKE SAs during re-authentication.
        if (!sa.children.empty()) {
            auto& children = ike.add("child-sas");
            for (const auto& each : sa.children)
                children.add(sa.connection + "-" + std::to_string(++child)).set("state", each.state);
        }
        events.push_back(std::move(event));
    }
    return events;
}

using vpn::TunnelState;

struct TunnelCase {
    const char* name;
    std::vector<Ike> sas;
    TunnelState state;
};

class TunnelStates : public testing::TestWithParam<TunnelCase> { };

TEST_P(TunnelStates, CarryingWhileAnInstalledChildRemainsSettlingWhileARenegotiationMayBringOne)
{
    // Every case is read for "zavro", so the "AnotherConnection" listing, held only by "other",
    // must come out Down even though it has an installed child.
    EXPECT_EQ(vpn::tunnelState(listed(GetParam().sas), "zavro"), GetParam().state);
}

// The table expects Carrying while any SA that is not being deleted holds an INSTALLED child, even
// a CONNECTING one. It expects Settling while children are absent or not yet installed but a
// REKEYING, CONNECTING or ESTABLISHED SA may still bring one. A lone CONNECTING SA is Connecting.
// A DELETING or DESTROYING SA, or a DELETING child, counts as Down.
INSTANTIATE_TEST_SUITE_P(Listings, TunnelStates,
    testing::Values(TunnelCase { "Nothing", {}, TunnelState::Down },
        TunnelCase { "Established", { { "zavro", "ESTABLISHED", { { "INSTALLED" } } } }, TunnelState::Carrying },
        TunnelCase { "ChildRekeyed", { { "zavro", "ESTABLISHED", { { "REKEYED" }, { "INSTALLED" } } } }, TunnelState::Carrying },
        // IKEv1 re-authentication: the children move to the new IKE SA while it still connects,
        // and for a moment the daemon lists only the old IKE SAs, without children.
        TunnelCase { "ReauthenticationUnderWay",
            { { "zavro", "CONNECTING", { { "REKEYED" }, { "INSTALLED" } } }, { "zavro", "REKEYING", {} }, { "zavro", "REKEYING", {} } },
            TunnelState::Carrying },
        TunnelCase { "ChildrenOnTheirWayToANewIkeSa", { { "zavro", "REKEYING", {} }, { "zavro", "REKEYING", {} } }, TunnelState::Settling },
        TunnelCase { "OldIkeSaDeletedNewOneHoldsTheChild",
            { { "zavro", "DELETING", {} }, { "zavro", "ESTABLISHED", { { "INSTALLED" } } } }, TunnelState::Carrying },
        TunnelCase { "NewIkeSaStillConnecting", { { "zavro", "DELETING", {} }, { "zavro", "CONNECTING", {} } }, TunnelState::Settling },
        // A start that a killed process left negotiating: no IKE SA before it, no child yet.
        TunnelCase { "FirstIkeSaConnecting", { { "zavro", "CONNECTING", {} } }, TunnelState::Connecting },
        TunnelCase { "ChildNotYetInstalled", { { "zavro", "ESTABLISHED", { { "CREATED" } } } }, TunnelState::Settling },
        TunnelCase { "ChildBeingInstalled", { { "zavro", "ESTABLISHED", { { "INSTALLING" } } } }, TunnelState::Settling },
        TunnelCase { "IkeSaWithoutChild", { { "zavro", "ESTABLISHED", {} } }, TunnelState::Down },
        TunnelCase { "IkeSaBeingDeleted", { { "zavro", "DELETING", { { "INSTALLED" } } } }, TunnelState::Down },
        TunnelCase { "RenegotiatingIkeSaBeingDeleted", { { "zavro", "DESTROYING", { { "INSTALLING" } } } }, TunnelState::Down },
        TunnelCase { "ChildBeingDeleted", { { "zavro", "ESTABLISHED", { { "DELETING" } } } }, TunnelState::Down },
        TunnelCase { "AnotherConnection", { { "other", "ESTABLISHED", { { "INSTALLED" } } }, { "other", "CONNECTING", {} } },
            TunnelState::Down }),
    [](const testing::TestParamInfo<TunnelCase>& info) { return std::string(info.param.name); });

}
