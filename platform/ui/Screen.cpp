/*
 * Builds screen geometry and insets from a device profile that the Screen holds by value, so each
 * Screen keeps the profile it was built with.
 */
#include "platform/ui/Screen.h"

#include <utility>

namespace ui {

Screen Screen::main()
{
    return Screen(foundation::Device::current());
}

Screen::Screen(foundation::DeviceProfile profile)
    : m_profile(std::move(profile))
{
}

Rect Screen::bounds() const
{
    return { 0, 0, m_profile.screenWidth, m_profile.screenHeight };
}

EdgeInsets Screen::safeAreaInsets() const
{
    return { m_profile.statusBarHeight, 0, m_profile.bottomSafeAreaInset, 0 };
}

}
