// The main window: building its controls, and showing the network and the results.
#include "app/F_Main.h"
#include "app/MainMenus.h"
#include "app/WindowControls.h"

#include "base/ProgramInfo.h"

#include "gui/Controls.h"
#include "gui/ErrorReport.h"
#include "gui/GridControls.h"
#include "gui/GridCursor.h"
#include "gui/Locale.h"
#include "gui/Pictures.h"
#include "gui/RadioTabStop.h"
#include "model/NumberFormat.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace z9k::gui {

// Members are built in declaration order, so m_undo exists before m_plan and m_startUp take its
// stack. CustomizeWindowHint drops the default decorations, so the title bar has only the system
// menu, minimise and close buttons; the fixed-size hint keeps the user from resizing the window.
TForm1::TForm1(Prompter& prompter, Options options)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_prompter(prompter), m_options(std::move(options)),
      m_undo(
          this, [this] { return windowState(); },
          [this](const WindowState& state) { applyWindowState(state); }),
      m_plan(*this, prompter, m_model, m_undo.stack(),
             {[this](const QString& text, const std::vector<std::pair<int, TLeitung>>& runs) {
                  // An edit in the cable schedule or the sizing's "Apply" arrives here and becomes
                  // one undo step through changeRuns.
                  changeRuns(text, runs);
              },
              [this](const QString& text, const Conditions& conditions) {
                  // New worst-case conditions become one undo step named `text`. The results are
                  // hidden in the same step because they were computed under the old conditions.
                  step(text, [&] {
                      HideResults();
                      m_model.WorstCase = conditions;
                  });
              }}),
      m_startUp(*this, m_options.splash,
                {[this] { return m_dialogs.aboutBox; }, [this] { openStartFile(); },
                 [this](const std::function<void()>& body) { command(body); }}) {
    // Defaults for callbacks the caller left empty; tests pass their own to avoid real beeps and
    // browser launches.
    if (!m_options.beep) {
        m_options.beep = [] { QApplication::beep(); };
    }
    if (!m_options.openUrl) {
        m_options.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
    setObjectName(QStringLiteral("TForm1"));
    SetColours(this, kFormColour);
    setFont(ArialPx(11));
    // The client area has a fixed size because every control sits at a fixed position inside it.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setFixedSize(kClientWidth, kClientHeight);
    SetColours(m_client, kFormColour);
    setCentralWidget(m_client);

    // Each fade-in tick runs under the error report, so an exception in a step is shown instead of
    // escaping the event loop.
    connect(&timer1(), &QTimer::timeout, this, [this] { command([this] { Timer1Timer(); }); });

    // FormCreate builds the controls and the grid first, so the menus and FitLabelsText find
    // everything they work on.
    FormCreate();
    CreateMainMenus(*this, *this, m_plan, m_undo.stack(),
                    [this](const std::function<void()>& body) { command(body); });
    FitLabelsText(m_client);
    // The menu bar lies above the client area: the window is as high as both.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (m_options.splash) {
        // Invisible until the splash has run, so the first paint does not flash the window.
        setWindowOpacity(0.0);
    }
}

TForm1::~TForm1() = default;

// Every paint asks the start-up logic to run; firstPaint itself decides whether this paint is the
// first one.
void TForm1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    command([this] { m_startUp.firstPaint(); });
}

// Until this is called every dialog pointer is null, and showAbout then does nothing.
void TForm1::setDialogs(const Dialogs& dialogs) {
    m_dialogs = dialogs;
}

// This starts with an empty project path and a profile level of zero.
void TForm1::FormCreate() {
    m_caption.setCaption(kApplicationTitle);
    createDesignControls();
    m_model.ProjektDatei.clear();
    m_model.ProfilPegel = 0.0;
    // After the design-time controls, so that the grid's controls lie on top.
    m_grid = new GridView(m_model, m_client, &TForm1::Image1DragOver);
    connectGrid();
    orderFocus();
}

