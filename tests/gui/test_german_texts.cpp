// The windows in German: every text a person sees - labels, buttons, menus, titles, hints,
// table headers, screen-reader names and the messages of the commands - is taken in
// English and in German from the same windows in the same state; a German text that is
// still the English one is a text left untranslated, unless it reads the same in both
// languages (the program's name, numbers with their units, names of loudspeakers).
#include "GuiTestSupport.h"
#include "app/Application.h"
#include "dialogs/CableScheduleWindow.h"
#include "dialogs/CableTypesWindow.h"
#include "dialogs/ConditionsDialog.h"
#include "dialogs/DLG_Leitung.h"
#include "dialogs/DLG_Schallzeile.h"
#include "dialogs/F_Info_Pro.h"
#include "dialogs/SizeCablesWindow.h"
#include "dialogs/SystemDetailsWindow.h"
#include "dialogs/VoltageProfileWindow.h"
#include "gui/Locale.h"
#include "model/Examples.h"
#include "model/SpeakerModels.h"
#include "updategui/Dlg_Update.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace z9k::gui::test {
namespace {

struct SeenText {
    std::string where; // the window, the control and what of it
    QString text;
};

class TextCollector {
public:
    std::vector<SeenText> texts;

    void add(const std::string& where, const QString& text) {
        if (!text.trimmed().isEmpty()) {
            texts.push_back({where, text});
        }
    }

    // Every visible text of a window and of its controls (hidden controls show nothing).
    void window(const std::string& name, QWidget* window) {
        // "[*]" is where Qt puts its mark of unsaved changes, not a text.
        add(name + " title", QString(window->windowTitle()).remove(QStringLiteral("[*]")));
        int n = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Scroll bars come and go with a window's width, which its language sets; they
            // hold no text and are not counted, so both languages number the same controls.
            if (w->window() != window || !w->isVisibleTo(window) ||
                qobject_cast<QMenu*>(w) != nullptr || qobject_cast<QScrollBar*>(w) != nullptr ||
                w->objectName().startsWith(QStringLiteral("qt_scrollarea_"))) {
                continue;
            }
            const std::string where = name + " " + std::string(w->metaObject()->className()) + " " +
                                      w->objectName().toStdString() + " #" + std::to_string(n++);
            if (auto* label = qobject_cast<QLabel*>(w)) {
                add(where + " text", label->text());
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                add(where + " text", button->text());
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                add(where + " title", group->title());
            } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
                for (int c = 0; c < table->columnCount(); ++c) {
                    if (const QTableWidgetItem* header = table->horizontalHeaderItem(c)) {
                        add(where + " header " + std::to_string(c), header->text());
                    }
                }
            }
            add(where + " hint", w->toolTip());
            add(where + " accessible name", w->accessibleName());
            for (QAction* action : w->actions()) {
                add(where + " action", action->text());
            }
        }
    }

    // The menu bar's menus and their entries, submenus included.
    void menus(const std::string& name, const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (action->isSeparator()) {
                continue;
            }
            add(name + " > " + action->objectName().toStdString(), action->text());
            if (QMenu* menu = action->menu()) {
                Q_EMIT menu->aboutToShow(); // fills Open Recent
                menus(name + " > " + menu->objectName().toStdString(), menu->actions());
            }
        }
    }

    // The name of the last step in the Edit menu ("Undo ..." says it in either language).
    void undoStep(const std::string& name, TForm1& form) {
        add(name + " undo step", form.undoStack().undoText());
    }

    void messages(const std::string& name, const ScriptedPrompter& prompter) {
        int n = 0;
        for (const Shown& s : prompter.shown) {
            const std::string where = name + " message #" + std::to_string(n++);
            add(where + " title", s.title);
            add(where + " text", s.text);
            add(where + " line", s.informative);
            add(where + " file dialog title", s.request.title);
            for (const QString& filter : s.request.filters) {
                add(where + " file filter", filter);
            }
        }
    }
};

