#pragma once

namespace vpn {

enum class OnDemandAction { Connect };

// A rule with default settings, which matches every interface.
struct OnDemandRule {
    OnDemandAction action { OnDemandAction::Connect };

    bool operator==(const OnDemandRule&) const = default;
};

}
