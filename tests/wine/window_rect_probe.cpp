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
// Called as "window_rect_probe.exe --bands TITLE...", it prints instead, for each titled
// window, the colours of the two strips of its client area where scroll bars would appear: the
// bottom strip across the whole width, and the right strip just above the bottom one, each as
// thick as three quarters of a scroll bar, with the button face colour the page's background
// takes (colours as RRGGBB):
//
//   bands Form5 bottom f0f0f0 right f0f0f0 face f0f0f0
//
// Under wine the window manager draws the frame, so these are the program's own request,
// not what appears on the screen.

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>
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

std::string Colours(const std::set<COLORREF>& colours) {
    std::string text;
    char one[8];
    for (const COLORREF colour : colours) {
        std::snprintf(one, sizeof one, "%02x%02x%02x", GetRValue(colour), GetGValue(colour),
                      GetBValue(colour));
        if (!text.empty()) {
            text += ',';
        }
        text += one;
    }
    return text.empty() ? "none" : text;
}

// The client area's pixels, copied from the window as it stands.
std::vector<COLORREF> ClientPixels(HWND window, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC screen = GetDC(window);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<COLORREF> pixels;
    if (bitmap) {
        const HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        const auto* quads = static_cast<const RGBQUAD*>(bits);
        for (int i = 0; i < width * height; ++i) {
            pixels.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return pixels;
}

void PrintBands(const char* title) {
    const HWND window = FindWindowA(nullptr, title);
    if (!window) {
        return;
    }
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right;
    const int height = client.bottom;
    const int band = GetSystemMetricsForDpi(SM_CYHSCROLL, GetDpiForWindow(window)) * 3 / 4;
    const std::vector<COLORREF> pixels = ClientPixels(window, width, height);
    if (band <= 0 || width <= band || height <= 3 * band ||
        pixels.size() != static_cast<std::size_t>(width) * height) {
        return;
    }
    std::set<COLORREF> bottom;
    std::set<COLORREF> right;
    for (int y = height - band; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bottom.insert(pixels[static_cast<std::size_t>(y) * width + x]);
        }
    }
    for (int y = height - 3 * band; y < height - band; ++y) {
        for (int x = width - band; x < width; ++x) {
            right.insert(pixels[static_cast<std::size_t>(y) * width + x]);
        }
    }
    std::printf("bands %s bottom %s right %s face %s\n", title, Colours(bottom).c_str(),
                Colours(right).c_str(), Colours({GetSysColor(COLOR_BTNFACE)}).c_str());
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--bands") == 0) {
        for (int i = 2; i < argc; ++i) {
            PrintBands(argv[i]);
        }
        return 0;
    }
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