// Every window of the program in the states that show the most texts, and the messages of
// the commands that ask or warn, in the language now in use.
std::vector<SeenText> ProgramTexts() {
    TextCollector seen;
    ScriptedPrompter prompter;
    QTemporaryDir folder;
    TForm1::Options options;
    options.manualFolders = {folder.filePath(QStringLiteral("no manual"))};
    options.splash = false;
    options.openUrl = [](const QUrl&) { return true; };
    options.internetConnected = [](std::uint32_t&) { return false; };
    options.beep = [] {};
    auto form = CreateWindows(prompter, options);
    form->show();

    // The questions and errors of the commands, each answered No.
    for (int n = 0; n < 4; ++n) {
        prompter.answers.push_back(false);
    }
    form->Button5Click();                              // Delete all Settings
    form->Button3Click();                              // Load
    form->Button6Click();                              // Update?
    form->close();                                     // the exit question
    form->openRecentFile(folder.filePath("gone.z9k")); // a recent file that has gone
    prompter.answers.push_back(true);
    form->Button6Click(); // no internet connection
    prompter.files.push_back(QString());
    form->Button4Click(); // Screenshot to File, cancelled
    prompter.files.push_back(QString());
    form->exportReport();   // the report's file dialog
    form->showUserManual(); // no manual there
    seen.messages("commands", prompter);

    seen.window("main window at start", form.get());
    seen.menus("menu", form->menuBar()->actions());
    form->showSystemDetails();
    seen.window("details before a check", form->detailsWindow());

    // The branch network checked: results, speakers, the exact hints and every figure.
    form->model() = ExampleBranchTelvar10();
    for (int i = 0; i < kCellCount; ++i) {
        form->ShowCell(i);
    }
    for (int k = 0; k < kSlotCount; ++k) {
        form->ShowSpeaker(k);
    }
    form->Image1DragDrop(CellIndex(5, 0), Leitung_Horizontal); // an undo step to name
    form->startCheck();
    seen.window("main window checked", form.get());
    prompter.shown.clear();
    prompter.saveAnswers.push_back(DiscardAnswer::No);
    form->Button5Click(); // the question with the line about the unsaved changes
    seen.messages("unsaved changes", prompter);
    seen.menus("menu after a change", form->menuBar()->actions());
    seen.window("details checked", form->detailsWindow());
    form->HideResults();
    seen.window("details after a change", form->detailsWindow());

    // A voltage shown black whose exact value is below the limit: the orange marker.
    form->model() = ExampleBlackButExactlyLow();
    form->startCheck();
    seen.window("main window, exact marker", form.get());

    auto* cable = form->findChild<TForm2*>();
    cable->Datenfeld = form->model().cell(1, 3);
    cable->Datenfeld.typ = Leitung_Horizontal;
    cable->FormActivate();
    seen.window("cable dialog", cable);
    auto* speaker = form->findChild<TForm3*>();
    speaker->Lautsprecher = form->model().slot(0);
    speaker->FormActivate();
    seen.window("speaker dialog", speaker);
    auto* about = form->findChild<TAboutBox*>();
    about->FormActivate();
    about->timer1().stop();
    seen.window("about window", about);

    seen.window("update dialog", form->findChild<TDlg_Update_Fenster*>());

    // The cable schedule, its export's file dialog, a length that is no number, and the
    // undo steps of a length and of the conditions.
    form->plan().showCableSchedule();
    CableScheduleWindow* schedule = form->plan().scheduleWindow();
    seen.window("cable schedule", schedule);
    EXPECT_GT(schedule->table(CableScheduleWindow::Runs)->rowCount(), 0);
    prompter.shown.clear();
    prompter.files.push_back(QString());
    schedule->exportCsv();
    schedule->commitLength(0, QStringLiteral("x"));
    seen.messages("cable schedule", prompter);
    schedule->commitLength(0, QStringLiteral("12"));
    seen.undoStep("cable schedule length", *form);
    QTimer::singleShot(0, [&form] {
        form->plan().conditionsDialog()->supplyField()->setText(QStringLiteral("38"));
        form->plan().conditionsDialog()->takeFields();
    });
    form->plan().editWorstCaseConditions();
    seen.undoStep("conditions", *form);

    // The voltage profile with its notes and marks, and its words where nothing is drawn.
    form->showVoltageProfile();
    seen.window("voltage profile", form->profileWindow());
    form->model() = Z9KModel{};
    form->profileWindow()->refresh();
    seen.window("voltage profile without loudspeakers", form->profileWindow());

    // Size Cables with a preview that changes runs, and its step applied.
    form->model() = ExampleBranchNetwork();
    form->model().WorstCase = Conditions{38.0, 30.0};
    form->plan().showSizeCables();
    SizeCablesWindow* sizing = form->plan().sizeCablesWindow();
    EXPECT_TRUE(QTest::qWaitFor([sizing] { return !sizing->sizing(); }, 30000));
    seen.window("size cables", sizing);
    EXPECT_TRUE(sizing->apply());
    seen.undoStep("size cables", *form);

    ConditionsDialog conditions(prompter, form.get());
    seen.window("conditions", &conditions);
    CableTypesWindow types(prompter,
                           std::filesystem::path(folder.path().toStdString()) / "cable-types.json",
                           form.get());
    types.reload();
    seen.window("cable types", &types);

    form->pendingUpdate().F_Update = true;
    return seen.texts;
}

