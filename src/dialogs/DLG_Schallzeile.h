// Z9K System Check - the speaker model dialog: which loudspeaker model sits at the end of
// a row (or none), and the gain of its audio input.
#pragma once

#include "model/Definitionen.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace z9k::gui {

class Prompter;

// Created once by the main window and reused. The caller copies a slot into Lautsprecher,
// calls exec() and copies Lautsprecher back when the result is QDialog::Accepted ("Save
// Speaker Data"); "Abort", Escape and the close box reject it.
//
// The list and the slider keep their positions between uses, and opening changes the
// record only where it moves them: a row that is already selected leaves the record's
// model values alone, a slider that is already in place leaves its gain alone.
class TForm3 : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(Prompter& prompter, QWidget* parent = nullptr);

    z9k::TKR_XX Lautsprecher;

    void FormActivate();
    void RadioGroup1Click();
    void TrackBar1Change();

    // The selected list row, -1 when none is.
    int ItemIndex() const;
    // Selects a list row, limited to -1 (none) ... 7; a changed selection runs
    // RadioGroup1Click.
    void SetItemIndex(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ShowGain();

    Prompter& m_prompter;
    QGroupBox* m_radioGroup1 = nullptr;
    QButtonGroup* m_rows = nullptr;
    std::array<QRadioButton*, 8> m_rowButtons{};
    QPushButton* m_button1 = nullptr;
    QPushButton* m_button2 = nullptr;
    QLabel* m_label2 = nullptr;
    QSlider* m_trackBar1 = nullptr;
};

} // namespace z9k::gui
