// Z9K System Check - the cable data dialog: the element kind of one grid cell and, for a
// horizontal line, its cross section and length with the diameter and the line
// resistance as derived values that can also be typed.
#pragma once

#include "model/Definitionen.h"

#include <QDialog>
#include <QSet>

#include <array>
#include <functional>

class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace z9k::gui {

class FieldRules;
class Prompter;
class TagPicture;

// Created once by the main window and reused. The caller copies a cell into Datenfeld,
// calls exec() and copies Datenfeld back when the result is QDialog::Accepted ("Save
// Cable Data"); "Abort", Escape and the close box reject it. Between uses the dialog keeps
// its control state; every opening rewrites the fields from Datenfeld and selects its kind.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(Prompter& prompter, QWidget* parent = nullptr);

    z9k::TLeitung Datenfeld;

    // Handlers. Each runs its body guarded: a failure, a text that is not a number among
    // them, goes to the application's error report and ends the handler with Datenfeld
    // as it was.
    void FormActivate();
    void RadioButton1Click(QRadioButton* Sender); // shared by the six kind buttons
    void Image_Icon1Click();
    void Image_Icon2Click();
    void Image_Icon3Click();
    void Image_Icon4Click();
    void Image_Icon5Click();
    void Image_Icon6Click();
    void Edit_QuerschnittExit();
    void Edit_DurchmesserExit();
    void Edit_LaengeExit();
    void Edit_WiderstandExit();
    // A typed character, which the handler may replace: 0 swallows it, 7 (the bell)
    // refuses it with a beep. Enter arrives as 13 and is never inserted.
    void Edit_QuerschnittKeyPress(QLineEdit* Sender, QChar& Key); // cross section, diameter
    void Edit_LaengeKeyPress(QChar& Key);
    void Edit_WiderstandKeyPress(QChar& Key);
    void Button1Click();

    // What a refused key does; QApplication::beep unless a test listens.
    void setBeep(std::function<void()> beep);

    // Shown in a derived field whose value is undefined (a cross section or specific
    // resistance of 0 from a project file). Leaving a field that still shows it changes
    // nothing.
    static const QString kUndefined;

protected:
    void showEvent(QShowEvent* event) override;

private:
    template <class F> bool Handle(F&& body);

    void BuildControls();
    void SelectKind(int kind);
    void ApplyKindLayout(bool cablePanel);
    QString MinimumText() const;
    void PostFocusNext();
    void ExitEnded(QLineEdit* field, bool done);
    double ValueOf(const QLineEdit* field) const;
    void ShowResistanceFromLength();
    void ShowDiameterFromCrossSection();

    Prompter& m_prompter;
    // The key and exit rules of the four fields.
    FieldRules* m_fieldRules;

    QFrame* m_panel1 = nullptr;
    std::array<TagPicture*, 6> m_imageIcons{};
    std::array<QRadioButton*, 6> m_radioButtons{};
    QFrame* m_panel2 = nullptr;
    QLineEdit* m_editQuerschnitt = nullptr;
    QLineEdit* m_editDurchmesser = nullptr;
    QLineEdit* m_editLaenge = nullptr;
    QLineEdit* m_editWiderstand = nullptr;
    QPushButton* m_button1 = nullptr;
    QPushButton* m_button2 = nullptr;

    // The field whose exit failed last and got the focus back; cleared when it is left
    // successfully and at every opening.
    QLineEdit* m_failedField = nullptr;
    // The fields whose text the user changed since the dialog last wrote it. Only their
    // exits take a value from the text: a field that was only passed through shows a
    // rounded value, and deriving from it would change what the user entered.
    QSet<const QLineEdit*> m_editedFields;
};

} // namespace z9k::gui