// Texts that read the same in German: the program's name, the languages' own names, "OK",
// the loudspeakers' product names, and numbers with units and the figures' names (I(max),
// U(in,min)).
bool SameInBothLanguages(const QString& text) {
    static const QStringList same = [] {
        QStringList names = {QStringLiteral("Z9K System Check"), QStringLiteral("English"),
                             QStringLiteral("Deutsch"), QStringLiteral("Version"),
                             QStringLiteral("OK")};
        // Row 0 is the empty slot, whose words are translated.
        for (std::size_t row = 1; row < SpeakerCatalogue().size(); ++row) {
            names.append(ToQString(SpeakerCatalogue()[row].listText));
            names.append(ToQString(SpeakerCatalogue()[row].ls_name));
        }
        return names;
    }();
    if (same.contains(text)) {
        return true;
    }
    // File → Open Recent's entries: a number and a file's name, whatever the user saved.
    static const QRegularExpression recentFile(QStringLiteral("^&\\d+ .*\\.z9k$"));
    if (recentFile.match(text).hasMatch()) {
        return true;
    }
    // What is left without numbers, units, figure names and signs has no word.
    QString rest = text;
    rest.remove(QRegularExpression(QStringLiteral(
        "I\\(max\\)|U\\(in,min\\)|a\\(audio\\)|"
        "(?<!\\p{L})(dB|Ohm|mm|m|V|A|W|CCU)(?!\\p{L})|\u03A9/km|\u00B0C|[^\\p{L}]")));
    return rest.isEmpty();
}

// The program's own texts, as patterns (a %1, escaped as "\%1", stands for anything): its
// translation file's source texts; with `framesOnly`, those with words around a %1.
std::vector<QRegularExpression> ProgramSourceTexts(bool framesOnly = false) {
    std::vector<QRegularExpression> patterns;
    QFile file(QStringLiteral(Z9K_SOURCE_DIR "/resources/translations/z9k_program_de.ts"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return patterns;
    }
    QXmlStreamReader ts(&file);
    while (ts.readNextStartElement() || !ts.atEnd()) {
        if (ts.isStartElement() && ts.name() == QLatin1String("source")) {
            const QString source = ts.readElementText();
            static const QRegularExpression placeholder(QStringLiteral("%\\d"));
            if (framesOnly && (!source.contains(placeholder) ||
                               !QString(source)
                                    .remove(placeholder)
                                    .contains(QRegularExpression(QStringLiteral("\\p{L}"))))) {
                continue;
            }
            const QString pattern = QRegularExpression::escape(source).replace(
                QRegularExpression(QStringLiteral("\\\\%\\d")), QStringLiteral(".*"));
            patterns.emplace_back(QRegularExpression::anchoredPattern(pattern),
                                  QRegularExpression::DotMatchesEverythingOption);
        } else if (!ts.isStartElement()) {
            ts.readNext();
        }
    }
    return patterns;
}

// Whether a text is one of the program's texts with words around a %1 whose words are still
// the English ones ("Cable Length in Zeile 3, Spalte 1" is not, "Leitungslänge at row 3,
// column 1" is).
bool HasAnEnglishFrame(const QString& text) {
    static const std::vector<QRegularExpression> patterns = ProgramSourceTexts(true);
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const QRegularExpression& p) { return p.match(text).hasMatch(); });
}

