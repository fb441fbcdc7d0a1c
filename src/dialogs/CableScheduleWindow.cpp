/*
 * Shows the cable schedule that BuildCableSchedule works out from the model under its WorstCase
 * conditions. The window has a heading, a runs table with a summary below it, a loudspeakers table
 * and a bill of materials. refresh rebuilds m_schedule and all of these; it runs on construction,
 * on each show and on catalogChanged. The runs table's delegates queue commitLength or
 * commitCableType until the editor has closed. Those look up the run by its table row, change a
 * copy and pass it to m_editRun, so the model itself is never changed here. Ticks in the Keep
 * column go out through m_keepRun, and keptRunsChanged sets them back from the owner's set. Every
 * user action runs through Guarded with the prompter.
 */
#include "dialogs/CableScheduleWindow.h"

#include "base/FileAccess.h"
#include "files/ScheduleSpreadsheet.h"
#include "gui/ErrorReport.h"
#include "gui/Locale.h"
#include "gui/Prompter.h"
#include "gui/TableFill.h"
#include "gui/TableSize.h"
#include "gui/WindowPlacement.h"
#include "model/CableData.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace z9k::gui {
namespace {

// Grey text for runs that feed no loudspeaker.
const QColor kNoLoudspeakerText(128, 128, 128);

// The edits of the table run once the editor has closed: they rebuild the table.
template <class F> void AfterEditor(QObject* context, F&& f) {
    // The call returns before f runs, and f runs on a later pass of the event loop. So the
    // delegate's setModelData has finished, and the editor is gone, before the table is rebuilt.
    QMetaObject::invokeMethod(context, std::forward<F>(f), Qt::QueuedConnection);
}

// The length as the cable data dialog takes it: digits and the user's decimal separator.
class LengthDelegate : public QStyledItemDelegate {
public:
    explicit LengthDelegate(CableScheduleWindow& window)
        : QStyledItemDelegate(&window), m_window(window) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("ScheduleLengthEditor"));
        // The separator is escaped because it may be a regular expression character such as '.'.
        const QString separator = QRegularExpression::escape(QString(DecimalSeparatorChar()));
        // With ',' the pattern is "[0-9]*(,[0-9]*)?". It accepts "", "12", "12," and "12,5", and a
        // sign cannot be typed.
        editor->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]*(%1[0-9]*)?").arg(separator)), editor));
        return editor;
    }
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        // Opening and closing the editor without a change makes no edit.
        if (text == index.data().toString()) {
            return;
        }
        // Only the window pointer, the row and the text are captured. The index and the editor are
        // no longer valid when the queued call runs.
        CableScheduleWindow* window = &m_window;
        const int row = index.row();
        AfterEditor(window, [window, row, text] { window->commitLength(row, text); });
    }

private:
    CableScheduleWindow& m_window;
};

// The cable type as a choice of every catalogue type.
class CableTypeDelegate : public QStyledItemDelegate {
public:
    explicit CableTypeDelegate(CableScheduleWindow& window)
        : QStyledItemDelegate(&window), m_window(window) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QComboBox(parent);
        editor->setObjectName(QStringLiteral("ScheduleCableTypeEditor"));
        const QString current = index.data().toString();
        // The custom name is listed only when the cell already shows it, so it stays the
        // selection. The catalogue never offers it as a choice.
        if (current == ToQString(CableTypeShownName(kCustomCableName))) {
            editor->addItem(current);
        }
        for (const CableFamily& family : m_window.catalog().Families()) {
            // There is a separator before each family except the first entry of the list. When the
            // custom entry is listed, there is also a separator before the first family.
            if (editor->count() > 0) {
                editor->insertSeparator(editor->count());
            }
            for (const CableType& type : family.types) {
                editor->addItem(ToQString(type.name));
                // The tooltip of each type names its family.
                editor->setItemData(editor->count() - 1, ToQString(family.name), Qt::ToolTipRole);
            }
        }
        // A name that is not in the list gives index -1, which leaves the box with no selection.
        editor->setCurrentIndex(editor->findText(current));
        editor->setMaxVisibleItems(20);
        // As wide as its longest name, not the cell: "IEC 60228 class 5, 1.5 mm²" is read
        // whole, in the box and in its list.
        editor->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return editor;
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        QRect place = option.rect;
        // The editor is never narrower than the cell, but it may be wider.
        place.setWidth(std::max(place.width(), editor->sizeHint().width()));
        editor->setGeometry(place);
    }
    // createEditor has already chosen the entry, and leaving this empty keeps that choice.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        const QString name = static_cast<QComboBox*>(editor)->currentText();
        if (name == index.data().toString()) {
            return;
        }
        CableScheduleWindow* window = &m_window;
        const int row = index.row();
        AfterEditor(window, [window, row, name] { window->commitCableType(row, name); });
    }

