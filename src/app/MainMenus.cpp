// The main window's menu bar.
#include "app/MainMenus.h"

#include "app/PlanWindows.h"
#include "app/RecentFiles.h"
#include "gui/Settings.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QUndoStack>

namespace z9k::gui {
namespace {

// Built each time the menu opens, so that it shows what other windows of the program
// stored as well: the file names, each with its whole path as its hint.
void FillRecentMenu(QMenu* menu, QWidget& window, MainMenuCommands& commands,
                    const RunCommand& run) {
    // The menu is refilled on every opening, so the old entries go first.
    menu->clear();
    menu->setToolTipsVisible(true);
    const QStringList files = RecentFiles();
    for (int n = 0; n < files.size(); ++n) {
        const QString& file = files[n];
        // The ampersand makes the number the entry's access key; the third file shows as "3"
        // followed by its name, with the 3 underlined.
        QAction* action =
            menu->addAction(QStringLiteral("&%1 %2").arg(n + 1).arg(QFileInfo(file).fileName()));
        action->setToolTip(QDir::toNativeSeparators(file));
        action->setStatusTip(action->toolTip());
        // The file is copied into the lambda because the list is local. commands is held by
        // reference and must outlive the menu.
        QObject::connect(action, &QAction::triggered, &window, [&commands, run, file] {
            run([&commands, file] { commands.openRecentFile(file); });
        });
    }
    // With no files, a disabled line stands in, so the menu never opens empty.
    if (files.isEmpty()) {
        menu->addAction(QCoreApplication::translate("MainMenus", "No recent files"))
            ->setEnabled(false);
    }
    menu->addSeparator();
    QAction* clear = menu->addAction(QCoreApplication::translate("MainMenus", "Clear Menu"));
    clear->setObjectName(QStringLiteral("actionClearRecent"));
    clear->setEnabled(!files.isEmpty());
    // Clearing changes only the stored list; the entries disappear at the next opening, when the
    // menu is rebuilt.
    QObject::connect(clear, &QAction::triggered, &window, [] { ClearRecentFiles(); });
}

// Help -> Language: the languages, each named in itself, the stored one checked, and a
// line that says when a choice takes effect.
void CreateLanguageMenu(QMenu* help, QWidget& window, MainMenuCommands& commands,
                        const RunCommand& run) {
    QMenu* menu = help->addMenu(QCoreApplication::translate("MainMenus", "&Language"));
    menu->setObjectName(QStringLiteral("menuLanguage"));
    // Exclusive, so checking one language unchecks the other.
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    const struct {
        const char* name;
        QString text;
        Language language;
    } languages[] = {{"actionLanguageEnglish", QStringLiteral("English"), Language::English},
                     {"actionLanguageGerman", QStringLiteral("Deutsch"), Language::German}};
    // Read once while the menu is built; a later choice is checked by the group, not by a new
    // read.
    const Language stored = StoredLanguage();
    for (const auto& entry : languages) {
        QAction* action = menu->addAction(entry.text);
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setCheckable(true);
        action->setChecked(entry.language == stored);
        group->addAction(action);
        const Language language = entry.language;
        // The language is copied into the lambda because the entries array is local to this
        // function.
        QObject::connect(action, &QAction::triggered, &window, [&commands, run, language] {
            run([&commands, language] { commands.chooseLanguage(language); });
        });
    }
    menu->addSeparator();
    // A disabled line, shown only as a note.
    menu->addAction(QCoreApplication::translate("MainMenus", "Takes effect at the next start"))
        ->setEnabled(false);
}

} // namespace

// Every lambda below captures window, commands, planWindows or undoStack by reference, so all of
// them must outlive the menus. Menus and actions carry object names, by which findChild can reach
// them.
void CreateMainMenus(QMainWindow& window, MainMenuCommands& commands, PlanWindows& planWindows,
                     QUndoStack& undoStack, const RunCommand& run) {
    // A menu command runs the handler of its button under the same error report.
    const auto addCommand = [&window, &run](QMenu* menu, const char* name, const QString& text,
                                            const QKeySequence& keys,
                                            const std::function<void()>& handler) {
        // The triggered connection uses window as its context, so it ends when the window is
        // destroyed.
        auto* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        // run and handler are captured by copy because the action outlives this call, whose
        // parameters end at return.
        QObject::connect(action, &QAction::triggered, &window, [run, handler] { run(handler); });
        return action;
    };
    // Turns a member pointer into a callable bound to commands, so each menu line below can name
    // its handler briefly.
    const auto of = [&commands](void (MainMenuCommands::*handler)()) {
        return [&commands, handler] { (commands.*handler)(); };
    };

    QMenu* file = window.menuBar()->addMenu(QCoreApplication::translate("MainMenus", "&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    addCommand(file, "actionOpen", QCoreApplication::translate("MainMenus", "&Open\u2026"),
               QKeySequence::Open, of(&MainMenuCommands::Button3Click));
    QMenu* recent = file->addMenu(QCoreApplication::translate("MainMenus", "Open &Recent"));
    recent->setObjectName(QStringLiteral("menuOpenRecent"));
    // Refilling also goes through run, so anything thrown while filling is reported the way a
    // command's error is.
    QObject::connect(recent, &QMenu::aboutToShow, &window, [recent, &window, &commands, run] {
        run([recent, &window, &commands, run] { FillRecentMenu(recent, window, commands, run); });
    });
    // Filled once at build time as well, so the menu has entries before its first aboutToShow.
    FillRecentMenu(recent, window, commands, run);
    addCommand(file, "actionSave", QCoreApplication::translate("MainMenus", "&Save"),
               QKeySequence::Save, of(&MainMenuCommands::saveCommand));
    addCommand(file, "actionSaveAs", QCoreApplication::translate("MainMenus", "Save &As\u2026"),
               QKeySequence::SaveAs, of(&MainMenuCommands::saveAsCommand));
    file->addSeparator();
    addCommand(file, "actionExportReport",
               QCoreApplication::translate("MainMenus", "&Export Report as PDF\u2026"),
               QKeySequence(Qt::CTRL | Qt::Key_E), of(&MainMenuCommands::exportReport));
    addCommand(file, "actionPrintReport",
               QCoreApplication::translate("MainMenus", "&Print Report\u2026"), QKeySequence::Print,
               of(&MainMenuCommands::printReport));
    // An empty QKeySequence gives the screenshot no shortcut.
    addCommand(file, "actionScreenshot",
               QCoreApplication::translate("MainMenus", "Screenshot to &File\u2026"),
               QKeySequence(), of(&MainMenuCommands::Button4Click));
    file->addSeparator();
    // Ctrl+Q also where the platform has no standard key to quit.
    const QKeySequence quitKeys(QKeySequence::Quit);
    addCommand(file, "actionQuit", QCoreApplication::translate("MainMenus", "&Quit"),
               quitKeys.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quitKeys,
               of(&MainMenuCommands::quit));

    QMenu* edit = window.menuBar()->addMenu(QCoreApplication::translate("MainMenus", "&Edit"));
    edit->setObjectName(QStringLiteral("menuEdit"));

    auto* undo = edit->addAction(QCoreApplication::translate("MainMenus", "Undo"));
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcut(QKeySequence::Undo);
    // Starts disabled; the stack's canUndoChanged signal enables it once there is a step to take
    // back.
    undo->setEnabled(false);
    QObject::connect(undo, &QAction::triggered, &window,
                     [&undoStack, run] { run([&undoStack] { undoStack.undo(); }); });
    // From here on, the enabled state follows the stack directly through setEnabled.
    QObject::connect(&undoStack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    // The step's text fills %1; an empty text falls back to plain Undo.
    QObject::connect(&undoStack, &QUndoStack::undoTextChanged, undo, [undo](const QString& text) {
        undo->setText(text.isEmpty()
                          ? QCoreApplication::translate("MainMenus", "Undo")
                          : QCoreApplication::translate("MainMenus", "Undo %1").arg(text));
    });

    auto* redo = edit->addAction(QCoreApplication::translate("MainMenus", "Redo"));
    redo->setObjectName(QStringLiteral("actionRedo"));
    // Redo gets both Ctrl+Shift+Z and Ctrl+Y instead of one platform key.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setEnabled(false);
    // Undo and redo go through run like the other commands.
    QObject::connect(redo, &QAction::triggered, &window,
                     [&undoStack, run] { run([&undoStack] { undoStack.redo(); }); });
    QObject::connect(&undoStack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    QObject::connect(&undoStack, &QUndoStack::redoTextChanged, redo, [redo](const QString& text) {
        redo->setText(text.isEmpty()
                          ? QCoreApplication::translate("MainMenus", "Redo")
                          : QCoreApplication::translate("MainMenus", "Redo %1").arg(text));
    });

    QMenu* check = window.menuBar()->addMenu(QCoreApplication::translate("MainMenus", "&Check"));
    check->setObjectName(QStringLiteral("menuCheck"));
    addCommand(check, "actionStartCheck",
               QCoreApplication::translate("MainMenus", "&Start Z9K System Check"),
               QKeySequence(Qt::Key_F5), of(&MainMenuCommands::startCheck));
    addCommand(check, "actionSystemDetails",
               QCoreApplication::translate("MainMenus", "System &Details\u2026"),
               QKeySequence(Qt::CTRL | Qt::Key_D), of(&MainMenuCommands::showSystemDetails));
    addCommand(check, "actionVoltageProfile",
               QCoreApplication::translate("MainMenus", "Voltage &Profile\u2026"), QKeySequence(),
               of(&MainMenuCommands::showVoltageProfile));

    QMenu* plan = window.menuBar()->addMenu(QCoreApplication::translate("MainMenus", "&Plan"));
    plan->setObjectName(QStringLiteral("menuPlan"));
    // The Plan commands call planWindows directly rather than through of, but addCommand still
    // wraps them in run.
    addCommand(plan, "actionCableSchedule",
               QCoreApplication::translate("MainMenus", "Cable &Schedule\u2026"),
               QKeySequence(Qt::CTRL | Qt::Key_L),
               [&planWindows] { planWindows.showCableSchedule(); });
    addCommand(plan, "actionWorstCaseConditions",
               QCoreApplication::translate("MainMenus", "&Worst-Case Conditions\u2026"),
               QKeySequence(), [&planWindows] { planWindows.editWorstCaseConditions(); });
    addCommand(plan, "actionCableTypes",
               QCoreApplication::translate("MainMenus", "Cable &Types\u2026"), QKeySequence(),
               [&planWindows] { planWindows.showCableTypes(); });
    addCommand(plan, "actionSizeCables",
               QCoreApplication::translate("MainMenus", "Si&ze Cables\u2026"), QKeySequence(),
               [&planWindows] { planWindows.showSizeCables(); });

    QMenu* help = window.menuBar()->addMenu(QCoreApplication::translate("MainMenus", "&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    addCommand(help, "actionOnlineHelp", QCoreApplication::translate("MainMenus", "Online &Help"),
               QKeySequence::HelpContents, of(&MainMenuCommands::Button7Click));
    addCommand(help, "actionUserManual", QCoreApplication::translate("MainMenus", "User &Manual"),
               QKeySequence(), of(&MainMenuCommands::showUserManual));
    // The language submenu sits between User Manual and Check for Update, in the order the items
    // are added.
    CreateLanguageMenu(help, window, commands, run);
    addCommand(help, "actionCheckForUpdate",
               QCoreApplication::translate("MainMenus", "Check for &Update\u2026"), QKeySequence(),
               of(&MainMenuCommands::Button6Click));
    help->addSeparator();
    // The separator sets About apart at the end of Help.
    addCommand(help, "actionAbout",
               QCoreApplication::translate("MainMenus", "&About Z9K System Check"), QKeySequence(),
               of(&MainMenuCommands::showAbout));
}

} // namespace z9k::gui
