// Z9K System Check - the voltage profile window: the voltage along every loudspeaker's path
// over the cable distance from the CCU, and the load curve up to the collapse, from the
// exact figures under the worst-case conditions. It follows every change of the network at
// once; resting the pointer on a point names it.
#pragma once

#include "model/Network.h"
#include "model/ProfileCharts.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <array>

class QChart;
class QChartView;
class QLabel;

namespace z9k::gui {

// Not modal; belongs to the main window, which tells it of every change (refresh).
class VoltageProfileWindow : public QWidget {
    Q_OBJECT
public:
    explicit VoltageProfileWindow(const Z9KModel& model, QWidget* parent = nullptr);

    // Works both charts out again from the model: after every change of the network.
    void refresh();

    enum Which { Profile = 0, LoadCurve = 1 };
    const Chart& chart(Which which) const { return m_charts[std::size_t(which)]; }
    QChartView* chartView(Which which) const { return m_views[std::size_t(which)]; }
    // The words shown in a chart's place (visible only then).
    QLabel* messageLabel(Which which) const { return m_messages[std::size_t(which)]; }
    QLabel* notesLabel(Which which) const { return m_notes[std::size_t(which)]; }
    QLabel* headingLabel() const { return m_heading; }
    // What the pointer last rested on.
    QLabel* hoverLabel() const { return m_hover; }

    // The hover text of the dot of `which` nearest to `value` (in the figures of the axis
    // the dot is drawn against), as the pointer resting near it shows it; empty when the
    // chart has no dots.
    QString hoverText(Which which, const QPointF& value, bool rightAxis) const;
    // Shows that text in the hover line and as a tool tip.
    void showHover(Which which, const QPointF& value, bool rightAxis);

    // The size it asks for beside the main window where the screen has room.
    static constexpr QSize kWantedSize{620, 680};
    // Narrower than this, the legends go below the charts, which keep the whole width.
    static constexpr int kLegendBesideWidth = 480;
    // Each chart is at least this high (in pixels); a lower window scrolls.
    static constexpr int kChartMinimumHeight = 260;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void display(Which which, const Chart& chart);

    const Z9KModel& m_model;
    QLabel* m_heading = nullptr;
    QLabel* m_hover = nullptr;
    std::array<Chart, 2> m_charts;
    std::array<QChartView*, 2> m_views{};
    std::array<QLabel*, 2> m_messages{};
    std::array<QLabel*, 2> m_notes{};
};

} // namespace z9k::gui
