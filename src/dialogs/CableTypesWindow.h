// Z9K System Check - the "Cable Types" window: the user's own cable types (name, cross
// section, resistance per km at 20 °C) in a table, saved to the catalogue file in the
// user's settings folder. The built-in families are not shown here: they cannot change.
#pragma once

#include "model/CableCatalog.h"

#include <QDialog>
#include <QSize>

#include <filesystem>
#include <vector>

class QLabel;
class QTableWidget;

namespace z9k::gui {

class Prompter;

// The user's catalogue file: "cable-types.json" in the program's settings folder
// (QStandardPaths::AppConfigLocation).
std::filesystem::path CableTypesFilePath();

// Not modal. Every opening reads the file again; "Save" writes the table to it and tells
// the program through `saved`. A file that cannot be read is reported when the window
// opens; the table then starts empty, and "Save" asks before it replaces that file.
class CableTypesWindow : public QDialog {
    Q_OBJECT
public:
    CableTypesWindow(Prompter& prompter, std::filesystem::path file, QWidget* parent = nullptr);

    // The size it asks for beside the main window where the screen has room.
    static constexpr QSize kWantedSize{560, 360};

    // Reads the file into the table (what opening the window does).
    void reload();
    // "Add": a new row with a proposed name, the cross section and resistance to fill in.
    void addRow();
    // "Remove": the selected rows.
    void removeSelectedRows();
    // "Save": true when the file was written. A row that is not a usable cable type, or a
    // name used twice or by a built-in type, is reported by its number and nothing is
    // written.
    bool save();

    QTableWidget* table() const { return m_table; }
    const std::filesystem::path& file() const { return m_file; }

Q_SIGNALS:
    // The file now holds these types.
    void saved(const std::vector<z9k::CableType>& types);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<CableType> typesFromTable() const;
    void setRow(int row, const CableType& type);

    Prompter& m_prompter;
    std::filesystem::path m_file;
    QTableWidget* m_table = nullptr;
    QLabel* m_status = nullptr;
    // The file could not be read when the window opened: saving replaces what it holds.
    bool m_fileBroken = false;
};

} // namespace z9k::gui
