// The exact operating point in the main window: hints on the cells of routed paths and on
// the voltage labels, and a marker beside each label whose exact verdict is not shown.
#include "MainWindowFixture.h"

#include "model/ExactCheck.h"
#include "model/Examples.h"
#include "model/NumberFormat.h"

namespace z9k::gui::test {
namespace {

Z9KModel Single(double watts, double metres) {
    Z9KModel m;
    m.cell(0, 0).laenge = metres;
    PlaceTestSpeaker(m, 0, watts);
    return m;
}

class ExactInWindow : public MainWindowTest {
protected:
    void check(const Z9KModel& network) {
        form->model() = network;
        runCheck();
        ASSERT_TRUE(control("Label1")->isVisible());
        exact = ExactOperatingPoint(form->model());
    }
    QLabel* marker(const QString& name) { return label(name); }
    QString number(double value) {
        return QString::fromStdString(
            FormatFixed(value, 3, QLocale().decimalPoint().toStdString()));
    }
    // Every hint's first line: the conditions its exact figures hold for.
    static QString conditions() {
        const QString sep = QLocale().decimalPoint();
        return "Exact figures at 40" + sep + "0 V and 20 \u00B0C, as the check runs:\n";
    }

    // No visible marker covers another visible control of the window, and each lies
    // inside it.
    void expectMarkersCoverNothing() {
        const QRect window = form->rect();
        for (QObject* child : form->children()) {
            auto* m = qobject_cast<QLabel*>(child);
            if (!m || !m->isVisible() || !m->objectName().startsWith("ExactMarker")) {
                continue;
            }
            EXPECT_TRUE(window.contains(m->geometry())) << m->objectName().toStdString();
            for (QObject* other : form->children()) {
                auto* w = qobject_cast<QWidget*>(other);
                if (!w || w == m || !w->isVisible() || w->objectName().startsWith("ExactMarker")) {
                    continue;
                }
                EXPECT_FALSE(w->geometry().intersects(m->geometry()))
                    << m->objectName().toStdString() << " covers " << w->objectName().toStdString();
            }
        }
    }

