// Z9K System Check - the application's general error report.
//
// Every entry point from Qt into our code (a click, a key, a timer tick, a drop) runs
// through Guarded: an exception ends only the command in progress and is shown in an
// error box titled "Z9K System Check"; the program goes on. Nothing crosses Qt's event
// loop.
#pragma once

#include "gui/Prompter.h"

#include <exception>
#include <utility>

namespace z9k::gui {

QString MessageOf(const std::exception& e);

template <class F> void Guarded(Prompter& prompter, QWidget* parent, F&& command) {
    try {
        std::forward<F>(command)();
    } catch (const std::exception& e) {
        prompter.errorReport(parent, MessageOf(e));
    } catch (...) {
        prompter.errorReport(parent, QStringLiteral("An unknown error occurred."));
    }
}

} // namespace z9k::gui
