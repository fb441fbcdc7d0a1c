// Z9K System Check - the main window.
#pragma once

#include "gui/ErrorReport.h"
#include "gui/Prompter.h"
#include "model/CheckDetails.h"
#include "model/ExactCheck.h"
#include "model/Network.h"
#include "model/SystemCheck.h"
#include "update/VerifiedFile.h"

#include <QMainWindow>
#include <QTimer>
#include <QUrl>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;
class QFrame;
class QAction;
class QMenu;
class QPrinter;
class QUndoStack;

namespace z9k::report {
struct ReportInput;
}

namespace z9k::gui {

class CellPicture;
class GridCursor;
class PaletteSource;
class TagPicture;
class TForm2;
class TForm3;
class TAboutBox;
class TSystemDetails;
class TDlg_Update_Fenster;

// The controls that show one cell and one slot: the view links of the model's records,
// kept beside the model and indexed like it.
struct CellView {
    CellPicture* ICON = nullptr;
    QLabel* label_laenge = nullptr;
};
struct SlotView {
    QLabel* picture = nullptr; // the speaker picture, clicked to choose the model
    QLabel* label_typ = nullptr;
    QLabel* label_Uin = nullptr;
    QLabel* label_gain = nullptr;
};

// The client area below the menu bar, where every control has its fixed place.
inline constexpr int kClientWidth = 714;
inline constexpr int kClientHeight = 661;

// What an undo step keeps and gives back: the network and the window's caption.
struct WindowState {
    Z9KModel model;
    QString caption;
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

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
    struct Options {
        // The splash at the first paint; off in tests that look at the window itself.
        bool splash = true;
        // Opens a web page; QDesktopServices unless a test wants to see the address.
        std::function<void(const QUrl&)> openUrl;
        // Update: the connectivity test (InternetConnected unless a test decides) and the
        // start of a downloaded installer (StartInstaller unless a test records it).
        std::function<bool(std::uint32_t&)> internetConnected;
        std::function<void(const QString&)> startInstaller;
        // The project file named on the command line, opened once the window shows (after
        // the splash); empty for none.
        QString startFile;
        // The refusal of a key on the grid; QApplication::beep unless a test counts it.
        std::function<void()> beep;
        // The print dialog of "Print Report…": true to print with the printer as set.
        // QPrintDialog unless a test answers it.
        std::function<bool(QPrinter&)> printDialog;
    };

    TForm1(Prompter& prompter, Options options);
    ~TForm1() override;

    void setDialogs(const Dialogs& dialogs);

    Z9KModel& model() { return m_model; }
    const Z9KModel& model() const { return m_model; }
    const CellView& cellView(int i) const { return m_cells[std::size_t(i)]; }
    const SlotView& slotView(int k) const { return m_slots[std::size_t(k)]; }
    // The client area below the menu bar (714 x 661): the parent of the window's controls.
    QWidget* clientArea() const { return m_client; }
    QUndoStack& undoStack() { return *m_undo; }
    // File -> Open Recent: the project files last saved or loaded, the newest first, kept
    // in the user's settings.
    static constexpr int kRecentFileCount = 8;
    static QStringList recentFiles();
    static void addRecentFile(const QString& path);
    // Opens a file of the list as "Load" does; a file that no longer exists leaves the
    // list with a message.
    void openRecentFile(const QString& path);
    // Whether the network has changes since it was last saved or loaded.
    bool hasUnsavedChanges() const;

    // View operations used by the commands and the project file reader.
    void HideResults();
    void ShowCell(int i);
    void ShowSpeaker(int k);
    void ClearScreen();
    // Brings the content type buttons in line with the model without running the selection.
    void ShowContentTypeButton();

    // Commands (the handlers of the controls).
    void Button1Click(); // Start Z9K System Check
    void Button2Click(); // Save
    // "Save" that tells whether the file was written (false: the dialog was cancelled).
    bool saveProject();
    void Button3Click(); // Load
    void Button4Click(); // Screenshot to File
    // Opens a project file as "Load" does, without its question and file dialog (the file
    // named on the command line). A file that cannot be read goes to the error report and
    // leaves the start network.
    void openProjectFile(const QString& path);
    void Button5Click(); // Delete all Settings
    void Image9Click();  // the logo: the maker's website
    void Button7Click(); // Online Help!
    // File -> Export Report as PDF… and Print Report…: the report of the network and of
    // the results the window shows.
    void exportReport();
    void printReport();
    void RadioGroup1Click(int tag);

    // Commands of the menu bar that no button has: Quit (the close with its question),
    // the system details window and the about window (without the splash's fading).
    void QuitClick();
    void SystemDetailsClick();
    void AboutClick();
    // The system details window, once it has been opened (null before).
    TSystemDetails* detailsWindow() const { return m_detailsWindow; }
    // The figures of the check whose results the window shows; empty while none are shown.
    const std::optional<CheckDetails>& shownDetails() const { return m_shownDetails; }

