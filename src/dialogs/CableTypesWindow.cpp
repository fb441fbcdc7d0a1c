/*
 * Edits the user's own cable types, kept in a file cable-types.json in the application's config
 * folder. Each show reloads the table from the user family that LoadCableCatalog reads from that
 * file, discarding unsaved edits. Add and Remove change only the table. Save parses every row into
 * CableType values and asks before replacing a file that could not be read. It then writes the
 * file and emits saved with the types. m_fileBroken carries the read failure from reload to save.
 */
#include "dialogs/CableTypesWindow.h"

#include "base/FileAccess.h"
#include "files/CableTypesFile.h"
#include "gui/ErrorReport.h"
#include "gui/Locale.h"
#include "gui/Prompter.h"
#include "gui/WindowPlacement.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>
#include <stdexcept>

namespace z9k::gui {
namespace {

enum Column { NameColumn = 0, CrossSectionColumn = 1, ResistanceColumn = 2 };

// A figure as the user typed it: in the locale's notation, without trailing zeros, so
// that saving again writes the same value.
QString Figure(double value) {
    // Up to 12 significant digits without trailing zeros: 0.75 shows as "0.75", not "0.750000".
    return QLocale().toString(value, 'g', 12);
}

QString CellText(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    // A missing item gives an empty text, which fails as a number when saving.
    return item ? item->text().trimmed() : QString();
}

QString PathText(const std::filesystem::path& path) {
    // The path goes through UTF-8 so non-ASCII folder names survive in the status text.
    const std::u8string utf8 = path.u8string();
    return QDir::toNativeSeparators(
        QString::fromUtf8(reinterpret_cast<const char*>(utf8.data()), qsizetype(utf8.size())));
}

} // namespace

// The path is returned whether or not the file or its folder exists.
std::filesystem::path CableTypesFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return PathFromUtf8(QDir(folder).filePath(QStringLiteral("cable-types.json")).toStdString());
}

