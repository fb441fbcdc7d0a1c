/*
 * Gives Guarded an exception's what() text, read as UTF-8.
 */
#include "gui/ErrorReport.h"

namespace z9k::gui {

QString MessageOf(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

} // namespace z9k::gui
