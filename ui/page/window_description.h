#pragma once

// A window described as data: each control's kind, name, geometry, font, colour, text and
// accessible name, the order the focus travels in, the timer, and the bindings of events to
// the owner's handler methods. Handlers are member-function pointers, so a misspelt handler
// does not build.

#include "ui/media/fonts.h"
#include "ui/widgets/picture_box.h"

#include <QRect>
#include <QString>
#include <vector>

namespace ui {

enum class TControlKind { Label, Edit, Button, Picture };

enum class TColourRole { Inherited, Red, Navy };

struct TControl {
    TControlKind kind;
    QString name;
    QRect geometry; // a label's size follows its text; only its top-left corner is used
    TFontRole font = TFontRole::Window;
    TColourRole colour = TColourRole::Inherited;
    QString text;
    QString accessibleName; // a label's only where its text reads badly (signs, the title)
    TPictureSource picture{};
    bool hidden = false;
    // An edit box's hints to input methods, added to its own: they shape what an on-screen
    // keyboard offers, never what the box accepts.
    Qt::InputMethodHints inputHints = Qt::ImhNone;
};

template <typename TOwner>
struct TControlSpec {
    TControl control;
    void (TOwner::*onClick)() = nullptr;
};

template <typename TOwner>
struct TTimerSpec {
    QString name;
    int intervalMs;
    void (TOwner::*onTimer)();
};

template <typename TOwner>
struct TWindowSpec {
    std::vector<TControlSpec<TOwner>> controls; // in drawing order, later over earlier
    std::vector<QString> tabOrder;              // names of the focusable controls
    TTimerSpec<TOwner> timer;
};

} // namespace ui
