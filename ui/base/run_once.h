#pragma once

// Set-up that the whole run needs once, wherever it is first needed: installing a factory or
// a handler, registering a clean-up with the application object.

#include <utility>

namespace ui {

// Runs the action the first time this call is reached and never again. Each lambda is a type
// of its own, so every place that calls it has its own once; the first call finishes before
// any other returns.
template <typename TAction>
void RunOnce(TAction&& action) {
    static const bool done = (std::forward<TAction>(action)(), true);
    static_cast<void>(done);
}

} // namespace ui