CableTypesWindow::CableTypesWindow(Prompter& prompter, std::filesystem::path file, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_file(std::move(file)) {
    setObjectName(QStringLiteral("CableTypesWindow"));
    setWindowTitle(tr("Cable Types"));
    setModal(false);
    resize(kWantedSize);

    // A slot of the column beside the main window may be lower than the table wants.
    auto* layout = new QVBoxLayout(ScrolledContent(*this));
    auto* intro =
        new QLabel(tr("Your own cable types, beside the built-in IEC 60228 and AWG types. "
                      "The resistance is that of one conductor per km at 20 \u00B0"
                      "C."),
                   this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("CableTypesTable"));
    m_table->setHorizontalHeaderLabels({tr("Name"), tr("Cross section (mm\u00B2)"),
                                        tr("\u03A9/km at 20 \u00B0"
                                           "C")});
    m_table->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    // The figures' columns as wide as their heads and values: the heads are read whole.
    for (int column = 0; column < m_table->columnCount(); ++column) {
        if (column != NameColumn) {
            m_table->horizontalHeader()->setSectionResizeMode(column,
                                                              QHeaderView::ResizeToContents);
        }
    }
    m_table->verticalHeader()->hide();
    // Whole-row selection makes Remove take whole rows.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_table, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("CableTypesStatus"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    const auto addButton = [&](const char* name, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        // With no auto-default button, Enter in the table does not press Add or Save.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    QPushButton* add = addButton("CableTypesAdd", tr("&Add"));
    QPushButton* remove = addButton("CableTypesRemove", tr("&Remove"));
    buttons->addStretch(1);
    QPushButton* saveButton = addButton("CableTypesSave", tr("&Save"));
    QPushButton* close = addButton("CableTypesClose", tr("Close"));
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this,
            [this] { Guarded(m_prompter, this, [this] { addRow(); }); });
    connect(remove, &QPushButton::clicked, this,
            [this] { Guarded(m_prompter, this, [this] { removeSelectedRows(); }); });
    connect(saveButton, &QPushButton::clicked, this,
            [this] { Guarded(m_prompter, this, [this] { save(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void CableTypesWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Guarded(m_prompter, this, [this] { reload(); });
}

void CableTypesWindow::reload() {
    const LoadedCableCatalog loaded = LoadCableCatalog(m_file);
    // Only a read error marks the file broken.
    m_fileBroken = !loaded.error.empty();
    m_table->setRowCount(0);
    // Only the user family is listed; the built-in types are not shown.
    if (const CableFamily* user = loaded.catalog.Family(kUserFamilyId)) {
        for (const CableType& type : user->types) {
            const int row = m_table->rowCount();
            m_table->insertRow(row);
            setRow(row, type);
        }
    }
    const QString where = PathText(m_file);
    m_status->setText(m_fileBroken ? tr("The file %1 could not be read; \"Save\" "
                                        "replaces it.")
                                         .arg(where)
                                   : tr("Saved in %1").arg(where));
    if (m_fileBroken) {
        // The error goes to the report after the status text has been set.
        m_prompter.errorReport(this, ToQString(loaded.error));
    }
}

void CableTypesWindow::setRow(int row, const CableType& type) {
    m_table->setItem(row, NameColumn, new QTableWidgetItem(ToQString(type.name)));
    m_table->setItem(row, CrossSectionColumn, new QTableWidgetItem(Figure(type.crossSection)));
    m_table->setItem(row, ResistanceColumn, new QTableWidgetItem(Figure(type.ohmPerKm)));
}

void CableTypesWindow::addRow() {
    // The names are collected so the new default name is unique. With "Cable type 1" and "Cable
    // type 3" taken, it picks "Cable type 2".
    std::set<QString> names;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        names.insert(CellText(m_table, r, NameColumn));
    }
    QString name;
    for (int n = 1;; ++n) {
        name = tr("Cable type %1").arg(n);
        if (!names.contains(name)) {
            break;
        }
    }
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, NameColumn, new QTableWidgetItem(name));
    // Empty figure cells make Save fail until the user fills them.
    m_table->setItem(row, CrossSectionColumn, new QTableWidgetItem());
    m_table->setItem(row, ResistanceColumn, new QTableWidgetItem());
    m_table->setCurrentCell(row, NameColumn);
    // Opens the name for editing at once.
    m_table->editItem(m_table->item(row, NameColumn));
}

void CableTypesWindow::removeSelectedRows() {
    // The set merges several selected cells of one row into one entry and sorts the rows.
    std::set<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedIndexes()) {
        rows.insert(index.row());
    }
    // Rows are removed from the bottom up, so each removal leaves the lower indexes still to
    // remove in place. For {1, 3}, row 3 goes first, then row 1.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        m_table->removeRow(*it);
    }
}

std::vector<CableType> CableTypesWindow::typesFromTable() const {
    std::vector<CableType> types;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        CableType type;
        type.name = CellText(m_table, r, NameColumn).toStdString();
        // The first bad cell throws with the 1-based row and the type name, and it stops the whole
        // read.
        const auto number = [&](int column, const QString& what) {
            const QString text = CellText(m_table, r, column);
            const auto value = ParseNumber(text);
            if (!value) {
                throw std::invalid_argument(
                    tr("Cable type %1 (\"%2\"): \"%3\" is not a valid number for "
                       "the %4.")
                        .arg(r + 1)
                        .arg(ToQString(type.name), text, what)
                        .toStdString());
            }
            return *value;
        };
        type.crossSection = number(CrossSectionColumn, tr("cross section"));
        type.ohmPerKm = number(ResistanceColumn, tr("resistance per km"));
        types.push_back(std::move(type));
    }
    return types;
}

bool CableTypesWindow::save() {
    // Every row is read before anything is written: a bad row leaves the file as it is.
    const std::vector<CableType> types = typesFromTable();
    // The question is asked only for an unreadable file. Declining writes nothing.
    if (m_fileBroken && !m_prompter.question(this, tr("Question"),
                                             tr("The cable types file could not be read. Do you "
                                                "want to replace it with the types of this "
                                                "table?"))) {
        return false;
    }
    // The settings folder may not be there yet.
    std::error_code ignored;
    // The error is ignored; an existing folder is not an error.
    std::filesystem::create_directories(m_file.parent_path(), ignored);
    WriteCableTypesFile(m_file, types);
    // Cleared only after the write returns, so later saves no longer ask.
    m_fileBroken = false;
    m_status->setText(tr("Saved in %1").arg(PathText(m_file)));
    // Listeners get exactly the types that were written.
    Q_EMIT saved(types);
    return true;
}

} // namespace z9k::gui
