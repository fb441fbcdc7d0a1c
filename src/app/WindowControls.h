// Z9K System Check - the main window's fixed controls around the grid: the title, the
// logo, the content type buttons, the CCU picture, the palette, the notes and the buttons
// of the commands.
#pragma once

#include <QString>

#include <array>

class QRadioButton;
class QWidget;

namespace z9k::gui {

class TagPicture;

// The controls whose signals the window connects; the buttons go by their names
// ("Button1" to "Button7").
struct WindowControls {
    TagPicture* logo = nullptr;
    std::array<QRadioButton*, 3> contentButtons{}; // Speech, Music, Sinus: tags 0 to 2
};

// Builds the controls in `area` at their fixed places, the content type button of
// `contentType` selected.
WindowControls CreateWindowControls(QWidget* area, int contentType);

} // namespace z9k::gui
