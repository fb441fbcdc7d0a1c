/*
 * Runs the speaker model dialog, in which a column of exclusive radio rows (one per catalogue
 * entry) and a gain slider edit the public record Lautsprecher directly. Checking a row applies
 * that catalogue model to the record through ApplySpeakerModel. Moving the slider writes the gain
 * converted from its position and refreshes the gain label. Each time the program shows the
 * dialog, FormActivate moves both controls to the record's values, so only a control that actually
 * moves rewrites the record. Every handler runs inside Guarded with the prompter.
 */
#include "dialogs/DLG_Schallzeile.h"

#include "gui/Controls.h"
#include "gui/ErrorReport.h"
#include "gui/Locale.h"
#include "gui/Prompter.h"
#include "gui/RadioTabStop.h"
#include "model/SpeakerModels.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>

#include <algorithm>

namespace z9k::gui {
namespace {

constexpr int kClientWidth = 254;
constexpr int kClientHeight = 269;

} // namespace

TForm3::TForm3(Prompter& prompter, QWidget* parent) : QDialog(parent), m_prompter(prompter) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(tr("Speaker Model"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(ArialPx(11));
    SetColours(this, kFormColour);
    setFixedSize(kClientWidth, kClientHeight);
    BuildControls();
    WithoutDefaultButton(this);

    // Row 0 is selected at first and the slider stands at 0 dB.
    m_rowButtons[0]->setChecked(true);
    // Must follow the setChecked above, so that the single tab stop lands on the row that is
    // checked.
    KeepOneTabStop(m_rowButtons, m_rowButtons[0]);
    ShowGain();

    // In an exclusive group a change of row emits idToggled twice, once for the row let go and
    // once for the new one; acting only on the checked call runs RadioGroup1Click once per change.
    connect(m_rows, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) {
            Guarded(m_prompter, this, [this] { RadioGroup1Click(); });
        }
    });
    // valueChanged fires only when the position really differs, which is what lets FormActivate
    // leave an unmoved slider's gain alone.
    connect(m_trackBar1, &QSlider::valueChanged, this,
            [this] { Guarded(m_prompter, this, [this] { TrackBar1Change(); }); });
    connect(m_button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_button2, &QPushButton::clicked, this, &QDialog::reject);
    FitLabelsText(this);
}

void TForm3::BuildControls() {
    m_radioGroup1 = new QGroupBox(tr("Speaker Model"), this);
    m_radioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    m_radioGroup1->setGeometry(8, 4, 238, 149);
    SetColours(m_radioGroup1, kSilver);
    m_rows = new QButtonGroup(this);
    m_rows->setExclusive(true);
    // Rows index m_rowButtons, which has 8 slots, and the tab order below names rows 0 to 7, so
    // the catalogue count has to be 8.
    for (int row = 0; row < kSpeakerModelCount; ++row) {
        const auto& model = SpeakerCatalogue()[std::size_t(row)];
        // The empty slot's entry is a text in the user's language; the models' are names.
        const QString text =
            model.listText == kWithoutSpeaker
                ? QString::fromStdString(WithoutSpeakerText())
                : QString::fromUtf8(model.listText.data(), qsizetype(model.listText.size()));
        auto* button = new QRadioButton(text, m_radioGroup1);
        button->setObjectName(QStringLiteral("RadioGroup1_%1").arg(row));
        // One column, the rows spread evenly below the caption.
        button->setGeometry(8, 16 + 16 * row, 222, 16);
        m_rows->addButton(button, row);
        m_rowButtons[std::size_t(row)] = button;
    }

    m_button1 = new QPushButton(tr("Save Speaker Data"), this);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setGeometry(8, 239, 153, 25);
    m_button2 = new QPushButton(tr("Abort"), this);
    m_button2->setObjectName(QStringLiteral("Button2"));
    m_button2->setGeometry(167, 239, 79, 25);

    auto* panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel1->setGeometry(8, 159, 238, 74);

    const QFont bold = TahomaPx(11, true);
    MakeLabel(panel1, "Label1", tr("Audio Input Gain:"), QPoint(8, 4), bold);
    m_label2 = new QLabel(panel1);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(111, 4, 120, m_label2->sizeHint().height());

    m_trackBar1 = new QSlider(Qt::Horizontal, panel1);
    m_trackBar1->setObjectName(QStringLiteral("TrackBar1"));
    m_trackBar1->setGeometry(3, 23, 230, 27);
    m_trackBar1->setRange(kGainSliderMinimum, kGainSliderMaximum);
    m_trackBar1->setSingleStep(1);
    m_trackBar1->setPageStep(6);
    // Six positions per 3 dB make one single step 0.5 dB, and a page step one scale label.
    m_trackBar1->setTickInterval(6); // every 3 dB, under the scale labels
    m_trackBar1->setTickPosition(QSlider::TicksBelow);
    m_trackBar1->setValue(0);

    const struct {
        const char* name;
        const char* text;
        int left;
    } scale[] = {{"Label3", "-12dB", 3},
                 {"Label4", "-9 dB", 54},
                 {"Label5", "-6 dB", 103},
                 {"Label6", "-3 dB", 159},
                 {"Label7", "0 dB", 208}};
    for (const auto& s : scale) {
        MakeLabel(panel1, s.name, QString::fromLatin1(s.text), QPoint(s.left, 56), bold);
    }

    // The list is one stop: its selected row.
    QWidget* order[] = {m_rowButtons[0], m_rowButtons[1], m_rowButtons[2], m_rowButtons[3],
                        m_rowButtons[4], m_rowButtons[5], m_rowButtons[6], m_rowButtons[7],
                        m_button1,       m_button2,       m_trackBar1};
    // Chains each widget to the next; setTabOrder takes pairs, so the list is walked from its
    // second entry.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void TForm3::showEvent(QShowEvent* event) {
    // Only a show the program asks for (exec) reloads the controls; a spontaneous show from the
    // window system, such as a restore, leaves them as the user left them.
    if (!event->spontaneous()) {
        FormActivate();
        // Centred over the main window at every opening.
        setAttribute(Qt::WA_Moved, false);
    }
    QDialog::showEvent(event);
}

