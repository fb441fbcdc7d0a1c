#include "dialogs/DLG_Leitung.h"

#include "gui/Controls.h"
#include "gui/ErrorReport.h"
#include "gui/FieldRules.h"
#include "gui/GridControls.h"
#include "gui/Locale.h"
#include "gui/Pictures.h"
#include "gui/Prompter.h"
#include "gui/RadioTabStop.h"
#include "model/CableData.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <stdexcept>

namespace z9k::gui {
namespace {

// The client area; the window manager adds its frame. With the 30 pixel frame the layout
// was drawn for, the window is 270 pixels high with the cable panel and 150 without it.
// Sizing the client area rather than the frame keeps every control inside the window
// whatever frame the platform draws.
constexpr int kClientWidth = 361;
constexpr int kClientHeightWithCable = 240;
constexpr int kClientHeightKindOnly = 120;
constexpr int kButtonTopWithCable = 208;
constexpr int kButtonTopKindOnly = 86; // where the cable panel starts

// A field text that is not a number (or a value out of reach): the handler stops, the
// field keeps its text and the focus, and the error report names the text.
class InputError : public std::runtime_error {
public:
    explicit InputError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace

const QString TForm2::kUndefined = QStringLiteral("\u2013");

template <class F> bool TForm2::Handle(F&& body) {
    bool done = false;
    Guarded(m_prompter, this, [&] {
        body();
        done = true;
    });
    return done;
}

TForm2::TForm2(Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_fieldRules(new FieldRules(this)) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(tr("Installation Cable Data "));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(ArialPx(11));
    SetColours(this, kFormColour);
    BuildControls();
    WithoutDefaultButton(this);

    // RadioButton1 is selected at first, with the layout of its kind.
    m_radioButtons[0]->setChecked(true);
    ApplyKindLayout(true);
    KeepOneTabStop(m_radioButtons, m_radioButtons[0]);

    for (QRadioButton* b : m_radioButtons) {
        connect(b, &QRadioButton::toggled, this, [this, b](bool checked) {
            if (checked) {
                RadioButton1Click(b);
            }
        });
    }
    using Click = void (TForm2::*)();
    static constexpr Click imageClicks[6] = {&TForm2::Image_Icon1Click, &TForm2::Image_Icon2Click,
                                             &TForm2::Image_Icon3Click, &TForm2::Image_Icon4Click,
                                             &TForm2::Image_Icon5Click, &TForm2::Image_Icon6Click};
    for (TagPicture* image : m_imageIcons) {
        connect(image, &TagPicture::clicked, this,
                [this](int kind) { (this->*imageClicks[kind])(); });
    }
    connect(m_button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(m_button2, &QPushButton::clicked, this, &QDialog::reject);

    m_fieldRules->add(
        m_editQuerschnitt, [this](QChar& key) { Edit_QuerschnittKeyPress(m_editQuerschnitt, key); },
        [this] { Edit_QuerschnittExit(); });
    m_fieldRules->add(
        m_editDurchmesser, [this](QChar& key) { Edit_QuerschnittKeyPress(m_editDurchmesser, key); },
        [this] { Edit_DurchmesserExit(); });
    m_fieldRules->add(
        m_editLaenge, [this](QChar& key) { Edit_LaengeKeyPress(key); },
        [this] { Edit_LaengeExit(); });
    m_fieldRules->add(
        m_editWiderstand, [this](QChar& key) { Edit_WiderstandKeyPress(key); },
        [this] { Edit_WiderstandExit(); });
    // textEdited comes from the user's typing, pasting and deleting, never from setText.
    for (QLineEdit* field :
         {m_editQuerschnitt, m_editDurchmesser, m_editLaenge, m_editWiderstand}) {
        connect(field, &QLineEdit::textEdited, this,
                [this, field] { m_editedFields.insert(field); });
    }
    FitLabelsText(this);
}

void TForm2::BuildControls() {
    m_panel1 = MakePanel(this, "Panel1", QRect(8, 8, 345, 72));
    const qreal dpr = devicePixelRatioF();
    for (int kind = 0; kind < 6; ++kind) {
        auto* image = new TagPicture(kind, m_panel1);
        image->setObjectName(QStringLiteral("Image_Icon%1").arg(kind + 1));
        image->setPixmap(PalettePicture(kind, dpr));
        image->setGeometry(8 + 56 * kind, 8, 50, 40);
        image->setToolTip(ToQString(PaletteHint(kind)));
        m_imageIcons[std::size_t(kind)] = image;

        auto* radio = new FocusFramedRadioButton(m_panel1);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(kind + 1));
        radio->setProperty("tag", kind);
        m_radioButtons[std::size_t(kind)] = radio;
    }
    // The buttons sit under the middle of their pictures, so not quite evenly spaced.
    const int radioLeft[6] = {26, 84, 138, 194, 250, 306};
    for (std::size_t k = 0; k < 6; ++k) {
        m_radioButtons[k]->setGeometry(radioLeft[k], 50, 15, 17);
    }
    for (std::size_t k = 2; k < 6; ++k) {
        m_imageIcons[k]->hide();
        m_radioButtons[k]->hide();
    }

    m_panel2 = MakePanel(this, "Panel2", QRect(8, 86, 345, 116));
    struct Row {
        const char* label;
        const char* labelName;
        int labelTop;
        const char* edit;
        int editTop;
        const char* unit;
        const char* unitName;
        int unitTop;
    };
    const Row rows[4] = {
        {QT_TR_NOOP("Cable Cross Section:"), "Label_Querschnitt", 8, "Edit_Querschnitt", 4, "mm ",
         "Label_EinheitQuerschnitt", 8},
        {QT_TR_NOOP("Cable Diameter:"), "Label_Durchmesser", 35, "Edit_Durchmesser", 32, "mm ",
         "Label_EinheitDurchmesser", 36},
        {QT_TR_NOOP("Cable Length:"), "Label_Laenge", 64, "Edit_Laenge", 60, "m",
         "Label_EinheitLaenge", 64},
        {QT_TR_NOOP("Line Resistance:"), "Label_Widerstand", 92, "Edit_Widerstand", 88, "Ohm",
         "Label_EinheitWiderstand", 92},
    };
    std::array<QLineEdit*, 4> edits{};
    std::array<QLabel*, 4> units{};
    for (std::size_t i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        auto* label = new QLabel(tr(r.label), m_panel2);
        label->setObjectName(QString::fromLatin1(r.labelName));
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setGeometry(0, r.labelTop, 122, label->sizeHint().height());

        auto* edit = new QLineEdit(m_panel2);
        edit->setObjectName(QString::fromLatin1(r.edit));
        edit->setAlignment(Qt::AlignRight);
        edit->setGeometry(128, r.editTop, 57, 22);
        edits[i] = edit;

        units[i] = MakeLabel(m_panel2, r.unitName, QString::fromLatin1(r.unit),
                             QPoint(191, r.unitTop), font());
    }
    MakeExponent(units[0], "Label_Hoch2", QStringLiteral("2"), QPoint(208, 4), ArialPx(8));
    m_editQuerschnitt = edits[0];
    m_editDurchmesser = edits[1];
    m_editLaenge = edits[2];
    m_editWiderstand = edits[3];

    m_button1 = new QPushButton(tr("Save Cable Data"), this);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setGeometry(8, kButtonTopWithCable, 264, 25);
    m_button2 = new QPushButton(tr("Abort"), this);
    m_button2->setObjectName(QStringLiteral("Button2"));
    m_button2->setGeometry(278, kButtonTopWithCable, 75, 25);

    // The selected kind button, the two buttons, then the cable panel; from the diameter
    // the chain wraps round to the kind buttons.
    QWidget* order[] = {m_radioButtons[0], m_radioButtons[1], m_radioButtons[2], m_radioButtons[3],
                        m_radioButtons[4], m_radioButtons[5], m_button1,         m_button2,
                        m_editQuerschnitt, m_editLaenge,      m_editWiderstand,  m_editDurchmesser};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void TForm2::setBeep(std::function<void()> beep) {
    m_fieldRules->setBeep(std::move(beep));
}

void TForm2::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        FormActivate();
        // Centred over the main window at every opening (QDialog does it for a dialog
        // that has not been moved by code).
        setAttribute(Qt::WA_Moved, false);
    }
    QDialog::showEvent(event);
}

void TForm2::FormActivate() {
    Handle([&] {
        // Rewriting the fields and choosing the focus are no exits.
        const auto quiet = m_fieldRules->quietFocus();
        m_failedField = nullptr;
        m_editedFields.clear();
        m_editQuerschnitt->setText(Fixed(Datenfeld.querschnitt, 2));
        m_editLaenge->setText(Fixed(Datenfeld.laenge, 2));
        ShowResistanceFromLength();
        ShowDiameterFromCrossSection();

        // Only the kinds the cell's row accepts are offered.
        for (int kind = 0; kind < 6; ++kind) {
            const bool allowed = KindAllowedInRow(Datenfeld.zeile, kind);
            m_imageIcons[std::size_t(kind)]->setVisible(allowed);
            m_radioButtons[std::size_t(kind)]->setVisible(allowed);
        }
        if (Datenfeld.typ >= 0 && Datenfeld.typ < 6) {
            SelectKind(Datenfeld.typ);
        }

        // The dialog opens on its first stop, the selected kind button, so every use
        // starts alike, whatever the last one left.
        QWidget* first = m_button1;
        for (QRadioButton* b : m_radioButtons) {
            if (b->isChecked() && !b->isHidden()) {
                first = b;
            }
        }
        first->setFocus(Qt::OtherFocusReason);
    });
}

void TForm2::SelectKind(int kind) {
    // Selecting a button that was not selected yet runs RadioButton1Click.
    m_radioButtons[std::size_t(kind)]->setChecked(true);
}

void TForm2::RadioButton1Click(QRadioButton* Sender) {
    Handle([&] {
        const int kind = Sender->property("tag").toInt();
        Datenfeld.typ = kind;
        // The cable values stay in Datenfeld when the panel hides.
        ApplyKindLayout(kind == Leitung_Horizontal);
        KeepOneTabStop(m_radioButtons, Sender);
    });
}

void TForm2::ApplyKindLayout(bool cablePanel) {
    m_panel2->setVisible(cablePanel);
    const int top = cablePanel ? kButtonTopWithCable : kButtonTopKindOnly;
    m_button1->move(m_button1->x(), top);
    m_button2->move(m_button2->x(), top);
    setFixedSize(kClientWidth, cablePanel ? kClientHeightWithCable : kClientHeightKindOnly);
}

void TForm2::Image_Icon1Click() {
    Handle([&] { SelectKind(0); });
}
void TForm2::Image_Icon2Click() {
    Handle([&] { SelectKind(1); });
}
void TForm2::Image_Icon3Click() {
    Handle([&] { SelectKind(2); });
}
void TForm2::Image_Icon4Click() {
    Handle([&] { SelectKind(3); });
}
void TForm2::Image_Icon5Click() {
    Handle([&] { SelectKind(4); });
}
void TForm2::Image_Icon6Click() {
    Handle([&] { SelectKind(5); });
}

QString TForm2::MinimumText() const {
    return QStringLiteral("0") + DecimalSeparatorChar() + QStringLiteral("1");
}

double TForm2::ValueOf(const QLineEdit* field) const {
    const QString text = field->text();
    if (auto value = ParseNumber(text)) {
        return *value;
    }
    QString what;
    if (field == m_editQuerschnitt) {
        what = tr("cable cross section");
    } else if (field == m_editDurchmesser) {
        what = tr("cable diameter");
    } else if (field == m_editLaenge) {
        what = tr("cable length");
    } else {
        what = tr("line resistance");
    }
    throw InputError(tr("\"%1\" is not a valid number for the %2.").arg(text, what));
}

void TForm2::ShowResistanceFromLength() {
    if (auto widerstand = LoopResistance(Datenfeld.laenge, Datenfeld.spezifisch,
                                         Datenfeld.querschnitt, Precision::Extended)) {
        Datenfeld.widerstand = *widerstand;
        m_editWiderstand->setText(Fixed(*widerstand, 3));
    } else {
        // Undefined: nothing to store, and nothing that pretends to be a value.
        m_editWiderstand->setText(kUndefined);
    }
}

void TForm2::ShowDiameterFromCrossSection() {
    const auto diameter = DiameterFromCrossSection(Datenfeld.querschnitt);
    m_editDurchmesser->setText(diameter ? Fixed(*diameter, 2) : kUndefined);
}

void TForm2::Edit_QuerschnittExit() {
    QLineEdit* field = m_editQuerschnitt;
    if (!m_editedFields.contains(field)) {
        return;
    }
    const bool done = Handle([&] {
        if (field->text().isEmpty() || ValueOf(field) < kMinimumCrossSection) {
            field->setText(MinimumText());
        }
        Datenfeld.querschnitt = ValueOf(field);
        field->setText(Fixed(Datenfeld.querschnitt, 2));
        ShowDiameterFromCrossSection();
        ShowResistanceFromLength();
    });
    ExitEnded(field, done);
}

void TForm2::Edit_DurchmesserExit() {
    QLineEdit* field = m_editDurchmesser;
    if (!m_editedFields.contains(field)) {
        return;
    }
    const bool done = Handle([&] {
        if (field->text() == kUndefined) {
            return;
        }
        if (field->text().isEmpty() || ValueOf(field) < kMinimumDiameter) {
            field->setText(MinimumText());
        }
        const auto querschnitt = CrossSectionFromDiameter(ValueOf(field));
        if (!querschnitt) {
            throw InputError(tr("The cable diameter %1 is too large.").arg(field->text()));
        }
        Datenfeld.querschnitt = *querschnitt;
        m_editQuerschnitt->setText(Fixed(Datenfeld.querschnitt, 2));
        // The diameter keeps the text as typed.
        ShowResistanceFromLength();
    });
    ExitEnded(field, done);
}

void TForm2::Edit_LaengeExit() {
    QLineEdit* field = m_editLaenge;
    if (!m_editedFields.contains(field)) {
        return;
    }
    const bool done = Handle([&] {
        if (field->text().isEmpty()) {
            field->setText(QStringLiteral("0"));
        }
        Datenfeld.laenge = ValueOf(field);
        field->setText(Fixed(Datenfeld.laenge, 2));
        ShowResistanceFromLength();
    });
    ExitEnded(field, done);
}

void TForm2::Edit_WiderstandExit() {
    QLineEdit* field = m_editWiderstand;
    if (!m_editedFields.contains(field)) {
        return;
    }
    const bool done = Handle([&] {
        if (field->text() == kUndefined) {
            return;
        }
        if (field->text().isEmpty()) {
            field->setText(QStringLiteral("0"));
        }
        Datenfeld.widerstand = ValueOf(field);
        field->setText(Fixed(Datenfeld.widerstand, 3));
        // With a specific resistance of 0 no length has this resistance: the length stays.
        if (auto laenge = LengthFromResistance(Datenfeld.widerstand, Datenfeld.spezifisch,
                                               Datenfeld.querschnitt)) {
            Datenfeld.laenge = *laenge;
            m_editLaenge->setText(Fixed(Datenfeld.laenge, 2));
        }
    });
    ExitEnded(field, done);
}

void TForm2::ExitEnded(QLineEdit* field, bool done) {
    if (done) {
        m_editedFields.remove(field);
        if (m_failedField == field) {
            m_failedField = nullptr;
        }
        return;
    }
    // The field keeps the focus until its text is mended (or the dialog is left with
    // "Abort" or the close box), so a click on "Save Cable Data" cannot pass it by.
    m_failedField = field;
    if (isVisible() && field->isVisibleTo(this)) {
        const auto quiet = m_fieldRules->quietFocus();
        field->setFocus(Qt::OtherFocusReason);
    }
}

void TForm2::Button1Click() {
    // A click on the button has already left the field that had the focus. If that
    // failed, the user has been told and the field has the focus back: stay open.
    if (m_failedField != nullptr && focusWidget() == m_failedField) {
        return;
    }
    const bool done = Handle([&] {
        // Both read before either is stored, so a bad text changes nothing.
        const double querschnitt = ValueOf(m_editQuerschnitt);
        const double laenge = ValueOf(m_editLaenge);
        Datenfeld.querschnitt = querschnitt;
        Datenfeld.laenge = laenge;
    });
    if (done) {
        accept();
    }
}

void TForm2::PostFocusNext() {
    // Queued, so the move happens after the key has been handled.
    QMetaObject::invokeMethod(
        this, [this] { focusNextChild(); }, Qt::QueuedConnection);
}

void TForm2::Edit_QuerschnittKeyPress(QLineEdit* Sender, QChar& Key) {
    Handle([&] {
        if (Key != QChar(kEnterKey)) {
            FilterNumberKey(Key);
            return;
        }
        Key = QChar(kSwallowedKey);
        const double minimum =
            Sender == m_editDurchmesser ? kMinimumDiameter : kMinimumCrossSection;
        const QString text = Sender->text();
        if (text == kUndefined || (!text.isEmpty() && ValueOf(Sender) >= minimum)) {
            PostFocusNext();
        } else {
            Sender->setText(MinimumText());
            Key = QChar(kBellKey);
        }
    });
}

void TForm2::Edit_LaengeKeyPress(QChar& Key) {
    Handle([&] {
        if (Key != QChar(kEnterKey)) {
            FilterNumberKey(Key);
            return;
        }
        Key = QChar(kSwallowedKey);
        if (m_editLaenge->text().isEmpty()) {
            m_editLaenge->setText(QStringLiteral("0"));
        }
        PostFocusNext();
    });
}

void TForm2::Edit_WiderstandKeyPress(QChar& Key) {
    Handle([&] {
        if (Key != QChar(kEnterKey)) {
            FilterNumberKey(Key);
            return;
        }
        Key = QChar(kSwallowedKey);
        if (m_editWiderstand->text().isEmpty()) {
            m_editWiderstand->setText(QStringLiteral("0"));
            Key = QChar(kBellKey);
        } else {
            PostFocusNext();
        }
    });
}

} // namespace z9k::gui
