// Z9K System Check - the main window.
#pragma once

#include "app/CheckResults.h"
#include "app/ColumnWindows.h"
#include "app/GridView.h"
#include "app/MainMenus.h"
#include "app/MainWindowOptions.h"
#include "app/PendingUpdate.h"
#include "app/PlanWindows.h"
#include "app/ProjectLoading.h"
#include "app/StartUp.h"
#include "app/UndoSteps.h"
#include "app/WindowCaption.h"
#include "app/WorstCaseStatus.h"
#include "gui/ErrorReport.h"
#include "gui/Prompter.h"
#include "model/Network.h"
#include "report/Report.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QRadioButton;
class QUndoStack;

namespace z9k::gui {

class GridCursor;
class TForm2;
class TForm3;
class TAboutBox;
class TDlg_Update_Fenster;

// The dialogs the main window opens; created after it, in this order, and reused.
struct Dialogs {
    TForm2* form2 = nullptr;
    TForm3* form3 = nullptr;
    TAboutBox* aboutBox = nullptr;
    TDlg_Update_Fenster* update = nullptr;
};

// The main window: a menu bar above the client area, which holds every control of the
// window at its fixed place. Its menus and the loading of a project file reach it through
// the commands and the view they need of it.
class TForm1 : public QMainWindow, public MainMenuCommands, public ProjectWindow {
    Q_OBJECT
public:
    // What the window takes from outside (tests replace these).
    using Options = MainWindowOptions;

    TForm1(Prompter& prompter, Options options);
    ~TForm1() override;

    void setDialogs(const Dialogs& dialogs);

    Z9KModel& model() override { return m_model; }
    const Z9KModel& model() const { return m_model; }
    const CellView& cellView(int i) const { return m_grid->cellView(i); }
    const SlotView& slotView(int k) const { return m_grid->slotView(k); }
    // The client area below the menu bar (714 x 661): the parent of the window's controls.
    QWidget* clientArea() const { return m_client; }
    QUndoStack& undoStack() { return m_undo.stack(); }
    // Opens a file of File -> Open Recent as "Load" does; a file that no longer exists
    // leaves the list with a message.
    void openRecentFile(const QString& path) override;
    // Whether the network has changes since it was last saved or loaded.
    bool hasUnsavedChanges() const { return m_undo.hasUnsavedChanges(); }

    // View operations used by the commands and the project file reader.
    void HideResults() override;
    void ShowCell(int i) override { m_grid->ShowCell(i); }
    void ShowSpeaker(int k) override { m_grid->ShowSpeaker(k); }
    void ClearScreen() override;
    // Brings the content type buttons in line with the model without running the selection.
    void ShowContentTypeButton();
    void ShowContentTypeButton(int) override { ShowContentTypeButton(); }
    // The caption after a complete save or load (WindowCaption); the program's own title
    // for none.
    void setProjectCaption(const QString& path) override { m_caption.setProjectCaption(path); }
    // Another project comes in: the kept runs go, and until it is read whole the network is
    // no longer that of the file in the caption.
    void anotherProject() override {
        m_plan.anotherProject();
        m_caption.forgetFile();
    }
    // The status bar's line: the verdict under the project's worst-case conditions.
    WorstCaseStatus& worstCaseStatus() { return m_worstCase; }
    // The caption as specified, and the file File -> Save writes to.
    const QString& caption() const { return m_caption.caption(); }
    const QString& currentFile() const { return m_caption.currentFile(); }

    // Commands (the handlers of the controls).
    void Button1Click() { startCheck(); }
    // "Start Z9K System Check": the eight passes and the exact point; their results on
    // view, or the warning of a network that does not settle.
    void startCheck() override;
    // "Save": always the save dialog, proposing the project file (as File -> Save As…).
    void Button2Click() { saveAs(); }
    // File -> Save: writes to the current file without a question once there is one, else
    // as saveAs. True when the file was written (false: the dialog was cancelled).
    bool save();
    // File -> Save As…: the save dialog, then the file chosen.
    bool saveAs();
    void saveCommand() override { save(); }
    void saveAsCommand() override { saveAs(); }
    void Button3Click() override { open(); } // Load
    void open();
    void Button4Click() override; // Screenshot to File
    // Opens a project file as "Load" does, without its question and file dialog (the file
    // named on the command line). A file that cannot be read goes to the error report and
    // leaves the start network.
    void openProjectFile(const QString& path);
    void Button5Click();          // Delete all Settings
    void Image9Click();           // the logo: the maker's website
    void Button7Click() override; // Online Help!
    // Help -> User Manual: the manual's first page in the program's language, in the
    // default browser; an error when the manual is not there, and the manual's path when
    // no browser starts.
    void showUserManual() override;
    // Help -> Language: stores the choice for the next start and says so once when it
    // changes the stored language.
    void chooseLanguage(Language language) override;
    // File -> Export Report as PDF… and Print Report…: the report of the network and of
    // the results the window shows.
    void exportReport() override;
    void printReport() override;
    void RadioGroup1Click(int tag);

    // Commands of the menu bar that no button has: Quit (the close with its question),
    // the system details window and the about window (without the splash's fading).
    void quit() override { close(); }
    void showSystemDetails() override;
    void showAbout() override;
    // The system details window, once it has been opened (null before).
    SystemDetailsWindow* detailsWindow() const { return m_results.detailsWindow(); }
    // Check -> Voltage Profile: the two charts beside this window, following every change.
    void showVoltageProfile() override { m_results.showProfileWindow(m_undo.stack()); }
    VoltageProfileWindow* profileWindow() const { return m_results.profileWindow(); }
    // The Plan menu's windows, the runs they keep and the catalogue they read.
    PlanWindows& plan() { return m_plan; }
    // Runs of the network replaced as one undo step named `text`: an edit in the cable
    // schedule, or the sizing's "Apply".
    void changeRuns(const QString& text, const std::vector<std::pair<int, TLeitung>>& runs);
    // The outcome of the check whose results the window shows; empty while none are shown.
    const std::optional<CheckOutcome>& checkResult() const { return m_results.outcome(); }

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
    bool firstPaintDone() const { return m_startUp.firstPaintDone(); }
    int fadeLevel() const { return m_startUp.fadeIn().level(); }
    QTimer& timer1() { return m_startUp.fadeIn().timer(); }
    void Timer1Timer() { m_startUp.fadeIn().step(); }
    void RunSplash() { m_startUp.runSplash(); }
    void showAtStart() { m_startUp.showAtStart(); }

    // Update: "Update?", and the hand-off of a verified installer, which is started when
    // the window closes.
    void Button6Click() override;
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
    report::ReportInput reportInput();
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
    // The question of "Load"; true to go on.
    bool askLoad();
    void openStartFile();
    // Writes the project file and makes it the current file.
    void writeProject(const QString& path);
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
    PlanWindows m_plan;
    CheckResults m_results{*this, m_prompter, m_model};
    WindowCaption m_caption{*this, m_undo.stack()};
    PendingUpdate m_update;
    WorstCaseStatus m_worstCase{*this, m_model, m_undo.stack()};
    StartUp m_startUp;
};

} // namespace z9k::gui
