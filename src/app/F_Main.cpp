// The main window: building the controls.
#include "app/F_Main.h"

#include "base/ProgramInfo.h"

#include "gui/Controls.h"
#include "gui/ErrorReport.h"
#include "gui/GridControls.h"
#include "gui/Locale.h"
#include "gui/Pictures.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>

namespace z9k::gui {

TForm1::TForm1(Prompter& prompter, Options options)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_prompter(prompter), m_options(std::move(options)) {
    if (!m_options.beep) {
        m_options.beep = [] { QApplication::beep(); };
    }
    if (!m_options.openUrl) {
        m_options.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    }
    setObjectName(QStringLiteral("TForm1"));
    SetColours(this, kFormColour);
    setFont(ArialPx(11));
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setFixedSize(kClientWidth, kClientHeight);
    SetColours(m_client, kFormColour);
    setCentralWidget(m_client);

    m_timer1.setInterval(10);
    m_timer1.setTimerType(Qt::PreciseTimer);
    connect(&m_timer1, &QTimer::timeout, this, [this] { command([this] { Timer1Timer(); }); });

    FormCreate();
    createMenus();
    FitLabelsText(m_client);
    // The menu bar lies above the client area: the window is as high as both.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (m_options.splash) {
        // Invisible until the splash has run, so the first paint does not flash the window.
        setWindowOpacity(0.0);
    }
}

TForm1::~TForm1() = default;

void TForm1::setDialogs(const Dialogs& dialogs) {
    m_dialogs = dialogs;
}

void TForm1::FormCreate() {
    setWindowTitle(kApplicationTitle);
    createDesignControls();
    m_model.ProjektDatei.clear();
    m_model.ProfilPegel = 0.0;
    createGrid();
    createSlots();
    createExactMarkers();
    createGridCursor();
}

