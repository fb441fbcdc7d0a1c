/*
 * Runs the dialog that edits the worst-case supply voltage and conductor temperature.
 * setConditions writes a value into both fields and into m_conditions. "Defaults" only refills the
 * fields. "OK" runs takeFields, which reads each field through fieldValue: the value is parsed,
 * rounded to the field's resolution and checked against its bounds. m_conditions changes, and the
 * dialog is accepted, only when both fields pass; otherwise a box explains why and the failing
 * field gets the focus.
 */
#include "dialogs/ConditionsDialog.h"

#include "gui/ErrorReport.h"
#include "gui/Locale.h"
#include "gui/Prompter.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace z9k::gui {

ConditionsDialog::ConditionsDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter) {
    setObjectName(QStringLiteral("ConditionsDialog"));
    setWindowTitle(tr("Worst-Case Conditions"));

    auto* layout = new QVBoxLayout(this);
    // The figures in the user's notation, as the fields show theirs.
    const Conditions check;
    auto* intro =
        new QLabel(tr("The cable schedule and the report work out the exact figures under "
                      "these conditions. The specified check always runs at %1 and %2.")
                       .arg(ToQString(SupplyText(check.supplyVoltage, DecimalSeparator())),
                            ToQString(TemperatureText(check.temperature, DecimalSeparator()))),
                   this);
    intro->setObjectName(QStringLiteral("ConditionsIntro"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    m_supply = new QLineEdit(this);
    m_supply->setObjectName(QStringLiteral("ConditionsSupply"));
    m_supply->setToolTip(
        tr("The lowest voltage the CCU delivers, on its batteries "
           "say: %1 to %2 V.")
            .arg(Fixed(kMinimumSupplyVoltage, 1), Fixed(kMaximumSupplyVoltage, 1)));
    m_temperature = new QLineEdit(this);
    m_temperature->setObjectName(QStringLiteral("ConditionsTemperature"));
    m_temperature->setToolTip(
        tr("The temperature of the conductors: %1 to %2 \u00B0"
           "C.")
            .arg(Fixed(kMinimumTemperature, 0), Fixed(kMaximumTemperature, 0)));
    form->addRow(tr("Lowest CCU output voltage (V):"), m_supply);
    form->addRow(tr("Conductor temperature (\u00B0"
                    "C):"),
                 m_temperature);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ConditionsOk"));
    buttons->button(QDialogButtonBox::RestoreDefaults)->setText(tr("&Defaults"));
    layout->addWidget(buttons);
    // OK runs takeFields inside Guarded with m_prompter, so a failure thrown while taking the
    // fields does not leave the slot. The dialog closes only when takeFields itself calls
    // accept().
    connect(buttons, &QDialogButtonBox::accepted, this,
            [this] { Guarded(m_prompter, this, [this] { takeFields(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            [this] { showDefaults(); });
    // Until a caller sets conditions, both the fields and m_conditions hold the default
    // Conditions.
    setConditions(Conditions{});
}

void ConditionsDialog::setConditions(const Conditions& conditions) {
    // The stored value changes here and not as the user types, so conditions() keeps this value
    // until OK succeeds.
    m_conditions = conditions;
    m_supply->setText(Fixed(conditions.supplyVoltage, kSupplyDecimals));
    m_temperature->setText(Fixed(conditions.temperature, kTemperatureDecimals));
    // Typing replaces a value rather than running on from it ("40.0036").
    m_supply->selectAll();
    m_temperature->selectAll();
}

void ConditionsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_supply->setFocus(Qt::OtherFocusReason);
    m_supply->selectAll();
}

void ConditionsDialog::showDefaults() {
    // setConditions also overwrites m_conditions, so the old value is put back afterwards. The
    // defaults only become the result if OK then takes them from the fields.
    const Conditions kept = m_conditions;
    setConditions(Conditions{});
    m_conditions = kept;
}

std::optional<double> ConditionsDialog::fieldValue(QLineEdit* field, const QString& what,
                                                   double minimum, double maximum, int decimals,
                                                   const QString& unit) {
    const auto value = ParseNumber(field->text());
    QString problem;
    // A parsed infinity or NaN is reported like text that is not a number.
    if (!value || !std::isfinite(*value)) {
        problem = tr("\"%1\" is not a valid number for the %2.").arg(field->text(), what);
    } else {
        // Kept at the resolution a project file stores.
        const double scale = std::pow(10.0, decimals);
        // The value is rounded before the bounds test. With 1 decimal, 40.04 becomes round(400.4)
        // / 10 = 40.0, and it is 40.0 that is compared and returned.
        const double rounded = std::round(*value * scale) / scale;
        if (rounded >= minimum && rounded <= maximum) {
            return rounded;
        }
        problem =
            tr("The %1 %2 %3 lies outside %4 to %5 %3.")
                .arg(what, Fixed(rounded, decimals), unit, Fixed(minimum, 1), Fixed(maximum, 1));
    }
    m_prompter.error(this, tr("Error!"), problem);
    // The failing field gets the focus back with its text selected, so the next typing replaces
    // the bad entry.
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    return std::nullopt;
}

bool ConditionsDialog::takeFields() {
    const auto supply = fieldValue(m_supply, tr("lowest CCU output voltage"), kMinimumSupplyVoltage,
                                   kMaximumSupplyVoltage, kSupplyDecimals, QStringLiteral("V"));
    // The voltage is checked first. If it fails, the temperature is not read, so only one box
    // appears per click.
    if (!supply) {
        return false;
    }
    const auto temperature =
        fieldValue(m_temperature, tr("conductor temperature"), kMinimumTemperature,
                   kMaximumTemperature, kTemperatureDecimals, QStringLiteral("\u00B0C"));
    if (!temperature) {
        return false;
    }
    // Both values are stored together, and only after both passed. A failed OK leaves the earlier
    // conditions unchanged.
    m_conditions = Conditions{*supply, *temperature};
    accept();
    return true;
}

} // namespace z9k::gui
