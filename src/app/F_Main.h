// Z9K System Check - the main window.
#pragma once

#include "app/FadeIn.h"
#include "app/GridView.h"
#include "app/MainWindowOptions.h"
#include "app/PendingUpdate.h"
#include "app/ProjectLoading.h"
#include "app/UndoSteps.h"
#include "gui/ErrorReport.h"
#include "gui/Language.h"
#include "gui/Prompter.h"
#include "model/Network.h"
#include "report/Report.h"

#include <QMainWindow>
#include <QUrl>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

class QRadioButton;
class QUndoStack;

namespace z9k::gui {

class GridCursor;
class TForm2;
class TForm3;
class TAboutBox;
class SystemDetailsWindow;
class CableScheduleWindow;
class CableTypesWindow;
class SizeCablesWindow;
class VoltageProfileWindow;
class ConditionsDialog;
class TDlg_Update_Fenster;

// The client area below the menu bar, where every control has its fixed place.
inline constexpr int kClientWidth = 714;
inline constexpr int kClientHeight = 661;

// The grid's cells in the client area; the details window never covers them.
inline const QRect kGridPlace{108, 111, 9 * 50, 6 * 80};
// The details window gets at least this width (in pixels, its frame included) beside the
// main window.
inline constexpr int kDetailsMinimumWidth = 320;

// The dialogs the main window opens; created after it, in this order, and reused.
struct Dialogs {
    TForm2* form2 = nullptr;
    TForm3* form3 = nullptr;
    TAboutBox* aboutBox = nullptr;
    TDlg_Update_Fenster* update = nullptr;
};

// The main window: a menu bar above the client area, which holds every control of the
// window at its fixed place.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // What the window takes from outside (tests replace these).
    using Options = MainWindowOptions;

    TForm1(Prompter& prompter, Options options);
    ~TForm1() override;

    void setDialogs(const Dialogs& dialogs);

    Z9KModel& model() { return m_model; }
    const Z9KModel& model() const { return m_model; }
    const CellView& cellView(int i) const { return m_grid->cellView(i); }
    const SlotView& slotView(int k) const { return m_grid->slotView(k); }
    // The client area below the menu bar (714 x 661): the parent of the window's controls.
    QWidget* clientArea() const { return m_client; }
    QUndoStack& undoStack() { return m_undo.stack(); }
    // Opens a file of File -> Open Recent as "Load" does; a file that no longer exists
    // leaves the list with a message.
    void openRecentFile(const QString& path);
    // Whether the network has changes since it was last saved or loaded.
    bool hasUnsavedChanges() const { return m_undo.hasUnsavedChanges(); }

    // View operations used by the commands and the project file reader.
    void HideResults();
    void ShowCell(int i) { m_grid->ShowCell(i); }
    void ShowSpeaker(int k) { m_grid->ShowSpeaker(k); }
    void ClearScreen();
    // Brings the content type buttons in line with the model without running the selection.
    void ShowContentTypeButton();
    // The caption after a complete save or load: the project file's name without its folder.
    void setProjectCaption(const QString& path);

    // Commands (the handlers of the controls).
    void Button1Click() { startCheck(); }
    // "Start Z9K System Check": the eight passes and the exact point; their results on
    // view, or the warning of a network that does not settle.
    void startCheck();
    void Button2Click() { save(); }
    // "Save": true when the file was written (false: the dialog was cancelled).
    bool save();
    void Button3Click() { open(); } // Load
    void open();
    void Button4Click(); // Screenshot to File
    // Opens a project file as "Load" does, without its question and file dialog (the file
    // named on the command line). A file that cannot be read goes to the error report and
    // leaves the start network.
    void openProjectFile(const QString& path);
    void Button5Click(); // Delete all Settings
    void Image9Click();  // the logo: the maker's website
    void Button7Click(); // Online Help!
    // Help -> User Manual: the manual's first page in the program's language, in the
    // default browser; an error when the manual is not there.
    void showUserManual();
    // Help -> Language: stores the choice for the next start and says so once when it
    // changes the stored language.
    void chooseLanguage(Language language);
    // File -> Export Report as PDF… and Print Report…: the report of the network and of
    // the results the window shows.
    void exportReport();
    void printReport();
    void RadioGroup1Click(int tag);

