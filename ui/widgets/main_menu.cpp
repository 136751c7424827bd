/*
 * Works in two steps: one picks a mnemonic index for each caption, in order, against a shared set
 * of taken keys; the other turns a caption and its index into marked text.
 */
#include "ui/widgets/main_menu.h"

#include "ui/base/text_convert.h"

#include <bitset>

namespace ui {

namespace {

std::optional<std::size_t> MnemonicKey(char32_t character) {
    // Only ASCII letters are folded; a Cyrillic letter stays as it is and is not found in the
    // alphabet.
    const char32_t upper =
        (character >= U'a' && character <= U'z') ? character - U'a' + U'A' : character;
    const auto key = MnemonicAlphabet.find(upper);
    return key == std::u32string_view::npos ? std::nullopt : std::optional(key);
}

} // namespace

std::vector<std::optional<std::size_t>>
AssignMnemonics(std::span<const drill::TTextView> captions) {
    std::bitset<MnemonicAlphabet.size()> taken;
    std::vector<std::optional<std::size_t>> mnemonics;
    mnemonics.reserve(captions.size());
    for (const drill::TTextView caption : captions) {
        std::optional<std::size_t> found;
        // After "1A" takes 1, "1B" skips its 1 and gets index 1, the B.
        for (std::size_t i = 0; i < caption.size() && !found; ++i) {
            const auto key = MnemonicKey(caption[i]);
            if (key && !taken.test(*key)) {
                taken.set(*key);
                found = i;
            }
        }
        mnemonics.push_back(found);
    }
    return mnemonics;
}

QString CaptionWithMnemonic(drill::TTextView caption, std::optional<std::size_t> mnemonic) {
    drill::TText marked;
    marked.reserve(caption.size() + 2);
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // An empty optional equals no index, so a caption without a mnemonic gets no marker.
        if (mnemonic == i) {
            marked.push_back(U'&');
        }
        if (caption[i] == U'&') {
            marked.push_back(U'&');
        }
        marked.push_back(caption[i]);
    }
    return ToQString(marked);
}

} // namespace ui