// Tab: the selected content type, "Start Z9K System Check", the grid, then the other
// buttons from left to right.
void TForm1::orderFocus() {
    // Each setTabOrder call links the previous widget to the next one, giving the order Button1,
    // grid cursor, then the remaining buttons. A name findChild cannot resolve gives a null widget
    // at that point in the chain.
    QWidget* previous = findChild<QPushButton*>(QStringLiteral("Button1"));
    QWidget::setTabOrder(previous, gridCursor());
    previous = gridCursor();
    for (const char* name : {"Button2", "Button3", "Button5", "Button4", "Button7", "Button6"}) {
        QWidget* next = findChild<QPushButton*>(QString::fromLatin1(name));
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    keepContentTypeTabStop();
}

void TForm1::keepContentTypeTabStop() {
    // ContentTypeButton is used directly as an index into the three buttons, so it must be 0, 1 or
    // 2.
    KeepOneTabStop(m_contentButtons, m_contentButtons[std::size_t(m_model.ContentTypeButton)]);
}

void TForm1::createDesignControls() {
    const WindowControls controls = CreateWindowControls(m_client, m_model.ContentTypeButton);
    connect(controls.logo, &TagPicture::clicked, this,
            [this] { command([this] { Image9Click(); }); });
    m_contentButtons = controls.contentButtons;
    // toggled fires for both the button turning off and the one turning on. Only the one turning
    // on acts, so a change of selection runs RadioGroup1Click once.
    for (int tag = 0; tag < 3; ++tag) {
        connect(m_contentButtons[std::size_t(tag)], &QRadioButton::toggled, this,
                [this, tag](bool on) {
                    if (on) {
                        command([this, tag] { RadioGroup1Click(tag); });
                        keepContentTypeTabStop();
                    }
                });
    }
    // The names must match the object names CreateWindowControls gives the buttons. For a name
    // with no match, findChild returns null and Qt's connect warns and connects nothing.
    const std::pair<const char*, void (TForm1::*)()> commands[] = {
        {"Button1", &TForm1::Button1Click}, {"Button2", &TForm1::Button2Click},
        {"Button3", &TForm1::Button3Click}, {"Button5", &TForm1::Button5Click},
        {"Button4", &TForm1::Button4Click}, {"Button7", &TForm1::Button7Click},
        {"Button6", &TForm1::Button6Click},
    };
    for (const auto& [name, handler] : commands) {
        connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                [this, handler = handler] { command([this, handler] { (this->*handler)(); }); });
    }
}

void TForm1::connectGrid() {
    connect(m_grid, &GridView::cellClicked, this,
            [this](int cell) { command([this, cell] { Image1Click(cell); }); });
    connect(m_grid, &GridView::cellDropped, this, [this](int cell, std::int32_t kind) {
        command([this, cell, kind] { Image1DragDrop(cell, kind); });
    });
    connect(m_grid, &GridView::slotClicked, this,
            [this](int slot) { command([this, slot] { Image2Click(slot); }); });
    connect(m_grid, &GridView::keyPlace, this, [this](int row, int column, std::int32_t kind) {
        // The explicit `this` alongside `=` is required in C++20.
        command([=, this] { GridKeyPlace(row, column, kind); });
    });
    connect(m_grid, &GridView::keyActivate, this,
            [this](int row, int column) { command([=, this] { GridKeyActivate(row, column); }); });
}

void TForm1::HideResults() {
    m_grid->HideResults();
    m_results.show(std::nullopt);
}

void TForm1::ShowContentTypeButton() {
    // The blocker stops toggled from reaching RadioGroup1Click, which would hide the results and
    // push an undo step while the model is only being shown.
    const int selected = m_model.ContentTypeButton;
    for (int tag = 0; tag < 3; ++tag) {
        QSignalBlocker block(m_contentButtons[std::size_t(tag)]);
        m_contentButtons[std::size_t(tag)]->setChecked(tag == selected);
    }
    keepContentTypeTabStop();
}

void TForm1::ClearScreen() {
    // The buttons are refreshed only when the selection before clearing was not Sinus.
    const bool sinusWasSelected = m_model.ContentTypeButton == Sinus;
    m_model.ClearScreen();
    for (int i = 0; i < kCellCount; ++i) {
        ShowCell(i);
        // The hidden length labels of rows 1 to 5 read "0 m" again as well.
        cellView(i).label_laenge->setText(QString::fromStdString(LengthLabelText(0.0)));
    }
    for (int k = 0; k < kSlotCount; ++k) {
        ShowSpeaker(k);
    }
    HideResults();
    if (!sinusWasSelected) {
        ShowContentTypeButton();
    }
}

WindowState TForm1::windowState() const {
    // This snapshot is what each undo step stores: the model, the caption and the current file.
    return WindowState{m_model, caption(), currentFile()};
}

// Undo and redo show the network as every change does: results hidden, every cell,
// slot and the content type shown again.
void TForm1::applyWindowState(const WindowState& state) {
    // The whole model is replaced first, then every view is redrawn from it.
    m_model = state.model;
    HideResults();
    for (int i = 0; i < kCellCount; ++i) {
        ShowCell(i);
    }
    for (int k = 0; k < kSlotCount; ++k) {
        ShowSpeaker(k);
    }
    ShowContentTypeButton();
    // The file is restored with the caption, so File -> Save after an undo writes to that state's
    // file.
    m_caption.setCaption(state.caption, state.currentFile);
}

} // namespace z9k::gui