    ExactResult exact;
};

TEST_F(ExactInWindow, HintsOnRoutedCellsAndVoltageLabels) {
    for (const QLocale::Language language : {QLocale::English, QLocale::German}) {
        SCOPED_TRACE(language);
        QLocale::setDefault(QLocale(language));
        form->ClearScreen();
        check(ExampleBranchNetwork());
        // Routed: row 0, the lead down column 4 and row 2 from column 4 on.
        for (int i = 0; i < kCellCount; ++i) {
            const int r = CellRow(i), c = CellColumn(i);
            const bool routed = r == 0 || (c == 4 && r <= 2) || (r == 2 && c >= 4);
            const QString hint = form->cellView(i).ICON->toolTip();
            if (!routed) {
                EXPECT_TRUE(hint.isEmpty()) << CellName(i);
                continue;
            }
            const ExactCell& cell = exact.cells[std::size_t(i)];
            EXPECT_EQ(hint, conditions() + "Exact current: " + number(cell.current) +
                                " A\nVoltage drop: " + number(cell.drop) + " V")
                << CellName(i);
        }
        // Cell (0, 0) carries both slots, cell (2, 5) with its 200 m only slot 2.
        EXPECT_DOUBLE_EQ(exact.cells[0].current, exact.slots[0].current + exact.slots[2].current);
        EXPECT_DOUBLE_EQ(exact.cells[std::size_t(CellIndex(2, 5))].current, exact.slots[2].current);
        const QString sep = QLocale().decimalPoint();
        EXPECT_EQ(form->slotView(0).label_Uin->toolTip(),
                  conditions() + "Exact: " + number(exact.slots[0].voltage) + " V, " +
                      number(exact.slots[0].voltage - 32.0) + " V above 32" + sep + "0 V");
        EXPECT_EQ(form->slotView(2).label_Uin->toolTip(),
                  conditions() + "Exact: " + number(exact.slots[2].voltage) + " V, " +
                      number(32.0 - exact.slots[2].voltage) + " V below 32" + sep + "0 V");
        // The verdicts agree: no marker; the specified hint of I(max) stays.
        EXPECT_FALSE(marker("ExactMarkerImax")->isVisible());
        for (int k = 0; k < kSlotCount; ++k) {
            EXPECT_FALSE(marker(QStringLiteral("ExactMarkerUin%1").arg(k))->isVisible()) << k;
        }
        EXPECT_EQ(control("Label1")->toolTip(), "This is the maximum current at a CCU output. ");
    }
}

TEST_F(ExactInWindow, MarkerBesideAVoltageThatIsExactlyBelowTheLimit) {
    check(ExampleBlackButExactlyLow());
    QLabel* uin = form->slotView(3).label_Uin;
    EXPECT_EQ(uin->text(), "U(in,min) = 32.1 V");
    EXPECT_EQ(TextColour(uin), QColor(Qt::black)); // the eight passes' verdict stays shown
    QLabel* m = marker("ExactMarkerUin3");
    ASSERT_TRUE(m->isVisible());
    EXPECT_EQ(m->toolTip(), conditions() + "Exact: 31.917 V, 0.083 V below 32.0 V");
    EXPECT_EQ(m->toolTip(), uin->toolTip());
    // Beside the label: to its right, on its line.
    EXPECT_GT(m->geometry().left(), uin->geometry().right());
    EXPECT_LE(m->geometry().left() - uin->geometry().right(), 5);
    EXPECT_TRUE(
        uin->geometry().contains(QPoint(uin->geometry().right(), m->geometry().center().y())));
    EXPECT_FALSE(marker("ExactMarkerImax")->isVisible());
    expectMarkersCoverNothing();
}

TEST_F(ExactInWindow, MarkerBesideICurrentAboveTheLimitExactly) {
    // 112.03 W behind 63.2 m: the eighth pass shows 3.999 A in black, the exact point
    // draws 4.002 A.
    check(Single(112.03, 63.2));
    EXPECT_EQ(control<QLabel>("Label1")->text(), "I(max) = 3.999 A");
    ASSERT_FALSE(exact.imaxOk);
    QLabel* m = marker("ExactMarkerImax");
    ASSERT_TRUE(m->isVisible());
    EXPECT_EQ(m->toolTip(),
              conditions() + "Exact: I(max) = " + number(exact.imax) + " A, above 4.0 A");
    expectMarkersCoverNothing();
}

// The project's worst-case conditions do not change the window's exact figures, which are
// the check's own: the hints say at which conditions, and give those figures.
TEST_F(ExactInWindow, HintsNameTheCheckConditionsAlsoWithOtherWorstCaseConditions) {
    Z9KModel network = ExampleBlackButExactlyLow();
    network.WorstCase = Conditions{36.0, 60.0};
    check(network);
    const QString uin = form->slotView(3).label_Uin->toolTip();
    EXPECT_TRUE(uin.startsWith("Exact figures at 40.0 V and 20 \u00B0C, as the check runs:\n"))
        << uin.toStdString();
    EXPECT_TRUE(uin.endsWith("Exact: 31.917 V, 0.083 V below 32.0 V")) << uin.toStdString();
    const QString cell = form->cellView(0).ICON->toolTip();
    EXPECT_EQ(cell.section(QLatin1Char('\n'), 0, 0),
              "Exact figures at 40.0 V and 20 \u00B0C, as the check runs:");
    EXPECT_EQ(cell.count(QLatin1Char('\n')), 2);
}

TEST_F(ExactInWindow, EverythingHidesWithTheResults) {
    check(ExampleBlackButExactlyLow());
    ASSERT_TRUE(marker("ExactMarkerUin3")->isVisible());
    ASSERT_FALSE(form->cellView(CellIndex(2, 0)).ICON->toolTip().isEmpty());
    // A content type change is a change of the model: the results hide, and with them
    // every hint and marker of the exact point.
    QTest::mouseClick(control("RadioButton1"), Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_FALSE(control("Label1")->isVisible());
    EXPECT_FALSE(marker("ExactMarkerUin3")->isVisible());
    EXPECT_TRUE(form->slotView(3).label_Uin->toolTip().isEmpty());
    for (int i = 0; i < kCellCount; ++i) {
        EXPECT_TRUE(form->cellView(i).ICON->toolTip().isEmpty()) << CellName(i);
    }
    // A drop hides them as well.
    runCheck();
    ASSERT_TRUE(marker("ExactMarkerUin3")->isVisible() ||
                form->slotView(3).label_Uin->toolTip().size() > 0);
    form->Image1DragDrop(CellIndex(5, 5), Leer);
    EXPECT_FALSE(marker("ExactMarkerUin3")->isVisible());
    EXPECT_TRUE(form->slotView(3).label_Uin->toolTip().isEmpty());
    EXPECT_TRUE(form->cellView(CellIndex(2, 0)).ICON->toolTip().isEmpty());
}

} // namespace
} // namespace z9k::gui::test
