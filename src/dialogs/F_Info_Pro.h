// Z9K System Check - the about window, shown as a fading splash at start.
#pragma once

#include "gui/Prompter.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace z9k::gui {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(Prompter& prompter, QWidget* parent = nullptr);

    QString Pro_Version; // the version text to show; set by the opener

    // Ticks since the window opened, and the window's own blending as it was at opening.
    int FCount = 0;
    bool FBlend = false;
    int FValue = 255;

    // The window's blending switch and opacity (0..255); blending off means opaque.
    bool alphaBlend() const { return m_alphaBlend; }
    int alphaBlendValue() const { return m_alphaBlendValue; }

    // The about window from the menu: opaque at once, without the splash's timeline, and
    // closed by its button, Enter or a click anywhere on it. Returns when it has closed.
    void execAbout();
    bool aboutOnly() const { return m_aboutOnly; }

    void FormActivate();
    void Timer1Timer();
    QTimer& timer1() { return m_timer1; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void done(int result) override;

private:
    void setBlend(bool on, int value);

    Prompter& m_prompter;
    QTimer m_timer1;
    QLabel* m_labelVersion = nullptr;
    QPushButton* m_okButton = nullptr;
    bool m_alphaBlend = false;
    int m_alphaBlendValue = 255;
    bool m_aboutOnly = false;
};

} // namespace z9k::gui
