#pragma once

// An opt-in account of where the program's own start goes. With DRILL_STARTUP_TRACE=1 in the
// environment, each stage of the start is written to the standard error as it ends, with the
// milliseconds since main began, up to the main window's first paint and the building of the
// hidden pages after it; without it, nothing is written and nothing is watched.

class QWidget;

namespace ui {

// Called first thing in main: the moment the trace counts from.
void BeginStartupTrace();

// "startup-trace:   12.3 ms  what" on the standard error, when the trace is on.
void TraceStartupStage(const char* what);

// Traces the first expose of the window and the end of the painting it sets off.
void TraceFirstPaint(QWidget& window);

} // namespace ui
