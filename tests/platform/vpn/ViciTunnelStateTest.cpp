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
    int child = 0;
    for (const auto& sa : sas) {
        ViciSection event;
        auto& ike = event.add(sa.connection);
        ike.set("state", sa.state);
        if (!sa.children.empty()) {
            auto& children = ike.add("child-sas");
            for (const auto& each : sa.children)
                children.add(sa.connection + "-" + std::to_string(++child)).set("state", each.state);
        }
        events.push_back(std::move(event));
    }
    return events;
}

struct TunnelCase {
    const char* name;
    std::vector<Ike> sas;
    bool carries;
};

class CarriesTraffic : public testing::TestWithParam<TunnelCase> { };

TEST_P(CarriesTraffic, OnlyWhileAnInstalledChildOfTheConnectionRemains)
{
    EXPECT_EQ(vpn::carriesTraffic(listed(GetParam().sas), "zavro"), GetParam().carries);
}

INSTANTIATE_TEST_SUITE_P(Listings, CarriesTraffic,
    testing::Values(TunnelCase { "Nothing", {}, false },
        TunnelCase { "Established", { { "zavro", "ESTABLISHED", { { "INSTALLED" } } } }, true },
        TunnelCase { "ChildRekeyed", { { "zavro", "ESTABLISHED", { { "REKEYED" }, { "INSTALLED" } } } }, true },
        // IKEv1 re-authentication: the children move to the new IKE SA while it still connects.
        TunnelCase { "ReauthenticationUnderWay",
            { { "zavro", "CONNECTING", { { "REKEYED" }, { "INSTALLED" } } }, { "zavro", "REKEYING", {} }, { "zavro", "REKEYING", {} } }, true },
        TunnelCase { "OldIkeSaDeletedNewOneHoldsTheChild",
            { { "zavro", "DELETING", {} }, { "zavro", "ESTABLISHED", { { "INSTALLED" } } } }, true },
        TunnelCase { "IkeSaWithoutChild", { { "zavro", "ESTABLISHED", {} } }, false },
        TunnelCase { "IkeSaBeingDeleted", { { "zavro", "DELETING", { { "INSTALLED" } } } }, false },
        TunnelCase { "IkeSaDestroyed", { { "zavro", "DESTROYING", { { "INSTALLED" } } } }, false },
        TunnelCase { "ChildNotYetInstalled", { { "zavro", "ESTABLISHED", { { "CREATED" } } } }, false },
        TunnelCase { "ChildBeingDeleted", { { "zavro", "ESTABLISHED", { { "DELETING" } } } }, false },
        TunnelCase { "AnotherConnection", { { "other", "ESTABLISHED", { { "INSTALLED" } } } }, false }),
    [](const testing::TestParamInfo<TunnelCase>& info) { return std::string(info.param.name); });

}
