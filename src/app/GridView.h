// Z9K System Check - the main window's view of the network: the 54 cell pictures with
// their length labels, the six loudspeaker slots with their labels, the result labels
// with the markers of the exact operating point, and the cell cursor of the keyboard.
#pragma once

#include "gui/GridControls.h"
#include "model/CheckOutcome.h"
#include "model/ExactCheck.h"
#include "model/Network.h"
#include "model/SystemCheck.h"

#include <QObject>

#include <array>
#include <cstdint>

class QLabel;
class QWidget;

namespace z9k::gui {

class GridCursor;

// The controls that show one cell and one slot: the view links of the model's records,
// kept beside the model and indexed like it.
struct CellView {
    CellPicture* ICON = nullptr;
    QLabel* label_laenge = nullptr;
};
struct SlotView {
    QLabel* picture = nullptr; // the speaker picture, clicked to choose the model
    QLabel* label_typ = nullptr;
    QLabel* label_Uin = nullptr;
    QLabel* label_gain = nullptr;
};

// Shows the network and the results of a check in the main window's client area. Its
// controls lie in that area at their fixed places, among the window's other controls:
// the cells of column 8 cover the left edge of the speaker pictures, the I(max) label lies
// on the CCU picture. A widget of its own would cover the controls around the grid, so
// the view is an object that builds its controls into the area and keeps them.
class GridView : public QObject {
    Q_OBJECT
public:
    // Builds the controls in `area`, on top of those already there; the cursor comes last,
    // so that it lies over the cells and slots. `model` is
    // the network shown; it outlives the view. `accepts` says which kinds a cell takes
    // from the palette.
    GridView(const Z9KModel& model, QWidget* area, CellPicture::Acceptance accepts);

    const CellView& cellView(int index) const { return m_cells[std::size_t(index)]; }
    const SlotView& slotView(int slot) const { return m_slots[std::size_t(slot)]; }
    GridCursor* cursor() const { return m_cursor; }

    // Hides I(max), every U(in,min), the markers and the hints of the exact point.
    void HideResults();
    void ShowCell(int index);
    void ShowSpeaker(int slot);
    // The results of a check that settled: I(max) and each slot's U(in,min) from the eight
    // passes, with the hints and markers of the exact operating point.
    void showResults(const CheckOutcome& outcome);

Q_SIGNALS:
    void cellClicked(int cell);
    void cellDropped(int cell, std::int32_t kind);
    void slotClicked(int slot);
    // A key on the grid cursor: place a kind (keys 1 to 6, Delete), or open the dialog of
    // the cell or slot (Enter, Space).
    void keyPlace(int row, int column, std::int32_t kind);
    void keyActivate(int row, int column);

private:
    void createResultLabel();
    void createSpeakerPictures();
    void createCells(const CellPicture::Acceptance& accepts);
    void createSlotLabels();
    void createExactMarkers();
    void createCursor();
    void showEightPasses(const CheckResult& result);
    void showExact(const CheckOutcome& outcome);
    void hideExact();
    // The names screen readers give a cell and a slot, and the cursor over them.
    void nameCell(int index);
    void nameSlot(int slot);
    void updateCursorName();

    const Z9KModel& m_model;
    QWidget* m_area;
    std::array<CellView, kCellCount> m_cells{};
    std::array<SlotView, kSlotCount> m_slots{};
    QLabel* m_label1 = nullptr; // I(max)
    QLabel* m_imaxMarker = nullptr;
    std::array<QLabel*, kSlotCount> m_uinMarkers{};
    GridCursor* m_cursor = nullptr;
};

} // namespace z9k::gui