TEST(GermanTexts, EveryTextOfTheWindowsAndMessagesIsTranslated) {
    ASSERT_EQ(CurrentLanguage(), Language::English);
    const std::vector<SeenText> english = ProgramTexts();
    ASSERT_TRUE(UseLanguage(Language::German));
    const std::vector<SeenText> german = ProgramTexts();
    ASSERT_TRUE(UseLanguage(Language::English));

    // The same windows in the same states show their texts in the same places.
    ASSERT_EQ(english.size(), german.size());
    // Texts the core gives (the palette's hints, the figures' tables, the verdicts) and the
    // update dialog's come through their own translations, and are required in German too.
    ASSERT_GT(ProgramSourceTexts().size(), 100U);
    std::vector<std::string> leftovers;
    for (std::size_t i = 0; i < english.size(); ++i) {
        ASSERT_EQ(english[i].where, german[i].where);
        const QString& text = english[i].text;
        if (german[i].text == text && !SameInBothLanguages(text)) {
            leftovers.push_back(english[i].where + ": \"" + text.toStdString() + "\"");
        } else if (german[i].text != text && HasAnEnglishFrame(german[i].text)) {
            // The words filled in are German, the words around them are not.
            leftovers.push_back(english[i].where + ": \"" + german[i].text.toStdString() + "\"");
        }
    }
    EXPECT_TRUE(leftovers.empty()) << testing::PrintToString(leftovers);
    EXPECT_GT(english.size(), 150U); // the walk reached the windows at all
}

// The letters marked with "&" among `actions`, and the entries that mark each; submenus
// are looked at on their own.
void ExpectDistinctMnemonics(const std::string& where, const QList<QAction*>& actions) {
    std::map<QChar, std::vector<std::string>> marked;
    for (QAction* action : actions) {
        const QString text = action->text();
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == QLatin1Char('&')) {
                if (text[i + 1] != QLatin1Char('&')) {
                    marked[text[i + 1].toLower()].push_back(text.toStdString());
                }
                ++i;
            }
        }
        if (QMenu* menu = action->menu()) {
            ExpectDistinctMnemonics(where + " > " + text.toStdString(), menu->actions());
        }
    }
    for (const auto& [letter, entries] : marked) {
        EXPECT_EQ(entries.size(), 1U) << where << ": " << testing::PrintToString(entries);
    }
}

TEST(GermanTexts, EachMenuMarksDistinctLettersInBothLanguages) {
    for (const Language language : {Language::German, Language::English}) {
        ASSERT_TRUE(UseLanguage(language));
        ScriptedPrompter prompter;
        TForm1::Options options;
        options.splash = false;
        auto form = CreateWindows(prompter, options);
        ExpectDistinctMnemonics(LanguageCode(language).toStdString() + " menu bar",
                                form->menuBar()->actions());
        form->pendingUpdate().F_Update = true;
    }
    ASSERT_EQ(CurrentLanguage(), Language::English);
}

TEST(GermanTexts, AnEnglishFrameIsFoundAroundGermanWords) {
    EXPECT_TRUE(HasAnEnglishFrame(QString::fromUtf8("Leitungslänge at row 3, column 1")));
    EXPECT_FALSE(HasAnEnglishFrame(QString::fromUtf8("Cable Length in Zeile 3, Spalte 1")));
    EXPECT_TRUE(HasAnEnglishFrame(QStringLiteral("Size cables (2 runs)")));
    EXPECT_FALSE(HasAnEnglishFrame(QStringLiteral("Cable Length"))); // no %1: not a frame
}

TEST(GermanTexts, OnlyNamesNumbersAndUnitsCountAsTheSameInBothLanguages) {
    const struct {
        const char* text;
        bool same;
    } cases[] = {
        {"Z9K System Check", true},
        {"&1 hall.z9k", true}, // a recent file
        {"&1 Halle", false},
        {"I(max) = 1,234 A", true},
        {"U(in,min) = 32,0 V", true},
        {"a(audio) = -3,0 dB", true},
        {"0 m", true},
        {"-12dB", true},
        {"Ohm", true},
        {"2", true},
        {"Deutsch", true},
        {"Save", false},
        {"Abort", false},
        {"Speech", false},
        {"Cable Data", false},
        {"Telvar 10", true},
        {"Without a Speaker", false},
        {"Exact: 31,9 V", false},
        {"Ω/km at 20 °C", false},
        {"Z9K System Check report: ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameInBothLanguages(QString::fromUtf8(c.text)), c.same) << c.text;
    }
}

} // namespace
} // namespace z9k::gui::test
