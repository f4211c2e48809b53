#pragma once

#include <string>

namespace services {

enum class AdErrorCode {
    NoFill,           // nothing to show for the unit
    NetworkError,
    AlreadyPresented, // an ad is shown once
    AnotherAdShowing,
    NoWindow,         // the presenting screen is not on screen
};

// Why an ad could not be loaded or presented.
struct AdError {
    AdErrorCode code { AdErrorCode::NoFill };
    std::string message;
};

}
