// Z9K System Check - the "Worst-Case Conditions" dialog: the lowest voltage the CCU
// delivers and the temperature of the conductors, under which the schedule and the
// report work out the exact figures.
#pragma once

#include "model/Conditions.h"

#include <QDialog>

#include <optional>

class QLineEdit;

namespace z9k::gui {

class Prompter;

// The caller sets the conditions with setConditions, calls exec() and takes conditions()
// when the result is QDialog::Accepted. OK takes both fields only when both are numbers
// within their bounds; otherwise a box names the field and its bounds, and the dialog
// stays open with that field in focus.
class ConditionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConditionsDialog(Prompter& prompter, QWidget* parent = nullptr);

    void setConditions(const Conditions& conditions);
    const Conditions& conditions() const { return m_conditions; }

    QLineEdit* supplyField() const { return m_supply; }
    QLineEdit* temperatureField() const { return m_temperature; }

    // "OK": true when the fields were taken and the dialog accepted.
    bool takeFields();
    // "Defaults": 40.0 V and 20 °C in the fields.
    void showDefaults();

protected:
    // Opens with the voltage in focus and its text selected, so typing replaces it.
    void showEvent(QShowEvent* event) override;

private:
    // The field's value at its resolution, or nothing after a box that says why.
    std::optional<double> fieldValue(QLineEdit* field, const QString& what, double minimum,
                                     double maximum, int decimals, const QString& unit);

    Prompter& m_prompter;
    Conditions m_conditions;
    QLineEdit* m_supply = nullptr;
    QLineEdit* m_temperature = nullptr;
};

} // namespace z9k::gui