private:
    CableScheduleWindow& m_window;
};

// The line resistance as the cable data dialog shows it after a change of the length or
// the cross section; an undefined value leaves it as it was.
void UpdateLineResistance(TLeitung& run) {
    // The resistance is replaced only when LoopResistance returns a value. Otherwise the run keeps
    // its old widerstand.
    if (const auto widerstand =
            LoopResistance(run.laenge, run.spezifisch, run.querschnitt, Precision::Extended)) {
        run.widerstand = *widerstand;
    }
}

} // namespace

// The model, catalogue and kept runs are held by reference, so their owner must outlive the
// window.
CableScheduleWindow::CableScheduleWindow(Prompter& prompter, const Z9KModel& model,
                                         const CableCatalog& catalog, const std::set<int>& keptRuns,
                                         QWidget* parent)
    : QWidget(parent, Qt::Window), m_prompter(prompter), m_model(model), m_catalog(catalog),
      m_keptRuns(keptRuns) {
    setObjectName(QStringLiteral("CableScheduleWindow"));
    setWindowTitle(tr("Cable Schedule"));
    resize(kWantedSize);

    // Scrolls where the screen or its place beside the main window is too small.
    auto* layout = new QVBoxLayout(ScrolledContent(*this));
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("ScheduleHeading"));
    m_heading->setWordWrap(true);
    m_heading->setFont(ArialPx(13, true));
    layout->addWidget(m_heading);

    m_catalogError = new QLabel(this);
    m_catalogError->setObjectName(QStringLiteral("ScheduleCatalogError"));
    m_catalogError->setWordWrap(true);
    m_catalogError->setStyleSheet(QStringLiteral("color: #b00000"));
    m_catalogError->hide();
    layout->addWidget(m_catalogError);

    // Both arrays are indexed by Table. Runs has no caption because the heading stands above it.
    const char* names[] = {"ScheduleRuns", "ScheduleSpeakers", "ScheduleMaterials"};
    const char* captions[] = {nullptr, QT_TR_NOOP("Loudspeakers"), QT_TR_NOOP("Bill of materials")};
    for (int t = 0; t < 3; ++t) {
        if (captions[t]) {
            auto* caption = new QLabel(tr(captions[t]), this);
            caption->setFont(ArialPx(13, true));
            layout->addWidget(caption);
        }
        auto* table = new QTableWidget(this);
        table->setObjectName(QString::fromLatin1(names[t]));
        // Only the runs table can be edited. Which of its cells can be edited is set for each item
        // in fill.
        table->setEditTriggers(t == Runs ? QAbstractItemView::DoubleClicked |
                                               QAbstractItemView::EditKeyPressed |
                                               QAbstractItemView::AnyKeyPressed
                                         : QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectItems);
        table->verticalHeader()->hide();
        table->setWordWrap(false);
        table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Each row is the font height plus 6 px.
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
        // The filter catches Ctrl+C on each of the three tables.
        table->installEventFilter(this);
        // The runs table gets stretch 1 and so takes the spare height, while the other two keep
        // their own height.
        layout->addWidget(table, t == Runs ? 1 : 0);
        m_tables[std::size_t(t)] = table;
        if (t == Runs) {
            table->setItemDelegateForColumn(kLengthColumn, new LengthDelegate(*this));
            table->setItemDelegateForColumn(kCableTypeColumn, new CableTypeDelegate(*this));
            // itemChanged fires on every change of an item, including the changes FillTable makes.
            // So only the Keep column is handled, and the code that sets ticks blocks the signals.
            connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
                if (item->column() != kKeepColumn) {
                    return;
                }
                const bool keep = item->checkState() == Qt::Checked;
                const int row = item->row();
                Guarded(m_prompter, this, [this, row, keep] { setKeep(row, keep); });
            });
            table->setToolTip(tr("Double-click a length or a cable type to change it. Ctrl+C "
                                 "copies the schedule."));
            // The summary goes right under the runs table, before the loudspeakers caption.
            m_summary = new QLabel(this);
            m_summary->setObjectName(QStringLiteral("ScheduleSummary"));
            m_summary->setWordWrap(true);
            m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
            layout->addWidget(m_summary);
        }
    }

    auto* buttons = new QHBoxLayout;
    auto* copyButton = new QPushButton(tr("&Copy"), this);
    copyButton->setObjectName(QStringLiteral("ScheduleCopy"));
    copyButton->setToolTip(tr("Copies the schedule as tab-separated text (Ctrl+C)."));
    auto* exportButton = new QPushButton(tr("&Export CSV\u2026"), this);
    exportButton->setObjectName(QStringLiteral("ScheduleExportCsv"));
    auto* spreadsheetButton = new QPushButton(tr("Export &Spreadsheet\u2026"), this);
    spreadsheetButton->setObjectName(QStringLiteral("ScheduleExportSpreadsheet"));
    spreadsheetButton->setToolTip(
        tr("Writes the runs and the bill of materials as an .xlsx workbook, each figure a "
           "number."));
    auto* closeButton = new QPushButton(tr("Close"), this);
    buttons->addWidget(copyButton);
    buttons->addWidget(exportButton);
    buttons->addWidget(spreadsheetButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    connect(copyButton, &QPushButton::clicked, this,
            [this] { Guarded(m_prompter, this, [this] { copy(); }); });
    connect(exportButton, &QPushButton::clicked, this,
            [this] { Guarded(m_prompter, this, [this] { exportCsv(); }); });
    connect(spreadsheetButton, &QPushButton::clicked, this,
            [this] { Guarded(m_prompter, this, [this] { exportSpreadsheet(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto* copyAction = new QAction(tr("Copy"), this);
    copyAction->setShortcut(QKeySequence::Copy);
    // The window shortcut context makes Ctrl+C work anywhere in the window, not only in the widget
    // that has focus.
    copyAction->setShortcutContext(Qt::WindowShortcut);
    connect(copyAction, &QAction::triggered, this,
            [this] { Guarded(m_prompter, this, [this] { copy(); }); });
    addAction(copyAction);

    // Filled once here so the tables have content even before the first show.
    refresh();
}

// An empty error hides the label.
void CableScheduleWindow::catalogChanged(const QString& error) {
    m_catalogError->setText(error);
    m_catalogError->setVisible(!error.isEmpty());
    refresh();
}

void CableScheduleWindow::refresh() {
    // The labels and all three tables below read this one m_schedule.
    m_schedule = BuildCableSchedule(m_model, m_model.WorstCase, m_catalog);
    const std::string sep = DecimalSeparator();
    QString heading = tr("Exact figures under the worst-case conditions (%1), not the "
                         "specified check. They follow every change at once.")
                          .arg(ToQString(ConditionsText(m_schedule.conditions, sep)));
    // A problem takes precedence over the missing operating point, so only one of the two notes is
    // shown.
    if (!m_schedule.problem.empty()) {
        heading += tr(" No exact figures: ") + ToQString(m_schedule.problem);
    } else if (!m_schedule.solvable) {
        heading += tr(" No operating point: the load is more than the line can carry under "
                      "these conditions.");
    }
    m_heading->setText(heading);

    QString summary;
    // Without imax the summary holds only the headroom.
    if (m_schedule.imax) {
        summary =
            tr("I(max) exact: %1").arg(ToQString(AmpsText(*m_schedule.imax, kExactDecimals, sep)));
        if (m_schedule.imaxVerdict) {
            summary += QStringLiteral(" (%1)").arg(ToQString(VerdictText(*m_schedule.imaxVerdict)));
        }
        summary += QStringLiteral(". ");
    }
    summary += tr("Headroom: ") + ToQString(HeadroomText(m_schedule.headroom, sep));
    m_summary->setText(summary);

    fill(Runs, ScheduleTable(m_schedule, sep));
    fill(Speakers, ScheduleSpeakerTable(m_schedule, sep));
    fill(Materials, BillOfMaterialsTable(m_schedule, sep));
}

// Rebuilds one table from text and keeps the current cell where that row still exists.
void CableScheduleWindow::fill(Table which, const TextTable& text) {
    QTableWidget* t = table(which);
    // Keep the place in a long schedule across the refresh an edit causes.
    const int current = t->currentRow();
    const int currentColumn = t->currentColumn();
    FillTable(*t, text);
    const QString noLoudspeakerHint =
        tr("This run lies on no path to a loudspeaker: it carries no current.");
    // The which == Runs test in the loop condition skips the loop entirely for the other two
    // tables.
    for (int r = 0; which == Runs && r < t->rowCount(); ++r) {
        // Table row r shows m_schedule.rows[r]. A row beyond the schedule is never greyed.
        const bool quiet = std::size_t(r) < m_schedule.rows.size() &&
                           !m_schedule.rows[std::size_t(r)].feedsLoudspeaker;
        for (int c = 0; c < t->columnCount(); ++c) {
            QTableWidgetItem* item = t->item(r, c);
            // Only the length and cable type cells get editable; the other flags stay as FillTable
            // left them.
            if (c == kLengthColumn || c == kCableTypeColumn) {
                item->setFlags(item->flags() | Qt::ItemIsEditable);
            }
            if (quiet) {
                item->setForeground(kNoLoudspeakerText);
                item->setToolTip(noLoudspeakerHint);
            }
        }
    }
    // The Keep column is added after filling, so it is not part of the text table built from the
    // schedule.
    if (which == Runs) {
        addKeepColumn();
    }
    // Columns are sized after the Keep column exists, so it is sized as well.
    t->resizeColumnsToContents();
    if (which != Runs) {
        ShowWholeTable(*t, 2);
    }
    // If the row is gone after the rebuild, no current cell is set.
    if (current >= 0 && current < t->rowCount()) {
        t->setCurrentCell(current, currentColumn);
    }
}

// Adds the Keep checkbox column, ticking each row whose model cell is in m_keptRuns.
void CableScheduleWindow::addKeepColumn() {
    QTableWidget* t = table(Runs);
    // Blocking signals keeps these new checkboxes from reaching setKeep through itemChanged.
    const QSignalBlocker quiet(t);
    t->setColumnCount(kKeepColumn + 1);
    auto* header = new QTableWidgetItem(tr("Keep"));
    header->setToolTip(tr("Ticked runs keep their cable when the cables are sized "
                          "(Plan \u2192 Size Cables)."));
    t->setHorizontalHeaderItem(kKeepColumn, header);
    for (int r = 0; r < t->rowCount() && std::size_t(r) < m_schedule.rows.size(); ++r) {
        // The tick is keyed by the run's model cell index, not by the table row.
        const int cell = m_schedule.rows[std::size_t(r)].index;
        auto* item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_keptRuns.count(cell) ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(header->toolTip());
        t->setItem(r, kKeepColumn, item);
    }
}

void CableScheduleWindow::keptRunsChanged() {
    // Only the ticks change: the table, and an item whose tick is being handled, stay.
    QTableWidget* t = table(Runs);
    const QSignalBlocker quiet(t);
    for (int r = 0; r < t->rowCount() && std::size_t(r) < m_schedule.rows.size(); ++r) {
        if (QTableWidgetItem* item = t->item(r, kKeepColumn)) {
            const int cell = m_schedule.rows[std::size_t(r)].index;
            item->setCheckState(m_keptRuns.count(cell) ? Qt::Checked : Qt::Unchecked);
        }
    }
}

// Nothing happens when the tick already matches the set. So the echo after keptRunsChanged, or a
// repeated tick, makes no call. An invalid row throws in runOfRow before anything else.
void CableScheduleWindow::setKeep(int tableRow, bool keep) {
    int cell = 0;
    runOfRow(tableRow, &cell);
    if (keep == (m_keptRuns.count(cell) > 0)) {
        return;
    }
    // Without a callback the set is unchanged, and the next fill or keptRunsChanged restores the
    // tick.
    if (m_keepRun) {
        m_keepRun(cell, keep);
    }
}

// Returns the model's run for a table row by value and writes its cell index to cell. A row
// outside the schedule throws with a 1-based row number.
TLeitung CableScheduleWindow::runOfRow(int tableRow, int* cell) const {
    if (tableRow < 0 || std::size_t(tableRow) >= m_schedule.rows.size()) {
        throw std::out_of_range(
            tr("The cable schedule has no run in row %1.").arg(tableRow + 1).toStdString());
    }
    *cell = m_schedule.rows[std::size_t(tableRow)].index;
    return m_model.cell(*cell);
}

void CableScheduleWindow::edit(const QString& what, int cell, const TLeitung& run) {
    // Without a callback an edit is dropped.
    if (!m_editRun) {
        return;
    }
    // The text names the cell 1-based, for example "Cable Length at row 3, column 5" for cell row
    // 2, column 4.
    m_editRun(
        tr("%1 at row %2, column %3").arg(what).arg(CellRow(cell) + 1).arg(CellColumn(cell) + 1),
        cell, run);
}

void CableScheduleWindow::setLength(int tableRow, const QString& text) {
    int cell = 0;
    TLeitung run = runOfRow(tableRow, &cell);
    const QString typed = text.trimmed();
    double laenge = 0.0;
    // Empty or blank text gives a length of 0.
    if (!typed.isEmpty()) {
        const auto value = ParseNumber(typed);
        if (!value || *value < 0.0) {
            // Rebuilds the table from the unchanged model before the error is thrown.
            refresh();
            throw std::invalid_argument(
                tr("\"%1\" is not a valid number for the cable length.").arg(text).toStdString());
        }
        laenge = *value;
    }
    run.laenge = laenge;
    // The resistance is worked out again for the new length.
    UpdateLineResistance(run);
    edit(tr("Cable Length"), cell, run);
}

void CableScheduleWindow::setCableType(int tableRow, const QString& name) {
    int cell = 0;
    TLeitung run = runOfRow(tableRow, &cell);
    // A name the catalogue does not have, such as the shown custom name, changes nothing.
    const CableType* type = m_catalog.Find(name.toStdString());
    if (type == nullptr) {
        // "custom" keeps the run's own values.
        return;
    }
    ApplyCableType(run, *type);
    UpdateLineResistance(run);
    edit(tr("Cable Type"), cell, run);
}

void CableScheduleWindow::commitLength(int tableRow, const QString& text) {
    // Capturing by reference is fine here because Guarded runs the lambda before this method
    // returns.
    Guarded(m_prompter, this, [&] { setLength(tableRow, text); });
}

void CableScheduleWindow::commitCableType(int tableRow, const QString& name) {
    Guarded(m_prompter, this, [&] { setCableType(tableRow, name); });
}

QString CableScheduleWindow::copyText() const {
    return ToQString(ScheduleTabSeparated(m_schedule, DecimalSeparator()));
}

void CableScheduleWindow::copy() const {
    QApplication::clipboard()->setText(copyText());
}

// Starts from the owner's proposal of folder and name, then overwrites the save mode, title,
// filters and suffix. An empty result means the dialog was cancelled.
QString CableScheduleWindow::chooseExportFile(const QString& title, const QString& filter,
                                              const QString& suffix) {
    FileRequest request;
    if (m_exportRequest) {
        request = m_exportRequest();
    }
    request.save = true;
    request.title = title;
    request.filters = {filter, tr("all Files (*)")};
    request.defaultSuffix = suffix;
    return m_prompter.chooseFile(this, request);
}

bool CableScheduleWindow::exportCsv() {
    const QString path = chooseExportFile(tr("Export Cable Schedule as CSV"),
                                          tr("CSV Files (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty()) {
        return false;
    }
    // The CSV is made from m_schedule, not from the table, so the Keep column is not in it.
    WriteFileReplacing(PathFromUtf8(path.toStdString()), ScheduleCsvFile(m_schedule));
    return true;
}

bool CableScheduleWindow::exportSpreadsheet() {
    const QString path = chooseExportFile(tr("Export Cable Schedule as Spreadsheet"),
                                          tr("Excel Workbooks (*.xlsx)"), QStringLiteral("xlsx"));
    if (path.isEmpty()) {
        return false;
    }
    WriteScheduleSpreadsheet(m_schedule, PathFromUtf8(path.toStdString()));
    return true;
}

void CableScheduleWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The figures are worked out again on every show.
    Guarded(m_prompter, this, [this] { refresh(); });
}

bool CableScheduleWindow::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+C on a table copies the whole schedule, not the table's current cell.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        for (QTableWidget* t : m_tables) {
            if (watched == t) {
                Guarded(m_prompter, this, [this] { copy(); });
                // Returning true consumes the key, so the table itself does nothing with Ctrl+C.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace z9k::gui
