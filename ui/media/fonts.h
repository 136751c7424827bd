#pragma once

// The typefaces and font settings of the page windows. The program asks for the typefaces
// the pages were designed with by name; where one is missing (or has no Cyrillic) it uses a
// stand-in it names itself, so the pupil never sees a system-chosen face or missing glyphs.

#include <QFont>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

namespace ui {

enum class TTypeface { MsSansSerif, TimesNewRoman, PalatinoLinotype };

enum class TFontRole {
    Window,    // edit boxes and everything that inherits the window font
    MainTitle, // the title on the main page
    Title,     // the titles on the other pages
    TimesSign,
    EqualsSign,
    Message,
    Button,
};

// The family asked for first, and the installed stand-in used when it is not available.
QString RequestedFamily(TTypeface typeface);
QString StandInFamily(TTypeface typeface);

// The family actually used: the requested one if installed with Cyrillic, else the stand-in.
// Looked up in the font database once per typeface for the whole run.
QString ResolvedFamily(TTypeface typeface);

// Has Qt read the system's configuration of typefaces and list the installed ones on a thread
// of its own, so that work needing no font goes on meanwhile; whatever asks for a font first
// waits for the list, which Qt keeps behind a lock. Once per process, after the application
// object exists: while Qt connects to the display it changes the environment (it takes away
// the start-up notice's DESKTOP_STARTUP_ID), which no other thread may be reading then.
void StartListingTypefaces();

// A text that must fit within a width, in pixels.
struct TTextRoom {
    QString text;
    int room;
};

// Has the role's font set narrower, at the same character height, until each text fits its
// room; by default a role fits nothing and keeps its full width. Whoever lays the texts out
// hands them over before the role's font is first asked for: a font already handed out keeps
// its width, and the role's measurements are made again.
void FitRoleTo(TFontRole role, std::vector<TTextRoom> texts);

// The font of a role; sizes are character heights in pixels (the em without internal leading).
// A copy (Qt shares its data), since FitRoleTo makes the role's font again.
QFont PageFont(TFontRole role);

// Measurements of texts in the page fonts, which hold as long as the fonts do: each is made
// once per role and text, and emptied with the fonts when the application object goes.
// How wide the text is set in the role's font:
int TextAdvance(TFontRole role, const QString& text);
// The size a label of the role takes with the text, as `measure` finds it the first time:
QSize LabelSizeOnce(TFontRole role, const QString& text, const std::function<QSize()>& measure);

// The height of the line a label of this role occupies, kept at the page design's values so
// that the sign boxes tile the same way whatever the stand-in's own line spacing is.
int LabelLineHeight(TFontRole role);

} // namespace ui
