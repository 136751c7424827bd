// Prints the rectangles Windows keeps for the top-level windows with the given titles, as the
// program asked for them: the window rectangle (frame and title bar included) and the client
// area, both on the screen, one line per title found; then the title of the window Windows
// holds as the foreground window, and the titles of the windows of Form1's program that the
// Windows task bar gives a button (shown, not owned or asking for one, not a tool window):
//
//   Form1 window 192 124 870 550 client 196 147 862 523
//   iconic Form1             (when Windows holds it minimised)
//   foreground Form1
//   taskbar Project1
//
// Under wine the window manager draws the frame, so these are the program's own request,
// not what appears on the screen.

#include <cstdio>
#include <windows.h>

namespace {

void PrintRectangles(const char* title) {
    const HWND window = FindWindowA(nullptr, title);
    if (!window) {
        return;
    }
    RECT outer{};
    RECT client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::printf("%s window %ld %ld %ld %ld client %ld %ld %ld %ld\n", title, outer.left, outer.top,
                outer.right - outer.left, outer.bottom - outer.top, origin.x, origin.y,
                client.right, client.bottom);
    if (IsIconic(window)) {
        std::printf("iconic %s\n", title);
    }
}

BOOL CALLBACK PrintIfOnTaskbar(HWND window, LPARAM program) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
    const bool asksForButton = exStyle & WS_EX_APPWINDOW;
    if (process == static_cast<DWORD>(program) && IsWindowVisible(window) &&
        !(exStyle & WS_EX_TOOLWINDOW) && (asksForButton || !GetWindow(window, GW_OWNER))) {
        char title[256] = "";
        GetWindowTextA(window, title, sizeof title);
        std::printf("taskbar %s\n", title);
    }
    return TRUE;
}

} // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        PrintRectangles(argv[i]);
    }
    char title[256] = "";
    GetWindowTextA(GetForegroundWindow(), title, sizeof title);
    std::printf("foreground %s\n", title);
    if (const HWND main = FindWindowA(nullptr, "Form1")) {
        DWORD program = 0;
        GetWindowThreadProcessId(main, &program);
        EnumWindows(PrintIfOnTaskbar, static_cast<LPARAM>(program));
    }
    return 0;
}
