/*
 * Builds the system details window: a bold status line, a headroom line and three captioned
 * read-only tables (overview, loudspeakers, cable runs) stacked in a scrolled layout, with an
 * empty widget that takes their room until a check has been shown. showDetails fills every table
 * through fill, which keeps a copy of each TextTable in m_text, while showNoResults empties them
 * and picks its sentence by whether figures were ever shown. Copying reads m_text rather than the
 * widgets, so Ctrl+C and the context menu's Copy both give the header and the selected rows, or
 * the whole table, as tab-separated text.
 */
#include "dialogs/SystemDetailsWindow.h"

#include "gui/Locale.h"
#include "gui/TableFill.h"
#include "gui/TableSize.h"
#include "gui/WindowPlacement.h"
#include "model/NumberFormat.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

namespace z9k::gui {
namespace {

// Rows whose two verdicts differ, in the colour of the main window's markers, lighter.
const QColor kDiffersBackground(255, 214, 153);
// Tooltip of a marked row, handed to FillTable with the colour on every fill; tr runs at each
// call, so it takes the translation loaded at that time.
QString DiffersHint() {
    return SystemDetailsWindow::tr("The exact verdict is not the one of the eight passes.");
}

} // namespace

// Qt::Window makes it a top-level window of its own even when it has a parent.
SystemDetailsWindow::SystemDetailsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("SystemDetailsWindow"));
    setWindowTitle(tr("System Details"));
    resize(960, 640);

    // Scrolls where the screen or its place beside the main window is too small.
    auto* layout = new QVBoxLayout(ScrolledContent(*this));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("DetailsStatus"));
    m_status->setWordWrap(true);
    m_status->setFont(ArialPx(13, true));
    layout->addWidget(m_status);

    m_headroom = new QLabel(this);
    m_headroom->setObjectName(QStringLiteral("DetailsHeadroom"));
    m_headroom->setWordWrap(true);
    m_headroom->setFont(ArialPx(13));
    m_headroom->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_headroom);

    // The three arrays run in the order of the Table enum, so index t is also Table(t); only the
    // cable runs table stretches.
    const char* names[] = {"DetailsSummary", "DetailsSlots", "DetailsCableRuns"};
    const char* captions[] = {QT_TR_NOOP("Overview"), QT_TR_NOOP("Loudspeakers"),
                              QT_TR_NOOP("Cable runs on routed paths")};
    const int stretch[] = {0, 0, 1};
    for (int t = 0; t < 3; ++t) {
        auto* caption = new QLabel(tr(captions[t]), this);
        caption->setFont(ArialPx(13, true));
        layout->addWidget(caption);
        // Kept so that showTables hides each caption with its table.
        m_captions[std::size_t(t)] = caption;

        auto* table = new QTableWidget(this);
        table->setObjectName(QString::fromLatin1(names[t]));
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::ExtendedSelection);
        table->verticalHeader()->hide();
        table->setWordWrap(false);
        table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
        table->setToolTip(tr("Ctrl+C copies the selected rows, or the whole table, "
                             "as tab-separated text."));
        // Ctrl+C on the table copies it, with its header, as a spreadsheet takes it.
        auto* copyAction = new QAction(tr("Copy"), table);
        copyAction->setShortcut(QKeySequence::Copy);
        // WidgetShortcut limits the shortcut to the focused table, so the three Copy actions do
        // not clash.
        copyAction->setShortcutContext(Qt::WidgetShortcut);
        // Captured by value, so each table's action copies that table and not the last one built.
        const auto which = Table(t);
        connect(copyAction, &QAction::triggered, this, [this, which] { copy(which); });
        table->addAction(copyAction);
        // A right click shows the table's actions, here only Copy.
        table->setContextMenuPolicy(Qt::ActionsContextMenu);
        // Ctrl+C key presses are caught in eventFilter before the view acts on them.
        table->installEventFilter(this);
        layout->addWidget(table, stretch[t]);
        m_tables[std::size_t(t)] = table;
    }
    // Until the first check, the sentence alone, at the top.
    m_empty = new QWidget(this);
    // Stretch 1 lets the empty widget take the room of the hidden tables, which keeps the status
    // sentence at the top.
    layout->addWidget(m_empty, 1);
    // m_checked is still false here, so the window opens with the tables hidden and only the
    // sentence on how to get figures.
    showNoResults();
}

