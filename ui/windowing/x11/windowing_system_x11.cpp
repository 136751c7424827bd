// The X11 side of the windowing seam: frames drawn by the window manager and asked for
// through _NET_FRAME_EXTENTS, task-bar hints and the window class as window properties, and
// typefaces found through fontconfig.

#include "ui/windowing/windowing_system.h"
#include "ui/windowing/x11/connection_x11.h"

#include <QWidget>
#include <algorithm>
#include <chrono>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace ui::windowing {

namespace {

using namespace std::chrono_literals;

// The window manager answers a frame-extents request within a millisecond or so.
constexpr auto FrameExtentsPatience = 200ms;
constexpr auto AnswerPollInterval = 200us;

bool RootSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature) {
    const std::vector<xcb_atom_t> supported =
        ReadAtomList(connection, root, InternAtom(connection, "_NET_SUPPORTED"), 4096);
    return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

std::optional<QMargins> ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t extents) {
    const TXcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    const auto* const value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]),
                    static_cast<int>(value[1]), static_cast<int>(value[3]));
}

// A frame-extents request sent and not yet answered.
struct TQuestion {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_atom_t extents = XCB_ATOM_NONE;
};

std::optional<TQuestion> SendQuestion(QWidget& widget) {
    xcb_connection_t* const connection = X11Connection();
    if (!connection) {
        return std::nullopt;
    }
    const auto window = static_cast<xcb_window_t>(widget.winId());
    const TXcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree) {
        return std::nullopt;
    }
    const xcb_atom_t request = InternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = InternAtom(connection, "_NET_FRAME_EXTENTS");
    if (!RootSupports(connection, tree->root, request)) {
        return std::nullopt;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return TQuestion{connection, window, extents};
}

QMargins AwaitAnswer(const TQuestion& question) {
    const auto deadline = std::chrono::steady_clock::now() + FrameExtentsPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto margins =
                ReadFrameExtents(question.connection, question.window, question.extents)) {
            return *margins;
        }
        std::this_thread::sleep_for(AnswerPollInterval);
    }
    return {};
}

// One normal window's extents serve all: the window manager frames every page alike.
struct TFrameExtents {
    bool asked = false;
    std::optional<TQuestion> pending;
    std::optional<QMargins> known;
};

TFrameExtents& KnownFrameExtents() {
    static TFrameExtents extents;
    return extents;
}

struct TFontconfigFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
    void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};

template <typename T>
using TFontconfigPtr = std::unique_ptr<T, TFontconfigFree>;

} // namespace

void PrepareApplication() {
    // Frames go to the X server through its socket rather than shared memory: a shared-memory
    // frame costs a completion event, which wakes the program twice more for every tick and
    // caret blink while it should be idle. The frames of this program are small.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
}

QString NoDisplayMessage(const QString& programTitle) {
    const QString displayName = qEnvironmentVariable("DISPLAY");
    if (displayName.isEmpty()) {
        return QStringLiteral("%1: не удалось открыть дисплей: DISPLAY не задан "
                              "(cannot open display: DISPLAY is not set)")
            .arg(programTitle);
    }
    return QStringLiteral("%1: не удалось открыть дисплей \"%2\" (cannot open display \"%2\")")
        .arg(programTitle, displayName);
}

void AskFrameExtents(QWidget& window) {
    TFrameExtents& extents = KnownFrameExtents();
    if (extents.asked) {
        return;
    }
    extents.asked = true;
    extents.pending = SendQuestion(window);
}

QMargins FrameExtents(QWidget& window) {
    AskFrameExtents(window);
    TFrameExtents& extents = KnownFrameExtents();
    if (!extents.known) {
        extents.known = extents.pending ? AwaitAnswer(*extents.pending) : QMargins{};
        extents.pending.reset();
    }
    return *extents.known;
}

namespace {

// The window manager drops this state whenever the window is withdrawn, so it is set again
// before every show.
void KeepOutOfTaskbar(xcb_connection_t* connection, xcb_window_t id) {
    const xcb_atom_t stateAtom = InternAtom(connection, "_NET_WM_STATE");
    // Qt keeps a few states of its own there; 64 is far more than any window has.
    std::vector<xcb_atom_t> states = ReadAtomList(connection, id, stateAtom, 64);
    for (const std::string_view name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t atom = InternAtom(connection, name);
        if (std::find(states.begin(), states.end(), atom) == states.end()) {
            states.push_back(atom);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, stateAtom, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
}

void SetWindowClass(xcb_connection_t* connection, xcb_window_t id, const QString& name) {
    const QByteArray local = name.toLocal8Bit();
    const QByteArray value = local + '\0' + local + '\0';
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                        8, static_cast<uint32_t>(value.size()), value.constData());
}

} // namespace

// The desktop groups windows by their class, and a task bar names the main window's entry by
// its icon name.
void JoinProgram(QWidget& window, TWindowRole role, const QString& programTitle) {
    if (role == TWindowRole::MainWindow) {
        window.setWindowIconText(programTitle);
    }
    xcb_connection_t* const connection = X11Connection();
    if (!connection) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    SetWindowClass(connection, id, programTitle);
    if (role == TWindowRole::Page) {
        KeepOutOfTaskbar(connection, id);
    }
    xcb_flush(connection);
}

// An X11 desktop has no way to ask a program to start minimised.
void ShowMainWindowAtStart(QWidget& mainWindow, const QString& programTitle) {
    static_cast<void>(programTitle);
    mainWindow.show();
}

// An iconified page stays mapped for the pager's sake and comes back where it was.
void MinimiseWithMainWindow(QWidget& page) {
    page.showMinimized();
}

void RestoreWithMainWindow(QWidget& page) {
    if (page.isVisible()) {
        page.setWindowState(page.windowState() & ~Qt::WindowMinimized);
    }
}

void SendRequestsNow() {
    if (xcb_connection_t* const connection = X11Connection()) {
        xcb_flush(connection);
    }
}

// As fontconfig lists them: OpenType (CFF) and TrueType files; FreeType opens a Type 1 file
// several times slower.
int FastTypefaceFiles(const QString& family, const QString& foundry) {
    const QByteArray familyName = family.toUtf8();
    const TFontconfigPtr<FcPattern> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(familyName.constData()));
    const TFontconfigPtr<FcObjectSet> objects(FcObjectSetBuild(FC_FOUNDRY, FC_FONTFORMAT, nullptr));
    const TFontconfigPtr<FcFontSet> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts) {
        return 0;
    }
    int count = 0;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* fileFoundry = nullptr;
        FcChar8* format = nullptr;
        FcPatternGetString(fonts->fonts[i], FC_FOUNDRY, 0, &fileFoundry);
        FcPatternGetString(fonts->fonts[i], FC_FONTFORMAT, 0, &format);
        const bool sameFoundry =
            foundry.isEmpty() ||
            (fileFoundry && foundry.compare(QString::fromUtf8(reinterpret_cast<char*>(fileFoundry)),
                                            Qt::CaseInsensitive) == 0);
        const QByteArray formatName = format ? QByteArray(reinterpret_cast<char*>(format)) : "";
        if (sameFoundry && (formatName == "CFF" || formatName == "TrueType")) {
            ++count;
        }
    }
    return count;
}

} // namespace ui::windowing
