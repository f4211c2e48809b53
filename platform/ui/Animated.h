#pragma once

namespace ui {

// Whether a change of screens, bars or overlays is animated.
enum class Animated : bool { No, Yes };

}
