#pragma once

// Selects Qt's offscreen platform with a screen of 2560 × 2048 pixels (offscreen_screen.json).
// Its own default screen is smaller than the pages, so the program would move and shrink every
// page to fit it; this one holds every page as designed, at a device pixel ratio of 2 too.

#include <QByteArray>

inline void SelectOffscreenPlatform() {
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=" DRILL_OFFSCREEN_SCREEN_CONFIG));
}
