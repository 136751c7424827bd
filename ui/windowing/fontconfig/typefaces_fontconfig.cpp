// Where typefaces come from on the desktops fontconfig serves (X11 and Wayland alike).

#include "ui/windowing/windowing_system.h"

#include <QByteArray>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace ui::windowing {

namespace {

// One deleter serves all three fontconfig types: the pointer's type picks the matching destroy
// call, and unique_ptr skips it for null.
struct TFontconfigFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
    void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};

template <typename T>
using TFontconfigPtr = std::unique_ptr<T, TFontconfigFree>;

} // namespace

// As fontconfig lists them: OpenType (CFF) and TrueType files; FreeType opens a Type 1 file
// several times slower.
int FastTypefaceFiles(const QString& family, const QString& foundry) {
    // Held in a variable so that the bytes outlive the pointer passed to fontconfig below.
    const QByteArray familyName = family.toUtf8();
    const TFontconfigPtr<FcPattern> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(familyName.constData()));
    // Only properties named here can be read from the results; the null ends the argument list.
    const TFontconfigPtr<FcObjectSet> objects(FcObjectSetBuild(FC_FOUNDRY, FC_FONTFORMAT, nullptr));
    // A null configuration means fontconfig's current one.
    const TFontconfigPtr<FcFontSet> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts) {
        return 0;
    }
    int count = 0;
    for (int i = 0; i < fonts->nfont; ++i) {
        // Both start as null and stay so where the pattern lacks the property. The strings belong
        // to the pattern, so they are not freed here and last only as long as the font set.
        FcChar8* fileFoundry = nullptr;
        FcChar8* format = nullptr;
        FcPatternGetString(fonts->fonts[i], FC_FOUNDRY, 0, &fileFoundry);
        FcPatternGetString(fonts->fonts[i], FC_FONTFORMAT, 0, &format);
        // With a foundry asked for, an entry that names none does not match.
        const bool sameFoundry =
            foundry.isEmpty() ||
            (fileFoundry && foundry.compare(QString::fromUtf8(reinterpret_cast<char*>(fileFoundry)),
                                            Qt::CaseInsensitive) == 0);
        // A missing format becomes an empty name, which matches neither accepted one.
        const QByteArray formatName = format ? QByteArray(reinterpret_cast<char*>(format)) : "";
        if (sameFoundry && (formatName == "CFF" || formatName == "TrueType")) {
            ++count;
        }
    }
    return count;
}

} // namespace ui::windowing
