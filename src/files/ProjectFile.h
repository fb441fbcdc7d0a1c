// Z9K System Check - the project file: an XML document with the input fields of every
// cell and slot and the content type. The reader and the writer work on the model only;
// what the window shows while a file is read goes through ProjectFileView.
#pragma once

#include "base/FileAccess.h" // PathFromUtf8, for the callers of Load and Save
#include "model/Network.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace z9k {

// A project file that cannot be read (not well-formed XML, a number text that is not a
// 32-bit integer, an element holding more than a single text, an unreadable file) or a
// model that cannot be written (a value beyond what the file holds, a failed write).
// The message names the file and the element, field or reason.
class ProjectFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file larger than this is not a project file (a full network takes about 12 KiB);
// refusing it keeps a wrong choice in the open dialog from filling the memory.
inline constexpr std::size_t kMaxProjectFileSize = std::size_t(64) << 20; // 64 MiB

// What the reader tells the window while it reads. Every hook does nothing by default,
// so the reader runs the same with and without windows.
class ProjectFileView {
public:
    virtual ~ProjectFileView() = default;

    // A cable entry is complete: show cell `index` from its record.
    virtual void ShowCell([[maybe_unused]] int index) {}
    // A speaker entry is complete: show slot `slot` from its record.
    virtual void ShowSpeaker([[maybe_unused]] int slot) {}
    // Hide the I(max) label and the six U(in,min) labels.
    virtual void HideResults() {}
    // The reader selected another content type button (0 Speech, 1 Music, 2 Sinus).
    // The model has run the content type selection already (SelectContentTypeButton);
    // the window only checks the button, without running its click handler again.
    virtual void ShowContentTypeButton([[maybe_unused]] int button) {}
    // The reading stopped at a missing element or an incomplete entry; the load is not
    // complete. The window shows no message for this; the command-line checker does.
    virtual void LoadStopped([[maybe_unused]] std::string_view reason) {}
};

// The document text of the model, as SaveProjectFile writes it. Throws ProjectFileError
// naming the cell or slot and the field when a value is not finite or its scaled
// integer lies outside the 32-bit range, or naming the condition when the worst-case
// conditions lie outside their bounds: such a file could not be read back. Conditions
// that are the defaults (at the file's resolution) are not written, so such a model
// gives the file of the original layout. A scaled field whose integer would not give its
// value back (a catalogue cable's 0.018525 Ω·mm²/m as 185) keeps its integer as its text
// and carries the value in full in the attribute "exakt", so that the file loads back
// with every figure unchanged, bit for bit.
std::string ProjectFileText(const Z9KModel& model);

// Writes the model to `path`. The text goes to a temporary file beside the target,
// which replaces the target only once it is completely written; on any failure the
// temporary file is removed, an existing file keeps its old content, and
// ProjectFileError names the file and the reason.
void SaveProjectFile(const Z9KModel& model, const std::filesystem::path& path);

// Which elements the reader takes. All: every element this program knows. Original: only
// those of the file's original layout, as a program that does not know the worst-case
// conditions reads the file; their elements in "PARAMETER" are passed over like any
// other unknown element there, and the model's conditions are left alone; the full values
// beside the integers (the attribute "exakt") are passed over too.
enum class ReadRules { All, Original };

// Reads a project file into the model, which the caller has reset (ClearScreen). Returns
// true when the reading reached the end of the speaker entries, false when it stopped at
// a missing element or an incomplete entry; what was stored up to there stays. Throws
// ProjectFileError when the file cannot be read, is not well-formed XML, holds a number
// text that is not a 32-bit integer or an element whose content is more than one text.
// The worst-case conditions ("ccu_spannung_min", "leitertemperatur" in "PARAMETER") are
// read right after the content type; each one missing is its default, and a value out of
// its bounds (ConditionsProblem) is a ProjectFileError as well.
bool LoadProjectFile(Z9KModel& model, const std::filesystem::path& path,
                     ProjectFileView* view = nullptr);

// The same from bytes already in memory; `displayName` names them in error messages.
bool LoadProjectFileFromBuffer(Z9KModel& model, std::string_view bytes,
                               std::string_view displayName, ProjectFileView* view = nullptr,
                               ReadRules rules = ReadRules::All);

// A speaker name as a project file stores it: every character that an XML document
// cannot hold (control characters but tab and line breaks, bytes that are not UTF-8,
// U+FFFE, U+FFFF) becomes U+FFFD, so that any XML reader can load the file.
std::string StorableName(std::string_view text);

// "Z9K_Rovezarudud_2023_03_06" for 6 March 2023; no extension.
std::string DefaultFileName(std::chrono::year_month_day date);
// The same for today's local date.
std::string DefaultFileName();

} // namespace z9k
