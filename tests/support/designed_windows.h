#pragma once

// The designed outer rectangles of the eight page windows, as the tests transcribed them in
// tests/designed_windows.json; the Python harness reads the same file.

#include <QRect>

namespace test_support {

// The outer rectangle of the page at catalogue position 0 to 7. A file that cannot be read, or
// a page missing from it, ends the test program with a message.
QRect DesignedOuterRectangle(int position);

} // namespace test_support
