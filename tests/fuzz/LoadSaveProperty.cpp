/*
 * Feeds arbitrary bytes through a full load, check, save and reload cycle and reports the first
 * broken rule as text. The bytes are loaded with an IndexChecker attached as the view, so any
 * out-of-range view call is caught. The system check then runs on a copy, and the model is saved
 * to text and loaded again without hooks. CompareInputs compares the stored fields of the two
 * models, and a second save must give the same bytes.
 */
#include "LoadSaveProperty.h"

#include "files/ProjectFile.h"
#include "model/SystemCheck.h"

#include <exception>

namespace z9k {
namespace {

// Keeps only the most recent out-of-range call in problem; calls within range leave it as it was.
class IndexChecker : public ProjectFileView {
public:
    void ShowCell(int index) override {
        if (index < 0 || index >= kCellCount) {
            problem = "ShowCell(" + std::to_string(index) + ")";
        }
    }
    void ShowSpeaker(int slot) override {
        if (slot < 0 || slot >= kSlotCount) {
            problem = "ShowSpeaker(" + std::to_string(slot) + ")";
        }
    }
    // Three buttons, so 0, 1 and 2 are the only valid indexes.
    void ShowContentTypeButton(int button) override {
        if (button < 0 || button > 2) {
            problem = "ShowContentTypeButton(" + std::to_string(button) + ")";
        }
    }
    std::string problem;
};

// Returns a message for the first cell, slot or setting that differs, or an empty string. The
// original name goes through StorableName first, so only names the file can hold are compared.
std::string CompareInputs(const Z9KModel& a, const Z9KModel& b) {
    for (int i = 0; i < kCellCount; ++i) {
        const TLeitung& x = a.LeitungsNetz[std::size_t(i)];
        const TLeitung& y = b.LeitungsNetz[std::size_t(i)];
        if (x.typ != y.typ || x.laenge != y.laenge || x.querschnitt != y.querschnitt ||
            x.spezifisch != y.spezifisch) {
            return "cell " + std::to_string(i) + " differs after saving and loading";
        }
    }
    for (int k = 0; k < kSlotCount; ++k) {
        const TKR_XX& x = a.LautsprecherListe[std::size_t(k)];
        const TKR_XX& y = b.LautsprecherListe[std::size_t(k)];
        if (x.typ != y.typ || x.gain != y.gain || x.leistung_PA != y.leistung_PA ||
            x.leitsung_DSP != y.leitsung_DSP || x.wirkungsgrad != y.wirkungsgrad ||
            StorableName(x.ls_name) != y.ls_name) {
            return "slot " + std::to_string(k) + " differs after saving and loading";
        }
    }
    if (a.SoundProfil != b.SoundProfil || a.ContentTypeButton != b.ContentTypeButton ||
        a.ProfilPegel != b.ProfilPegel) {
        return "the content type differs after saving and loading";
    }
    if (a.WorstCase != b.WorstCase) {
        return "the worst-case conditions differ after saving and loading";
    }
    return {};
}

} // namespace

std::string CheckLoadSaveProperty(std::string_view bytes) {
    Z9KModel model;
    IndexChecker hooks;
    try {
        LoadProjectFileFromBuffer(model, bytes, "input.z9k", &hooks);
    } catch (const ProjectFileError&) {
        // A rejected file passes, unless a hook was called out of range before the error was
        // thrown.
        return hooks.problem;
    }
    if (!hooks.problem.empty()) {
        return "hook called out of range: " + hooks.problem;
    }

    // The check runs on a copy, so nothing it changes reaches the saved text.
    Z9KModel checked = model;
    try {
        RunSystemCheck(checked);
    } catch (const ArithmeticError&) {
        // A zero cross section or efficiency from the file: reported, not a fault.
    }

    std::string text;
    try {
        text = ProjectFileText(model);
    } catch (const std::exception& e) {
        return std::string("a loaded network cannot be saved: ") + e.what();
    }
    Z9KModel again;
    try {
        // No hooks on this load; a false result means the saved text did not load completely.
        if (!LoadProjectFileFromBuffer(again, text, "saved.z9k")) {
            return "a saved network does not load completely";
        }
    } catch (const std::exception& e) {
        return std::string("a saved network cannot be loaded: ") + e.what();
    }
    if (std::string difference = CompareInputs(model, again); !difference.empty()) {
        return difference;
    }
    // A second save must reproduce the same bytes, so that one save-and-load cycle gives stable
    // text.
    if (ProjectFileText(again) != text) {
        return "saving a loaded network again gives other bytes";
    }
    return {};
}

} // namespace z9k
