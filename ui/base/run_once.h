#pragma once

// Set-up that the whole run needs once, wherever it is first needed: installing a factory or
// a handler, registering a clean-up with the application object.

#include <type_traits>

namespace ui {

// Runs the action the first time it is reached and never again; the first call finishes
// before any other returns. The once belongs to the action's type, so the action must be a
// lambda without captures: each such lambda is a type of its own, whose every copy does the
// same, so every place that calls RunOnce has its own once, however the lambda is passed. (A
// function pointer or a lambda with captures would share one once among different actions.)
namespace run_once_detail {

// One instance, and so one once, per action type, however the action was passed.
template <typename TOnce>
void RunOnceOfType(const TOnce& action) {
    static const bool done = (action(), true);
    static_cast<void>(done);
}

} // namespace run_once_detail

template <typename TAction>
requires std::is_class_v<std::remove_cvref_t<TAction>> &&
    std::is_empty_v<std::remove_cvref_t<TAction>>
void RunOnce(TAction&& action) {
    run_once_detail::RunOnceOfType<std::remove_cvref_t<TAction>>(action);
}

} // namespace ui
