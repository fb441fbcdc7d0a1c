// Z9K System Check - the main window.
#pragma once

#include "gui/ErrorReport.h"
#include "gui/Prompter.h"
#include "model/Network.h"
#include "model/SystemCheck.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QFrame;

namespace z9k::gui {

class CellPicture;
class PaletteSource;
class TagPicture;
class TForm2;
class TForm3;
class TAboutBox;
class TDlg_Update_Fenster;

// The controls that show one cell and one slot: the view links of the model's records,
// kept beside the model and indexed like it.
struct CellView {
    CellPicture* ICON = nullptr;
    QLabel* label_laenge = nullptr;
};
struct SlotView {
    QLabel* label_typ = nullptr;
    QLabel* label_Uin = nullptr;
    QLabel* label_gain = nullptr;
};

// The dialogs the main window opens; created after it, in this order, and reused.
struct Dialogs {
    TForm2* form2 = nullptr;
    TForm3* form3 = nullptr;
    TAboutBox* aboutBox = nullptr;
    TDlg_Update_Fenster* update = nullptr;
};

class TForm1 : public QWidget {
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
    };

    TForm1(Prompter& prompter, Options options);
    ~TForm1() override;

    void setDialogs(const Dialogs& dialogs);

    Z9KModel& model() { return m_model; }
    const Z9KModel& model() const { return m_model; }
    const CellView& cellView(int i) const { return m_cells[std::size_t(i)]; }
    const SlotView& slotView(int k) const { return m_slots[std::size_t(k)]; }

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
    void Button3Click(); // Load
    void Button4Click(); // Screenshot to File
    // Opens a project file as "Load" does, without its question and file dialog (the file
    // named on the command line). A file that cannot be read goes to the error report and
    // leaves the start network.
    void openProjectFile(const QString& path);
    void Button5Click(); // Delete all Settings
    void Image9Click();  // the logo: the maker's website
    void Button7Click(); // Online Help!
    void RadioGroup1Click(int tag);

    // Grid editing.
    static bool Image1DragOver(int cell, std::int32_t kind);
    void Image1DragDrop(int cell, std::int32_t kind);
    void Image1Click(int cell);
    void Image2Click(int slot);

    // The splash and the fade-in.
    bool firstPaintDone() const { return m_firstPaint; }
    int fadeLevel() const { return m_fadeLevel; }
    QTimer& timer1() { return m_timer1; }
    void Timer1Timer();
    void RunSplash();

    // Update: "Update?", the hand-off of a verified installer, and the installer waiting
    // to be started at close.
    void Button6Click();
    void Start_Update(const QString& FileName);
    bool F_Update = false;
    QString F_UpdateFile;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void createDesignControls();
    void createGrid();
    void createSlots();
    void applyResult(const CheckResult& result);
    void setProjectCaption(const QString& path);
    // "Load" once its question and file dialog are answered: the reset, then the reader.
    void loadProjectFile(const QString& path);
    void openStartFile();
    void FormPaint();
    bool FormClose();
    bool FormCloseUpdate(); // Update: the close with an installer waiting
    // Runs a handler body under the error report.
    template <class F> void command(F&& f) { Guarded(m_prompter, this, std::forward<F>(f)); }

    Prompter& m_prompter;
    Options m_options;
    Z9KModel m_model;
    Dialogs m_dialogs;
    std::array<CellView, kCellCount> m_cells{};
    std::array<SlotView, kSlotCount> m_slots{};
    std::array<QRadioButton*, 3> m_contentButtons{};
    QLabel* m_label1 = nullptr; // I(max)
    bool m_firstPaint = false;
    int m_fadeLevel = 0;
    QTimer m_timer1;
};

} // namespace z9k::gui
