#include "app/categories/ZavroDesignUnits.h"

#include "platform/ui/Screen.h"

ZavroDesignUnits ZavroDesignUnits::current()
{
    auto bounds = ui::Screen::main().bounds();
    return { bounds.width(), bounds.height() };
}

ZavroDesignUnits::ZavroDesignUnits(double screenWidth, double screenHeight)
    : m_screenWidth(screenWidth)
    , m_screenHeight(screenHeight)
{
}
