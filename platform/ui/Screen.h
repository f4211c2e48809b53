#pragma once

#include "platform/foundation/Device.h"
#include "platform/ui/Geometry.h"

namespace ui {

// The device's screen as the current device profile describes it. Read anew on each call to
// main(), so a changed profile takes effect for the next view that is built.
class Screen {
public:
    static Screen main();

    Rect bounds() const;
    double scale() const { return m_profile.scale; }
    double statusBarHeight() const { return m_profile.statusBarHeight; }
    // Insets of a full-screen window: the status bar at the top, the home indicator at the
    // bottom.
    EdgeInsets safeAreaInsets() const;
    foundation::Idiom idiom() const { return m_profile.idiom; }
    const std::string& systemVersion() const { return m_profile.systemVersion; }

private:
    explicit Screen(foundation::DeviceProfile profile);
    foundation::DeviceProfile m_profile;
};

}
