#pragma once

namespace services {

// Whether the analytics service keeps counting while the application is in the background.
enum class BackgroundTracking { Off, On };

}