void TForm1::createDesignControls() {
    auto* title = MakeLabel(m_client, "Label2", QStringLiteral("Z9K System Check"), {8, 12},
                            ArialPx(32, true));
    title->setFixedSize(288, 37);
    title->setAlignment(Qt::AlignCenter);
    SetTextColour(title, kBrand);

    auto* logo = new TagPicture(0, m_client);
    logo->setObjectName(QStringLiteral("Image9"));
    logo->setGeometry(494, 8, 212, 46);
    logo->setScaledContents(true);
    logo->setPixmap(Picture(QStringLiteral("logo"), devicePixelRatioF()));
    logo->setToolTip(QStringLiteral("Visit the website of Rovezarudud. "));
    logo->setCursor(Qt::PointingHandCursor);
    connect(logo, &TagPicture::clicked, this, [this] { command([this] { Image9Click(); }); });

    QFrame* panel2 = MakePanel(m_client, "Panel2", {8, 60, 698, 45});
    panel2->setFont(ArialPx(13));
    MakeLabel(panel2, "Label3", QStringLiteral("Content Type:"), {6, 2}, ArialPx(13, true));
    struct ContentButton {
        const char* name;
        const char* text;
        QRect place;
        const char* hint;
    };
    const ContentButton contentButtons[] = {
        {"RadioButton1",
         "Speech",
         {8, 22, 113, 17},
         "Select this type of use for purely uncompressed speech systems. "},
        {"RadioButton2",
         "Music",
         {240, 22, 113, 17},
         "Select this type of use for compressed voice systems and music playback. "},
        {"RadioButton3",
         "Sinus (Alarm Signals)",
         {464, 22, 161, 17},
         "Select this type of usage when issuing alarm signals. "},
    };
    for (int tag = 0; tag < 3; ++tag) {
        const ContentButton& b = contentButtons[tag];
        auto* radio = new QRadioButton(QString::fromLatin1(b.text), panel2);
        radio->setObjectName(QString::fromLatin1(b.name));
        radio->setGeometry(b.place);
        radio->setToolTip(QString::fromLatin1(b.hint));
        radio->setProperty("tag", tag);
        radio->setChecked(tag == m_model.ContentTypeButton);
        connect(radio, &QRadioButton::toggled, this, [this, tag](bool on) {
            if (on) {
                command([this, tag] { RadioGroup1Click(tag); });
            }
        });
        m_contentButtons[std::size_t(tag)] = radio;
    }

    auto* ccu = new QLabel(m_client);
    ccu->setObjectName(QStringLiteral("Image1"));
    ccu->setGeometry(8, 111, 100, 80);
    ccu->setPixmap(Picture(QStringLiteral("ccu"), devicePixelRatioF()));

    m_label1 = MakeLabel(m_client, "Label1", QStringLiteral("I(max) = 0,000 A"), {16, 171}, font());
    m_label1->setToolTip(QStringLiteral("This is the maximum current at a CCU output. "));
    m_label1->hide();

    for (int k = 0; k < kSlotCount; ++k) {
        auto* speaker = new TagPicture(k, m_client);
        speaker->setObjectName(QStringLiteral("Image%1").arg(k + 2));
        speaker->setGeometry(546, 111 + 80 * k, 70, 80);
        speaker->setPixmap(Picture(QStringLiteral("speaker"), devicePixelRatioF()));
        speaker->setToolTip(QStringLiteral("Setup your device"));
        connect(speaker, &TagPicture::clicked, this,
                [this](int slot) { command([this, slot] { Image2Click(slot); }); });
        m_slots[std::size_t(k)].picture = speaker;
    }

    QFrame* palette1 = MakePanel(m_client, "Panel1", {8, 210, 65, 295});
    struct PaletteEntry {
        const char* name;
        int top;
    };
    const PaletteEntry paletteEntries[] = {
        {"Image8", 8},        {"Image_Icon2", 56},  {"Image_Icon3", 104},
        {"Image_Icon4", 154}, {"Image_Icon5", 200}, {"Image_Icon6", 246},
    };
    for (int kind = 0; kind < 6; ++kind) {
        const PaletteEntry& e = paletteEntries[kind];
        auto* picture = new PaletteSource(kind, palette1);
        picture->setObjectName(QString::fromLatin1(e.name));
        picture->setGeometry(8, e.top, 50, 40);
        picture->setPixmap(PalettePicture(kind, devicePixelRatioF()));
        picture->setToolTip(ToQString(PaletteHint(kind)));
    }

    MakeLabel(m_client, "Label4",
              QStringLiteral("The Z9K-Line network is being calculated for a single CCU output!"),
              {8, 577}, ArialPx(13, true));
    auto* version = MakeLabel(m_client, "Label_Version", ToQString(kVersionText), {622, 577},
                              ArialPx(11, true));
    SetTextColour(version, QColor(128, 128, 128));

    MakeButton(m_client, "Button1", QStringLiteral("Start Z9K System Check"), {8, 597, 703, 25},
               {});
    MakeButton(m_client, "Button2", QStringLiteral("Save"), {8, 628, 120, 25},
               QStringLiteral("All settings will be saved in a file. "));
    MakeButton(m_client, "Button3", QStringLiteral("Load"), {135, 628, 120, 25},
               QStringLiteral(
                   "A file is loaded into the program. All current settings will be deleted! "));
    MakeButton(m_client, "Button5", QStringLiteral("Delete all Settings "), {261, 628, 120, 25},
               QStringLiteral("All settings will be deleted! "));
    MakeButton(m_client, "Button4", QStringLiteral("Screenshot to File"), {387, 628, 120, 25},
               QStringLiteral("The user interface is saved as a PNG file. "));
    MakeButton(m_client, "Button7", QStringLiteral("Online Help!"), {550, 628, 75, 25},
               QStringLiteral("The web page with the online help will be opened in the browser! "));
    MakeButton(m_client, "Button6", QStringLiteral("Update?"), {635, 628, 75, 25},
               QStringLiteral("Searching for a new update! "));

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

// The 54 cell pictures with their length labels, created after the design-time
// controls so they lie on top (column 8 covers the left edge of the speaker pictures).
void TForm1::createGrid() {
    for (int i = 0; i < kCellCount; ++i) {
        const int zeile = CellRow(i);
        const int spalte = CellColumn(i);
        auto* picture = new CellPicture(i, &TForm1::Image1DragOver, m_client);
        picture->setObjectName(QStringLiteral("Cell%1").arg(i));
        picture->setGeometry(108 + 50 * spalte, 111 + 80 * zeile, 50, 80);
        connect(picture, &CellPicture::clicked, this,
                [this](int cell) { command([this, cell] { Image1Click(cell); }); });
        connect(picture, &CellPicture::dropped, this, [this](int cell, std::int32_t kind) {
            command([this, cell, kind] { Image1DragDrop(cell, kind); });
        });

        auto* length = new QLabel(QStringLiteral("0 m"), m_client);
        length->setObjectName(QStringLiteral("Laenge%1").arg(i));
        length->setGeometry(108 + 50 * spalte, 118 + 80 * zeile, 50, length->sizeHint().height());
        length->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // The label covers the top of its cell picture and, like every label, takes no
        // drop and no click: neither reaches the cell through it.

        m_cells[std::size_t(i)] = CellView{picture, length};
        ShowCell(i);
    }
}

void TForm1::createSlots() {
    QFont bold = font();
    bold.setBold(true);
    for (int k = 0; k < kSlotCount; ++k) {
        SlotView& v = m_slots[std::size_t(k)];
        v.label_typ = MakeLabel(m_client, "", QString::fromLatin1(kWithoutSpeaker.data()),
                                {608, 116 + 80 * k}, bold);
        v.label_typ->setObjectName(QStringLiteral("label_typ%1").arg(k));
        v.label_Uin = MakeLabel(m_client, "", QStringLiteral("U(in,min) = 40,0 V"),
                                {608, 136 + 80 * k}, font());
        v.label_Uin->setObjectName(QStringLiteral("label_Uin%1").arg(k));
        v.label_Uin->hide();
        v.label_gain = MakeLabel(m_client, "", QStringLiteral("a(audio) = 0,0 dB"),
                                 {608, 156 + 80 * k}, font());
        v.label_gain->setObjectName(QStringLiteral("label_gain%1").arg(k));
        v.label_gain->hide();
    }
}

} // namespace z9k::gui
