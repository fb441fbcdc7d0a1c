// The worst-case verdict in the main window's status bar.
#include "app/WorstCaseStatus.h"

#include "gui/Locale.h"
#include "plan/WorstCase.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QUndoStack>

namespace z9k::gui {
namespace {

// The window's red of a broken limit, and a green that reads on the status bar's grey.
const QColor kBroken(255, 0, 0);
const QColor kKept(0, 128, 0);

} // namespace

WorstCaseStatus::WorstCaseStatus(QMainWindow& window, const Z9KModel& model, QUndoStack& undo)
    : m_model(model) {
    m_label = new QLabel(&window);
    m_label->setObjectName(QStringLiteral("WorstCaseStatus"));
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QStatusBar* bar = window.statusBar();
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(kStatusBarHeight);
    bar->addWidget(m_label, 1);
    m_label->setToolTip(QCoreApplication::translate(
        "z9k::gui::WorstCaseStatus", "The exact operating point under the worst-case conditions "
                                     "of Plan \u2192 Worst-Case Conditions; it follows every "
                                     "change."));
    QObject::connect(&undo, &QUndoStack::indexChanged, m_label, [this] { refresh(); });
    refresh();
}

void WorstCaseStatus::refresh() {
    const WorstCaseVerdict verdict = JudgeWorstCase(m_model, DecimalSeparator());
    m_label->setText(ToQString(verdict.text));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, verdict.within ? kKept : kBroken);
    m_label->setPalette(palette);
}

} // namespace z9k::gui
