#pragma once

// main() of a Qt Test suite that runs on the offscreen platform, so it needs no display.

#include "tests/support/offscreen.h"

#include <QApplication>
#include <QTest>

template <typename TTestSuite>
int RunOnOffscreenPlatform(int argc, char* argv[]) {
    SelectOffscreenPlatform();
    QApplication application(argc, argv);
    TTestSuite suite;
    return QTest::qExec(&suite, argc, argv);
}
