/*
 * Takes a snapshot of the main screen's bounds and the tablet flag from the shared tools object. A
 * value already made does not follow later size changes, so layouts call current() each time they
 * build.
 */
#include "app/categories/ZavroDesignUnits.h"

#include "core/store/ZavroTools.h"
#include "platform/ui/Screen.h"

ZavroDesignUnits ZavroDesignUnits::current()
{
    auto bounds = ui::Screen::main().bounds();
    return { bounds.width(), bounds.height(), ZavroTools::shareInstance().deviceZavroIsIpad() };
}

ZavroDesignUnits::ZavroDesignUnits(double screenWidth, double screenHeight, bool tablet)
    : m_screenWidth(screenWidth)
    , m_screenHeight(screenHeight)
    , m_tablet(tablet)
{
}
