#pragma once

// The settings every shield window of the process follows. Main thread only.
class ZRShieldWindowSettingsManager {
public:
    // The one instance, made on first use and kept for the process.
    static ZRShieldWindowSettingsManager& defaultManager();

    // A shield asked for no particular screen covers all screens instead of not
    // being made.
    bool fallsBackToEntireDesktop() const { return m_fallsBackToEntireDesktop; }
    void setFallsBackToEntireDesktop(bool flag) { m_fallsBackToEntireDesktop = flag; }
    // New shields show a picture of the screen beneath them and appear at once.
    bool showsScreenshot() const { return m_showsScreenshot; }
    void setShowsScreenshot(bool flag) { m_showsScreenshot = flag; }

private:
    bool m_fallsBackToEntireDesktop = false;
    bool m_showsScreenshot = false;
};
