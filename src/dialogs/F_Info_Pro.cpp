/*
 * Builds the frameless about window and runs it in one of two modes. As a splash, a 10 ms timer
 * fades it in, holds it and fades it out, then rejects it. Through execAbout it is opaque at once
 * and closed by its button or a click. showEvent calls FormActivate, which picks the mode from
 * m_aboutOnly. The splash saves the window's blending in FBlend and FValue at opening and restores
 * it during the hold; done stops the timer however the window closes.
 */
#include "dialogs/F_Info_Pro.h"

#include "gui/Controls.h"
#include "gui/ErrorReport.h"
#include "gui/Locale.h"
#include "gui/Pictures.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace z9k::gui {

TAboutBox::TAboutBox(Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_prompter(prompter) {
    setObjectName(QStringLiteral("TAboutBox"));
    setFixedSize(441, 204);
    SetColours(this, Qt::white);
    setFont(ArialPx(14));

    auto* product = new QLabel(this);
    product->setObjectName(QStringLiteral("Image1"));
    product->setGeometry(2, 2, 98, 71);
    product->setAlignment(Qt::AlignCenter);
    product->setPixmap(Picture(QStringLiteral("product"), devicePixelRatioF()));

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image3"));
    logo->setGeometry(221, 8, 212, 46);
    logo->setScaledContents(true);
    logo->setPixmap(Picture(QStringLiteral("logo"), devicePixelRatioF()));

    auto* title = MakeLabel(this, "Label1", tr("Z9K System Check"), {2, 79}, ArialPx(32, true));
    SetTextColour(title, kBrand);
    title->setFixedSize(421, 37);
    title->setAlignment(Qt::AlignCenter);

    // Starting at -9 and 450 wide, the panel reaches past the window's left edge and ends flush
    // with its right edge at 441.
    QFrame* panel = MakePanel(this, "Panel1", {-9, 122, 450, 80}, QColor(181, 181, 181));
    panel->setFrameStyle(QFrame::NoFrame);

    MakeLabel(panel, "Label4", tr("Version"), {17, 5}, ArialPx(11, true));
    m_labelVersion = MakeLabel(panel, "Label_Version", QString(), {66, 5}, ArialPx(11, true));
    SetTextColour(m_labelVersion, kBrand);
    MakeLabel(panel, "Label_Rechte", tr("\u00a9 2023 Rovezarudud Audio. All rights reserved."),
              {17, 25}, ArialPx(11, true));
    MakeLabel(panel, "Label3",
              tr("Rovezarudud Audio GmbH, Musterstra\u00df"
                 "e 1, 12345 Musterstadt, Germany"),
              {17, 38}, ArialPx(11, true));
    MakeLabel(panel, "Label2", tr("Written by the Z9K development team"), {17, 58}, ArialPx(11));

    m_okButton = new QPushButton(tr("Close Info Window"), panel);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setGeometry(281, 58, 153, 16);
    m_okButton->setFont(ArialPx(11));
    m_okButton->setDefault(true);
    // Hidden until the splash's hold begins or the about mode shows it.
    m_okButton->hide();
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    // Each tick advances FCount by one, so the timeline is counted in ticks: 255 to fade in, a
    // hold up to tick 600, and 255 to fade out.
    m_timer1.setInterval(10);
    m_timer1.setTimerType(Qt::PreciseTimer);
    connect(&m_timer1, &QTimer::timeout, this,
            [this] { Guarded(m_prompter, this, [this] { Timer1Timer(); }); });
    FitLabelsText(this);
}

void TAboutBox::setBlend(bool on, int value) {
    m_alphaBlend = on;
    // Only the low byte is kept, so 256 becomes 0 and 255 stays 255.
    m_alphaBlendValue = value & 0xFF;
    setWindowOpacity(m_alphaBlend ? m_alphaBlendValue / 255.0 : 1.0);
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Guarded(m_prompter, this, [this] { FormActivate(); });
}

void TAboutBox::execAbout() {
    // Set before exec so that FormActivate, run from showEvent, sees about mode; cleared once exec
    // returns so that the next showing is a splash again.
    m_aboutOnly = true;
    exec();
    m_aboutOnly = false;
}

void TAboutBox::FormActivate() {
    if (m_aboutOnly) {
        m_labelVersion->setText(Pro_Version);
        m_labelVersion->adjustSize();
        m_okButton->show();
        m_okButton->setFocus();
        setBlend(false, 255);
        return;
    }
    // The timer starts before the window turns fully transparent below; the first tick then raises
    // the opacity to 1 of 255.
    m_timer1.start();
    m_okButton->hide();
    FCount = 0;
    SetLabelText(m_labelVersion, Pro_Version);
    m_labelVersion->adjustSize();
    // Saved so that the hold can put the window's own blending back after the fade has changed it.
    FBlend = m_alphaBlend;
    FValue = m_alphaBlendValue;
    setBlend(true, 0);
    repaint();
}

void TAboutBox::Timer1Timer() {
    ++FCount;
    // Ticks 1 to 255 fade in, with the opacity equal to the tick count.
    if (FCount <= 255) {
        setBlend(true, FCount);
        repaint();
    }
    // Tick 601 gives 254 and tick 855 gives 0, and at 0 the splash rejects itself.
    if (FCount > 600) {
        // The low byte of 87 - FCount is 855 - FCount for ticks 601 to 855.
        setBlend(true, (87 - FCount) & 0xFF);
        repaint();
        if (FCount >= 855) {
            reject();
        }
    }
    // Ticks 256 to 599 hold the window with its saved blending and show the close button; tick 600
    // changes nothing.
    if (FCount >= 256 && FCount < 600) {
        m_okButton->show();
        setBlend(FBlend, FValue);
    }
}

void TAboutBox::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The 2-pixel inner border.
    QPainter p(this);
    p.setPen(QPen(QColor(160, 160, 160), 2));
    // Inset by one pixel, so that the 2-pixel pen, centred on the path, stays within the window.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

// The window closes by its button or by itself; Escape does not end the splash.
void TAboutBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox::mousePressEvent(QMouseEvent* event) {
    // A click closes only the about mode; the splash passes the click to the dialog and keeps
    // fading.
    if (m_aboutOnly) {
        accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void TAboutBox::done(int result) {
    // Stopping here ensures that no tick reaches a closed window; the next splash restarts the
    // timer in FormActivate.
    m_timer1.stop();
    QDialog::done(result);
}

} // namespace z9k::gui
