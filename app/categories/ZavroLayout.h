#pragma once

// Layout functions of the screens, in points.

// The status bar's height; positions near the top of a screen add it.
double ZavroStatusBarHeight();
// The tab-bar-like band at the bottom: the first window's bottom safe-area inset plus 49 on a
// phone; on a tablet the inset plus 50, or 49 without an inset.
double ZavroBottomBarHeight();
// The bottom safe-area inset of the application's first window.
double ZavroSafeAreaBottom();
