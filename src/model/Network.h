// Z9K System Check - the network model: one object owned by the main window.
#pragma once

#include "model/Conditions.h"
#include "model/Definitionen.h"

#include <array>
#include <cstdint>
#include <string>

namespace z9k {

// Content types and their level relative to a sine signal.
enum SoundProfile : std::int32_t { Speech = 0, Music = 1, Sinus = 2 };

// Level in dB for a content type button's tag: -12 for Speech, -6 for Music, 0 otherwise.
double ProfilPegelForTag(std::int32_t tag);

class Z9KModel {
public:
    // A new model holds the start-up values.
    Z9KModel();

    std::array<TLeitung, kCellCount> LeitungsNetz{};
    std::array<TKR_XX, kSlotCount> LautsprecherListe{};
    std::int32_t SoundProfil = Sinus;
    double ProfilPegel = 0.0;
    std::string ProjektDatei; // UTF-8 path of the project file last saved or loaded

    // Which content type button is selected (0 Speech, 1 Music, 2 Sinus). The window's
    // radio buttons mirror it. It usually agrees with SoundProfil, but a project file
    // may store another SoundProfil while Sinus stays selected.
    std::int32_t ContentTypeButton = Sinus;

    // The worst-case conditions the network is planned for. The exact figures of the
    // schedule and of z9k-check are worked out under them; the eight passes never use
    // them. Part of the project: saved with it, undone and redone with it.
    Conditions WorstCase;

    // A cell by its index (0 to 53) or by row and column, a slot by its index (0 to 5).
    TLeitung& cell(int index) { return LeitungsNetz[std::size_t(index)]; }
    const TLeitung& cell(int index) const { return LeitungsNetz[std::size_t(index)]; }
    TLeitung& cell(int zeile, int spalte) { return cell(CellIndex(zeile, spalte)); }
    const TLeitung& cell(int zeile, int spalte) const { return cell(CellIndex(zeile, spalte)); }
    TKR_XX& slot(int k) { return LautsprecherListe[std::size_t(k)]; }
    const TKR_XX& slot(int k) const { return LautsprecherListe[std::size_t(k)]; }

    // Resets every cell and slot to the start values. Row and column of the cells,
    // ProjektDatei and the content type are left alone: the content type is the
    // caller's business (the window selects Sinus, which runs SelectContentType).
    void ResetCellsAndSlots();

    // The content type selection run by a button with this tag becoming selected:
    // ProfilPegel from the tag, SoundProfil = tag.
    void SelectContentType(std::int32_t tag);

    // Selects the content type button 0..2. Selecting the button that is already
    // selected runs nothing; otherwise the content type selection runs. Returns
    // whether the selection changed (the caller then hides the results).
    bool SelectContentTypeButton(std::int32_t button);

    // The reset: start values in every cell and slot, the default worst-case conditions,
    // then the Sinus button selected. When Sinus is selected already, SoundProfil keeps
    // whatever a loaded file gave it. ProjektDatei is left alone.
    void ClearScreen();

    static TLeitung StartCell(int index);
    static TKR_XX StartSlot();

    friend bool operator==(const Z9KModel&, const Z9KModel&) = default;
};

} // namespace z9k
