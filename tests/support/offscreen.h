#pragma once

// Qt's offscreen platform with a screen of 2560 × 2048 pixels (offscreen_screen.json). Its own
// default screen is smaller than the pages, so the program would move and shrink every page to
// fit it; this one holds every page as designed, at a device pixel ratio of 2 too.

#include <QApplication>
#include <QByteArray>
#include <QTest>

namespace test_support {

// Selects the platform; called before the application object exists.
inline void SelectOffscreenPlatform() {
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=" DRILL_OFFSCREEN_SCREEN_CONFIG));
}

// main() of a Qt Test suite on the offscreen platform, so that it needs no display.
template <typename TTestSuite>
int RunOnOffscreenPlatform(int argc, char* argv[]) {
    SelectOffscreenPlatform();
    QApplication application(argc, argv);
    TTestSuite suite;
    return QTest::qExec(&suite, argc, argv);
}

} // namespace test_support
