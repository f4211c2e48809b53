#pragma once

// The 375 x 667 design scaled to the main screen's bounds as they are when the value is made:
// w(k) is k/375 of the screen width, h(k) k/667 of its height. Results are not rounded.
class ZavroDesignUnits {
public:
    static ZavroDesignUnits current();

    double screenWidth() const { return m_screenWidth; }
    double screenHeight() const { return m_screenHeight; }
    double w(double k) const { return m_screenWidth * (k / 375); }
    double h(double k) const { return m_screenHeight * (k / 667); }
    // A width that tablets take from the height instead, so it keeps a phone's proportions
    // on a wide screen.
    double tabletW(double k) const { return m_tablet ? h(k) : w(k); }

private:
    ZavroDesignUnits(double screenWidth, double screenHeight, bool tablet);

    double m_screenWidth { 0 };
    double m_screenHeight { 0 };
    bool m_tablet { false };
};