void SystemDetailsWindow::showTables(bool on) {
    for (int t = 0; t < 3; ++t) {
        m_captions[std::size_t(t)]->setVisible(on);
        m_tables[std::size_t(t)]->setVisible(on);
    }
    m_empty->setVisible(!on);
}

void SystemDetailsWindow::showDetails(const CheckDetails& details) {
    const std::string sep = DecimalSeparator();
    // Set before any later showNoResults, which then keeps the empty tables on view instead of
    // hiding them.
    m_checked = true;
    showTables(true);
    if (details.settled) {
        m_status->setText(tr("The results the main window shows, and the exact operating point."));
    } else {
        m_status->setText(tr("The eight passes do not settle: ") +
                          ToQString(UnstableWarningText()));
    }
    QString headroom = tr("Headroom: ") + ToQString(HeadroomText(details.headroom, sep));
    // With no operating point the reason comes first and the headroom figures follow it.
    if (!details.solvable) {
        headroom = tr("No operating point: the load is more than the line can "
                      "carry. ") +
                   headroom;
    }
    m_headroom->setText(headroom);
    m_headroom->show();

    // The overview marks I(max) and settling as the slot table marks a slot.
    fill(Summary, SummaryTable(details, sep));
    fill(Slots, SlotTable(details, sep));
    fill(CableRuns, CableRunTable(details, sep));
}

void SystemDetailsWindow::showNoResults() {
    // Before the first check there is nothing to explain; afterwards the empty tables say
    // that the figures went with the change.
    m_status->setText(
        m_checked ? tr("No results are shown: the network has not been checked since it last "
                       "changed. \"Start Z9K System Check\" (F5) shows them here as well.")
                  : tr("Start the system check to see its figures."));
    // Before the first check the tables are hidden; after it they stay, empty.
    showTables(m_checked);
    m_headroom->clear();
    m_headroom->hide();
    for (int t = 0; t < 3; ++t) {
        // An empty TextTable also replaces the copy in m_text, so Ctrl+C gives no figures of
        // results that are no longer shown.
        fill(Table(t), TextTable{});
    }
}

void SystemDetailsWindow::fill(Table which, const TextTable& text) {
    // The stored copy, not the widget's cells, is what copyText reads.
    m_text[std::size_t(which)] = text;
    QTableWidget* t = table(which);
    FillTable(*t, text, DiffersMark{kDiffersBackground, DiffersHint()});
    t->resizeColumnsToContents();
    if (which != CableRuns) {
        // The overview and the six slots at most: all of them whole, without a scroll bar; the
        // cable runs have the rest of the window.
        ShowWholeTable(*t);
    }
}

QString SystemDetailsWindow::copyText(Table which) const {
    const TextTable& all = m_text[std::size_t(which)];
    std::set<int> rows;
    // The set sorts the rows and drops duplicates, so rows copy in table order whatever order they
    // were picked in: picking rows 5 and then 2 copies row 2 first.
    for (const QModelIndex& index : table(which)->selectionModel()->selectedRows()) {
        rows.insert(index.row());
    }
    if (rows.empty()) {
        return ToQString(TabSeparated(all));
    }
    TextTable selected{all.header, {}};
    for (const int r : rows) {
        // Skips a selected row that has no entry in the stored text.
        if (r >= 0 && std::size_t(r) < all.rows.size()) {
            selected.rows.push_back(all.rows[std::size_t(r)]);
        }
    }
    return ToQString(TabSeparated(selected));
}

bool SystemDetailsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // Only the three tables are watched; a match copies that table and returning true ends the
        // key press there.
        for (int t = 0; t < 3; ++t) {
            if (watched == m_tables[std::size_t(t)]) {
                copy(Table(t));
                return true;
            }
        }
    }
    // Other keys and other events go on as usual.
    return QWidget::eventFilter(watched, event);
}

void SystemDetailsWindow::copy(Table which) const {
    QApplication::clipboard()->setText(copyText(which));
}

} // namespace z9k::gui
