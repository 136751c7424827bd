#pragma once

// The main window's menu bar, built from a table: one command item per row, side by side on
// one level. Captions are written without mnemonic markers; the builder gives every item the
// first character of its caption that is a digit or a Latin letter not already taken by an
// earlier item, so a new item can never steal or duplicate another item's Alt key.

#include "drill/text.h"

#include <QAction>
#include <QMenuBar>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ui {

// The characters that can be mnemonics, in the order they are searched for.
inline constexpr std::u32string_view MnemonicAlphabet = U"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// For each caption, the index of its mnemonic character, or nothing if none is left for it.
// Latin letters are compared in upper case, so "a" and "A" take the same key.
std::vector<std::optional<std::size_t>> AssignMnemonics(std::span<const drill::TTextView> captions);

// The caption as Qt expects it: '&' before the mnemonic, any literal '&' doubled.
QString CaptionWithMnemonic(drill::TTextView caption, std::optional<std::size_t> mnemonic);

template <typename TOwner>
struct TMenuItemSpec {
    std::string_view name; // the action's object name, e.g. N21
    drill::TTextView caption;
    void (TOwner::*handler)();
};

// Adds one action per row to the bar, in table order, each triggering its handler on owner.
// The actions belong to the bar.
template <typename TOwner>
std::vector<QAction*> BuildMenuItems(QMenuBar& bar, TOwner& owner,
                                     std::span<const TMenuItemSpec<TOwner>> items) {
    std::vector<drill::TTextView> captions;
    captions.reserve(items.size());
    for (const auto& item : items) {
        captions.push_back(item.caption);
    }
    const auto mnemonics = AssignMnemonics(captions);
    std::vector<QAction*> actions;
    actions.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        QAction* const action = bar.addAction(CaptionWithMnemonic(items[i].caption, mnemonics[i]));
        action->setObjectName(
            QString::fromUtf8(items[i].name.data(), static_cast<qsizetype>(items[i].name.size())));
        QObject::connect(action, &QAction::triggered, &owner, items[i].handler);
        actions.push_back(action);
    }
    return actions;
}

} // namespace ui