int TForm3::ItemIndex() const {
    return m_rows->checkedId();
}

void TForm3::SetItemIndex(int index) {
    // Out-of-range input is pulled to the ends: 9 becomes 7 and -5 becomes -1 (no row).
    index = std::clamp(index, -1, kSpeakerModelCount - 1);
    // An unchanged selection returns here, so the record's model values are not applied again.
    if (index == ItemIndex()) {
        return;
    }
    if (index >= 0) {
        m_rowButtons[std::size_t(index)]->setChecked(true); // runs RadioGroup1Click
        return;
    }
    // An exclusive group refuses to clear its last button; let go of it for a moment.
    m_rows->setExclusive(false);
    // A button is checked here, since the index is -1 and differs from the current one.
    m_rows->checkedButton()->setChecked(false);
    m_rows->setExclusive(true);
    // Called directly, because the constructor's connection ignores the unchecked toggle and no
    // row becomes checked; the record then gets model index -1.
    RadioGroup1Click();
}

void TForm3::FormActivate() {
    Guarded(m_prompter, this, [&] {
        // Sets the row before the gain, so that applying a model cannot overwrite the gain that is
        // loaded next.
        SetItemIndex(Lautsprecher.typ);
        ShowGain();
        // Moving the slider runs TrackBar1Change; a slider already in place leaves the
        // gain as it is, even when it is no multiple of 0.5 dB.
        m_trackBar1->setValue(SliderPositionForGain(Lautsprecher.gain));
        // The dialog opens on its first stop, the list.
        QAbstractButton* row = m_rows->checkedButton();
        (row != nullptr ? row : m_rowButtons[0])->setFocus(Qt::OtherFocusReason);
    });
}

void TForm3::RadioGroup1Click() {
    Guarded(m_prompter, this, [&] {
        // ItemIndex may be -1 here when SetItemIndex has cleared the list.
        ApplySpeakerModel(Lautsprecher, ItemIndex());
        QAbstractButton* row = m_rows->checkedButton();
        // With no row checked, row 0 keeps the tab stop so that the list stays reachable by Tab.
        KeepOneTabStop(m_rowButtons, row != nullptr ? row : m_rowButtons[0]);
    });
}

void TForm3::TrackBar1Change() {
    Guarded(m_prompter, this, [&] {
        // The slider position is the source of the gain; the label follows from the record, not
        // from the slider.
        Lautsprecher.gain = GainForSliderPosition(m_trackBar1->value());
        ShowGain();
    });
}

void TForm3::ShowGain() {
    // One decimal with a unit, so a gain of -4.5 shows as "-4.5 dB".
    SetLabelText(m_label2, Fixed(Lautsprecher.gain, 1) + QStringLiteral(" dB"));
}

} // namespace z9k::gui
