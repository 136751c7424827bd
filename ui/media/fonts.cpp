#include "ui/media/fonts.h"

#include "ui/base/run_once.h"
#include "ui/windowing/windowing_system.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace ui {

namespace {

struct TTypefaceChoice {
    const char* requested;
    const char* standIn; // metric-compatible where such a free family exists
    QFont::StyleHint hint;
};

constexpr std::array<TTypefaceChoice, 3> TypefaceChoices{{
    {"MS Sans Serif", "Liberation Sans", QFont::SansSerif},
    {"Times New Roman", "Liberation Serif", QFont::Serif},
    {"Palatino Linotype", "P052", QFont::Serif},
}};

struct TFontSpec {
    TTypeface typeface;
    int characterHeight;
    bool bold;
    bool italic;
    int lineHeight;
};

// The Fonts table of the page design; line heights are those of the original typefaces.
constexpr std::array<TFontSpec, 7> FontSpecs{{
    {TTypeface::MsSansSerif, 11, false, false, 13},
    {TTypeface::PalatinoLinotype, 21, true, true, 28},
    {TTypeface::TimesNewRoman, 24, true, true, 28},
    {TTypeface::MsSansSerif, 32, true, false, 37},
    {TTypeface::MsSansSerif, 24, true, false, 29},
    {TTypeface::MsSansSerif, 19, true, true, 24},
    {TTypeface::MsSansSerif, 16, true, true, 19},
}};

const TTypefaceChoice& ChoiceFor(TTypeface typeface) {
    return TypefaceChoices[static_cast<std::size_t>(typeface)];
}

const TFontSpec& SpecFor(TFontRole role) {
    return FontSpecs[static_cast<std::size_t>(role)];
}

// A family may be installed from several foundries ("P052 [urw]", "P052 [UKWN]"); one that
// has Cyrillic is taken, by its full name, so the choice is Qt's exact face. Of those, the
// one with the most OpenType or TrueType files is preferred (FreeType opens a Type 1 file
// several times slower, which the first window pays for at start-up), else the first listed.
// Only the families of that name are asked for their writing systems: on Windows, Qt learns a
// family's writing systems by enumerating its faces, and asking for every family's at once
// (QFontDatabase::families(Cyrillic)) cost the start about 35 ms under wine.
std::optional<QString> InstalledWithCyrillic(const QString& family) {
    std::optional<QString> chosen;
    int chosenFastFiles = -1;
    for (const QString& installed : QFontDatabase::families()) {
        const QString base = installed.section(QLatin1String(" ["), 0, 0);
        if (base.compare(family, Qt::CaseInsensitive) != 0 ||
            !QFontDatabase::writingSystems(installed).contains(QFontDatabase::Cyrillic)) {
            continue;
        }
        QString foundry = installed.section(QLatin1String(" ["), 1);
        foundry.chop(1);
        const int fastFiles = windowing::FastTypefaceFiles(base, foundry);
        if (fastFiles > chosenFastFiles) {
            chosen = installed;
            chosenFastFiles = fastFiles;
        }
    }
    return chosen;
}

QString ChooseFamily(TTypeface typeface) {
    if (auto requested = InstalledWithCyrillic(RequestedFamily(typeface))) {
        return *requested;
    }
    return InstalledWithCyrillic(StandInFamily(typeface)).value_or(StandInFamily(typeface));
}

// Texts handed over by role, by whoever lays them out; they hold for the whole run.
std::array<std::vector<TTextRoom>, FontSpecs.size()>& Fits() {
    static std::array<std::vector<TTextRoom>, FontSpecs.size()> fits;
    return fits;
}

// A font engine need not narrow every advance in proportion (Windows' GDI engine narrows the
// average character width and rounds each advance to a pixel), so the narrowed font is
// measured again, and narrowed further until it fits.
void NarrowToFit(QFont& font, const std::vector<TTextRoom>& texts) {
    const auto overrun = [&font, &texts] {
        const QFontMetrics metrics(font);
        double most = 0.0;
        for (const TTextRoom& text : texts) {
            most = std::max(most, metrics.horizontalAdvance(text.text) / double(text.room));
        }
        return most;
    };
    const double first = overrun();
    if (first <= 1.0) {
        return;
    }
    int stretch = static_cast<int>(std::floor(100.0 / first));
    font.setStretch(stretch);
    while (overrun() > 1.0 && stretch > QFont::UltraCondensed) {
        font.setStretch(--stretch);
    }
}

QFont MakeFont(TFontRole role) {
    const TFontSpec& spec = SpecFor(role);
    QFont font(ResolvedFamily(spec.typeface));
    font.setStyleHint(ChoiceFor(spec.typeface).hint);
    font.setPixelSize(spec.characterHeight);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    NarrowToFit(font, Fits()[static_cast<std::size_t>(role)]);
    return font;
}

// Fonts must not outlive the application object, so the cache is emptied when it goes, and
// with it what was measured in them.
struct TFontCache {
    std::array<std::optional<QString>, TypefaceChoices.size()> families;
    std::array<std::optional<QFont>, FontSpecs.size()> fonts;
    std::map<std::pair<TFontRole, QString>, int> advances;
    std::map<std::pair<TFontRole, QString>, QSize> labelSizes;
};

TFontCache& Cache() {
    static TFontCache cache;
    RunOnce([] { qAddPostRoutine([] { Cache() = TFontCache{}; }); });
    return cache;
}

} // namespace

void StartListingTypefaces() {
    RunOnce([] {
        static std::future<void> listing;
        try {
            listing = std::async(std::launch::async, [] { QFontDatabase::families(); });
        } catch (const std::system_error&) {
            return; // no thread to be had: the first font asked for has them listed
        }
        // Qt's typefaces go with the application object, so the listing must have ended.
        qAddPostRoutine([] { listing.wait(); });
    });
}

void FitRoleTo(TFontRole role, std::vector<TTextRoom> texts) {
    Fits()[static_cast<std::size_t>(role)] = std::move(texts);
    TFontCache& cache = Cache();
    cache.fonts[static_cast<std::size_t>(role)].reset();
    std::erase_if(cache.advances, [role](const auto& entry) { return entry.first.first == role; });
    std::erase_if(cache.labelSizes,
                  [role](const auto& entry) { return entry.first.first == role; });
}

QString RequestedFamily(TTypeface typeface) {
    return QString::fromLatin1(ChoiceFor(typeface).requested);
}

QString StandInFamily(TTypeface typeface) {
    return QString::fromLatin1(ChoiceFor(typeface).standIn);
}

QString ResolvedFamily(TTypeface typeface) {
    auto& family = Cache().families[static_cast<std::size_t>(typeface)];
    if (!family) {
        family = ChooseFamily(typeface);
    }
    return *family;
}

QFont PageFont(TFontRole role) {
    auto& font = Cache().fonts[static_cast<std::size_t>(role)];
    if (!font) {
        font = MakeFont(role);
    }
    return *font;
}

int TextAdvance(TFontRole role, const QString& text) {
    auto [found, added] = Cache().advances.try_emplace({role, text});
    if (added) {
        found->second = QFontMetrics(PageFont(role)).horizontalAdvance(text);
    }
    return found->second;
}

QSize LabelSizeOnce(TFontRole role, const QString& text, const std::function<QSize()>& measure) {
    auto [found, added] = Cache().labelSizes.try_emplace({role, text});
    if (added) {
        found->second = measure();
    }
    return found->second;
}

int LabelLineHeight(TFontRole role) {
    return SpecFor(role).lineHeight;
}

} // namespace ui