    // Grid editing.
    static bool Image1DragOver(int cell, std::int32_t kind);
    void Image1DragDrop(int cell, std::int32_t kind);
    void Image1Click(int cell);
    void Image2Click(int slot);
    // The grid from the keyboard: keys 1 to 6 and Delete place a kind at the cursor (a
    // kind the cell does not take, or any kind on a slot, is refused with a beep); Enter
    // and Space open the cell's or the slot's dialog.
    GridCursor* gridCursor() const { return m_gridCursor; }
    void GridKeyPlace(int zeile, int spalte, std::int32_t kind);
    void GridKeyActivate(int zeile, int spalte);

    // The splash and the fade-in.
    bool firstPaintDone() const { return m_firstPaint; }
    int fadeLevel() const { return m_fadeLevel; }
    QTimer& timer1() { return m_timer1; }
    void Timer1Timer();
    void RunSplash();

    // Update: "Update?", the hand-off of a verified installer, still held open as it was
    // read for its verification, and the installer waiting to be started at close.
    void Button6Click();
    void Start_Update(const QString& FileName, std::shared_ptr<VerifiedFile> Verified);
    bool F_Update = false;
    QString F_UpdateFile;
    std::shared_ptr<VerifiedFile> F_UpdateVerified;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The save dialog of an export: named after the project file (in its folder), or the
    // default name in the documents folder while the network has no file.
    FileRequest exportRequest(const QStringList& filters, const QString& defaultSuffix) const;
    void FormCreate();
    void createMenus();
    void addReportActions(QMenu* menu);
    report::ReportInput reportInput() const;
    // Runs a change of the network and records it as one undo step named `text`; a
    // change that leaves the network and the caption as they were records nothing.
    template <class F> void step(const QString& text, F&& change);
    void pushStep(const QString& text, const WindowState& before);
    WindowState windowState() const;
    void applyWindowState(const WindowState& state);
    // A question that would discard the network: the specified box when nothing is
    // unsaved; otherwise the box with the unsaved line and "Save", which saves and goes
    // on. True to go on.
    bool askDiscard(const QString& title, const QString& text);
    void createDesignControls();
    void createGrid();
    void createSlots();
    void createGridCursor();
    // What a screen reader says for the cell or slot under the grid cursor.
    void updateCursorName();
    void applyResult(const CheckResult& result);
    // What the system details window shows: the figures of a check, or none.
    void setShownDetails(std::optional<CheckDetails> details);
    // Hints with the exact operating point on the cells of routed paths and the voltage
    // labels, and a marker beside each label whose exact verdict is not the one shown.
    void createExactMarkers();
    void applyExact(const CheckResult& shown, const ExactResult& exact);
    void hideExact();
    void setProjectCaption(const QString& path);
    // "Load" once its question and file dialog are answered: the reset, then the reader.
    bool loadProjectFile(const QString& path);
    // The question of "Load"; true to go on.
    bool askLoad();
    // Loads a file as one undo step; a file read whole leaves nothing unsaved.
    void loadAsStep(const QString& path);
    void fillRecentMenu();
    void openStartFile();
    void FormPaint();
    bool FormClose();
    bool FormCloseUpdate(); // Update: the close with an installer waiting
    void DropUpdate();      // Update: forget the waiting installer and remove its folder
    // Runs a handler body under the error report.
    template <class F> void command(F&& f) { Guarded(m_prompter, this, std::forward<F>(f)); }

    Prompter& m_prompter;
    Options m_options;
    QWidget* m_client = nullptr;
    QUndoStack* m_undo = nullptr;
    QMenu* m_menuFile = nullptr;
    QMenu* m_menuEdit = nullptr;
    QMenu* m_menuRecent = nullptr;
    QMenu* m_menuCheck = nullptr;
    QMenu* m_menuHelp = nullptr;
    // File -> Screenshot to File...: the commands that export the network go before it.
    QAction* m_actionScreenshot = nullptr;
    TSystemDetails* m_detailsWindow = nullptr;
    std::optional<CheckDetails> m_shownDetails;
    GridCursor* m_gridCursor = nullptr;
    Z9KModel m_model;
    Dialogs m_dialogs;
    std::array<CellView, kCellCount> m_cells{};
    std::array<SlotView, kSlotCount> m_slots{};
    std::array<QRadioButton*, 3> m_contentButtons{};
    QLabel* m_label1 = nullptr; // I(max)
    QLabel* m_imaxMarker = nullptr;
    std::array<QLabel*, kSlotCount> m_uinMarkers{};
    bool m_firstPaint = false;
    int m_fadeLevel = 0;
    QTimer m_timer1;
};

template <class F> void TForm1::step(const QString& text, F&& change) {
    const WindowState before = windowState();
    try {
        std::forward<F>(change)();
    } catch (...) {
        // What the change did before it failed is a change of the network as well.
        pushStep(text, before);
        throw;
    }
    pushStep(text, before);
}

} // namespace z9k::gui