    // Commands of the menu bar that no button has: Quit (the close with its question),
    // the system details window and the about window (without the splash's fading).
    void quit() { close(); }
    void showSystemDetails();
    void showAbout();
    // The system details window, once it has been opened (null before).
    SystemDetailsWindow* detailsWindow() const { return m_detailsWindow; }
    // Check -> Voltage Profile: the two charts beside this window, following every change.
    void showVoltageProfile();
    VoltageProfileWindow* profileWindow() const { return m_profileWindow; }
    // The Plan menu: the cable schedule beside the window, the worst-case conditions (OK
    // changes them as one undo step) and the user's own cable types.
    void showCableSchedule();
    void editWorstCaseConditions();
    void showCableTypes();
    // Plan -> Size Cables: the sizing window beside this one; "Apply" is one undo step.
    void showSizeCables();
    // The windows of the Plan menu, once they have been opened (null before).
    CableScheduleWindow* scheduleWindow() const { return m_scheduleWindow; }
    ConditionsDialog* conditionsDialog() const { return m_conditionsDialog; }
    CableTypesWindow* cableTypesWindow() const { return m_cableTypesWindow; }
    SizeCablesWindow* sizeCablesWindow() const { return m_sizeCablesWindow; }
    // The runs the sizing keeps (cell indexes), ticked in the cable schedule; for the
    // session, not saved with the project.
    const std::set<int>& sizingLocks() const { return m_sizingLocks; }
    // Another project's network: the runs kept for the sizing belonged to the one before.
    void clearSizingLocks();
    // The whole outcome of the check whose results the window shows (the eight passes, the
    // exact point and every figure of both); empty while none are shown. The labels, the
    // markers, the details window and the report show this one value.
    const std::optional<report::ReportResults>& checkResult() const { return m_checkResult; }

    // Grid editing.
    static bool Image1DragOver(int cell, std::int32_t kind);
    void Image1DragDrop(int cell, std::int32_t kind);
    void Image1Click(int cell);
    void Image2Click(int slot);
    // The grid from the keyboard: keys 1 to 6 and Delete place a kind at the cursor (a
    // kind the cell does not take, or any kind on a slot, is refused with a beep); Enter
    // and Space open the cell's or the slot's dialog.
    GridCursor* gridCursor() const { return m_grid->cursor(); }
    void GridKeyPlace(int row, int column, std::int32_t kind);
    void GridKeyActivate(int row, int column);

    // The splash and the fade-in.
    bool firstPaintDone() const { return m_firstPaint; }
    int fadeLevel() const { return m_fadeIn.level(); }
    QTimer& timer1() { return m_fadeIn.timer(); }
    void Timer1Timer() { m_fadeIn.step(); }
    void RunSplash();
    // The window's start: centred on its screen, and on the screen only after the splash
    // (or at once without it).
    void showAtStart();

    // Update: "Update?", and the hand-off of a verified installer, which is started when
    // the window closes.
    void Button6Click();
    void Start_Update(const QString& FileName, std::shared_ptr<VerifiedFile> Verified);
    PendingUpdate& pendingUpdate() { return m_update; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void createDesignControls();
    void connectGrid();
    void orderFocus();
    // Tab reaches the selected content type only (the arrow keys move between them).
    void keepContentTypeTabStop();
    report::ReportInput reportInput() const;
    // Runs a change of the network and records it as one undo step named `text`.
    template <class F> void step(const QString& text, F&& change) {
        m_undo.step(text, std::forward<F>(change));
    }
    WindowState windowState() const;
    void applyWindowState(const WindowState& state);
    // A question that would discard the network: the specified box when nothing is
    // unsaved; otherwise the box with the unsaved line and "Save", which saves and goes
    // on. True to go on.
    bool askDiscard(const QString& title, const QString& text);
    // What the window shows of a check (the labels, the details window), or none.
    void setCheckResult(std::optional<report::ReportResults> result);
    // The question of "Load"; true to go on.
    bool askLoad();
    void openStartFile();
    void FormPaint();
    bool FormClose();
    // Runs a handler body under the error report.
    template <class F> void command(F&& f) { Guarded(m_prompter, this, std::forward<F>(f)); }

    Prompter& m_prompter;
    Options m_options;
    Z9KModel m_model;
    Dialogs m_dialogs;
    QWidget* m_client = nullptr;
    std::array<QRadioButton*, 3> m_contentButtons{};
    GridView* m_grid = nullptr;
    UndoSteps m_undo;
    ProjectLoading m_loading{*this, m_undo};
    std::optional<report::ReportResults> m_checkResult;
    SystemDetailsWindow* m_detailsWindow = nullptr;
    CableScheduleWindow* m_scheduleWindow = nullptr;
    ConditionsDialog* m_conditionsDialog = nullptr;
    CableTypesWindow* m_cableTypesWindow = nullptr;
    SizeCablesWindow* m_sizeCablesWindow = nullptr;
    VoltageProfileWindow* m_profileWindow = nullptr;
    std::set<int> m_sizingLocks;
    PendingUpdate m_update;
    bool m_firstPaint = false;
    FadeIn m_fadeIn;
};

} // namespace z9k::gui
