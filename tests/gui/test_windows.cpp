// The windows as drawn: the fonts the layout was measured for are the ones in use, no
// label's text runs into the control to its right and no button's text is cut off. ctest
// runs these at the scale factors 1 and 2 (the second time with --scale=2), in English and
// in German.
#include "MainWindowFixture.h"

#include "base/ProgramInfo.h"
#include "dialogs/CableScheduleWindow.h"
#include "dialogs/CableTypesWindow.h"
#include "dialogs/ConditionsDialog.h"
#include "dialogs/DLG_Leitung.h"
#include "dialogs/DLG_Schallzeile.h"
#include "dialogs/F_Info_Pro.h"
#include "dialogs/SizeCablesWindow.h"
#include "dialogs/SystemDetailsWindow.h"
#include "gui/Locale.h"
#include "model/Examples.h"
#include "updategui/Dlg_Update.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTemporaryDir>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace z9k::gui::test {
namespace {

TEST(ProgramFonts, TahomaAndArialAreTheFontsTheLayoutWasMeasuredFor) {
    // Wine's Tahoma is metric-compatible with Tahoma, Liberation Sans with Arial.
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        const QFontInfo tahoma(TahomaPx(11, bold));
        EXPECT_EQ(tahoma.family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(tahoma.bold(), bold);
        EXPECT_EQ(tahoma.pixelSize(), 11);
        const QFontInfo arial(ArialPx(11, bold));
        EXPECT_TRUE(arial.family() == QStringLiteral("Arial") ||
                    arial.family() == QStringLiteral("Liberation Sans"))
            << arial.family().toStdString();
        EXPECT_EQ(arial.bold(), bold);
    }
}

TEST(ProgramFonts, WindowsRunAtTheScaleFactorAsked) {
    // ctest's second run asks for 2 through --scale=2; without it the factor is 1.
    EXPECT_EQ(qApp->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
}

// A pixel at least half covered: what the eye sees as part of a glyph or a picture. The
// faint fringe that smoothing adds around a glyph does not count.
constexpr int kInk = 128;

// Ink is found in whole device pixels, so two inks that touch may seem to share one.
qreal OnePixel(const QWidget* w) {
    return 1.0 / w->devicePixelRatioF();
}

// Where a line of text inks when drawn at the window's scale, in window pixels from its
// origin, and how far its origin advances. Ink and advance differ: a trailing blank inks
// nothing, and a bold glyph may ink past its advance.
struct TextInk {
    qreal first = 0; // nothing inked: first > last
    qreal last = -1;
    qreal advance = 0;
};

TextInk InkOf(const QFont& font, const QString& line, qreal dpr) {
    const QFontMetricsF metrics(font);
    const qreal pad = std::ceil(metrics.height()); // whole pixels: the same grid as a label
    TextInk ink;
    ink.advance = metrics.horizontalAdvance(line);
    const QSizeF area(ink.advance + 2 * pad, metrics.height());
    QImage image((area * dpr).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(pad, metrics.ascent()), line);
    }
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) >= kInk) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    if (last >= 0) {
        ink.first = first / dpr - pad;
        ink.last = (last + 1) / dpr - pad;
    }
    return ink;
}

QRect InWindow(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// The text a label draws: with a buddy, an ampersand marks the mnemonic and is not drawn
// ("&&" draws one).
QString DrawnText(const QLabel* label) {
    const QString text = label->text();
    if (label->buddy() == nullptr || label->textFormat() == Qt::RichText) {
        return text;
    }
    QString drawn;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        drawn += text[i];
    }
    return drawn;
}

// Where a label's text inks, in window pixels from left to right; empty when it inks
// nothing. Each line is placed in the label's box as the label aligns it.
std::pair<qreal, qreal> TextSpan(const QLabel* label) {
    const qreal dpr = label->devicePixelRatioF();
    const QRect contents = label->contentsRect().translated(InWindow(label).topLeft());
    const Qt::Alignment align =
        QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    qreal left = std::numeric_limits<qreal>::max();
    qreal right = std::numeric_limits<qreal>::lowest();
    for (const QString& line : DrawnText(label).split(QLatin1Char('\n'))) {
        const TextInk ink = InkOf(label->font(), line, dpr);
        if (ink.last < ink.first) {
            continue;
        }
        qreal origin = contents.left();
        if (align & Qt::AlignRight) {
            origin = contents.right() + 1 - ink.advance;
        } else if (align & Qt::AlignHCenter) {
            origin = contents.left() + (contents.width() - ink.advance) / 2;
        }
        left = std::min(left, origin + ink.first);
        right = std::max(right, origin + ink.last);
    }
    return {left, right};
}

// The leftmost point at which a control shows something on the window rows
// [top, bottom]: a picture where its pixels are ink, a text label where its text inks,
// anything else its whole box. Nothing when it shows nothing there.
std::optional<qreal> InkStartOn(const QWidget* other, int top, int bottom) {
    const QRect box = InWindow(other);
    const auto* label = qobject_cast<const QLabel*>(other);
    if (label == nullptr) {
        return box.left();
    }
    if (!label->text().isEmpty()) {
        const auto [left, right] = TextSpan(label);
        return left <= right ? std::optional<qreal>(left) : std::nullopt;
    }
    const QPixmap pixmap = label->pixmap();
    if (pixmap.isNull() || label->hasScaledContents()) {
        return box.left();
    }
    const qreal pdpr = pixmap.devicePixelRatio();
    const QRect placed = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                             (QSizeF(pixmap.size()) / pdpr).toSize(),
                                             label->contentsRect().translated(box.topLeft()));
    const QImage image = pixmap.toImage();
    const int rowFrom = std::max(0, int((top - placed.top()) * pdpr));
    const int rowTo = std::min(image.height() - 1, int((bottom + 1 - placed.top()) * pdpr) - 1);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = rowFrom; y <= rowTo; ++y) {
            if (qAlpha(image.pixel(x, y)) >= kInk) {
                return placed.left() + x / pdpr;
            }
        }
    }
    return std::nullopt;
}

// Every label with text that the window shows: its text must ink inside its own box and
// end before whatever the next control to its right shows on the same rows (or before the
// edge of the label's parent).
void ExpectLabelsFit(QWidget* window, const char* state) {
    const qreal dpr = window->devicePixelRatioF();
    const auto widgets = window->findChildren<QWidget*>();
    int measured = 0;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(window)) {
            continue;
        }
        SCOPED_TRACE(testing::Message()
                     << window->objectName().toStdString() << " (" << state << ", scale " << dpr
                     << "): " << label->objectName().toStdString() << " \""
                     << label->text().toStdString() << "\"");
        ++measured;
        if (label->wordWrap()) {
            // A label of a laid-out window breaks its text into lines: they must fit its
            // height. The layout of a window rounds the height it gives by up to a pixel
            // at a scale factor of 2, which the space below the last line's glyphs takes.
            EXPECT_LE(label->heightForWidth(label->width()), label->height() + 1)
                << "the wrapped text is cut off";
            continue;
        }
        const auto [left, right] = TextSpan(label);
        ASSERT_LE(left, right) << "the text inks nothing";
        const QRect box = InWindow(label);
        const QRect contents = label->contentsRect().translated(box.topLeft());
        EXPECT_GE(left + OnePixel(label), contents.left()) << "the text starts before its label";
        EXPECT_LE(right - OnePixel(label), contents.right() + 1) << "the text ends after its label";

        const QRect parentArea = InWindow(label->parentWidget());
        qreal limit = parentArea.right() + 1;
        QString limitName = QStringLiteral("the edge of ") + label->parentWidget()->objectName();
        for (QWidget* other : widgets) {
            if (other == label || other->isAncestorOf(label) || label->isAncestorOf(other) ||
                !other->isVisibleTo(window)) {
                continue;
            }
            const QRect r = InWindow(other);
            if (r.top() > box.bottom() || box.top() > r.bottom()) {
                continue; // not on the label's rows
            }
            const auto start = InkStartOn(other, box.top(), box.bottom());
            if (start && *start > left && *start < limit) {
                limit = *start;
                limitName = other->objectName();
            }
        }
        EXPECT_LE(right - OnePixel(label), limit)
            << "the text runs into " << limitName.toStdString() << " at " << limit
            << "; it inks from " << left << " to " << right;
    }
    EXPECT_GT(measured, 0) << window->objectName().toStdString() << " has no label";
}

// Every button and radio button with text that the window shows: its text (a blank at its
// end included) fits between the button's frame, or beside its indicator.
void ExpectButtonTextsFit(QWidget* window, const char* state) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty() || !button->isVisibleTo(window)) {
            continue;
        }
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        const qreal advance = QFontMetricsF(button->font()).horizontalAdvance(text);
        const QStyle* style = button->style();
        qreal room = button->width();
        if (qobject_cast<QRadioButton*>(button) != nullptr) {
            room -= style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                    style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
        } else {
            room -= 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        }
        EXPECT_LE(advance, room) << window->objectName().toStdString() << " (" << state
                                 << "): " << button->objectName().toStdString() << " \""
                                 << text.toStdString() << "\" needs " << advance
                                 << " pixels, its button has " << room;
    }
}

class WindowLayoutTest : public MainWindowTest {
protected:
    template <class T> T* dialog() {
        T* d = form->findChild<T*>();
        if (d == nullptr) {
            ADD_FAILURE() << "a dialog is missing";
        }
        return d;
    }
};

TEST_F(WindowLayoutTest, MainWindowLabelsFit) {
    ExpectLabelsFit(form.get(), "start");
    ExpectButtonTextsFit(form.get(), "start");
    // Speakers, results and the project caption shown: the longest texts the labels get.
    form->model() = ExampleBranchNetwork();
    for (int i = 0; i < kCellCount; ++i) {
        form->ShowCell(i);
    }
    for (int k = 0; k < kSlotCount; ++k) {
        form->ShowSpeaker(k);
    }
    runCheck();
    ASSERT_TRUE(control("Label1")->isVisible());
    ExpectLabelsFit(form.get(), "branch example checked");
}

TEST_F(WindowLayoutTest, CableDialogLabelsFit) {
    auto* cable = dialog<TForm2>();
    ASSERT_NE(cable, nullptr);
    cable->Datenfeld = form->model().cell(1, 3);
    cable->Datenfeld.typ = Leitung_Horizontal;
    cable->FormActivate();
    ExpectLabelsFit(cable, "cable panel");
    ExpectButtonTextsFit(cable, "cable panel");
}

TEST_F(WindowLayoutTest, SpeakerDialogLabelsFitAtEveryGain) {
    auto* speaker = dialog<TForm3>();
    ASSERT_NE(speaker, nullptr);
    speaker->Lautsprecher = form->model().slot(0);
    speaker->Lautsprecher.typ = 1;
    speaker->FormActivate();
    auto* slider = Find<QSlider>(speaker, "TrackBar1");
    ASSERT_NE(slider, nullptr);
    // From the left end (-12.0 dB, the widest value) to 0 dB.
    const std::pair<int, const char*> gains[] = {
        {slider->minimum(), "-12.0 dB"}, {slider->minimum() + 1, "-11.5 dB"}, {0, "0.0 dB"}};
    for (const auto& [position, text] : gains) {
        slider->setValue(position);
        EXPECT_EQ(Find<QLabel>(speaker, "Label2")->text(), QString::fromLatin1(text));
        ExpectLabelsFit(speaker, text);
    }
    ExpectButtonTextsFit(speaker, "opened");
}

TEST_F(WindowLayoutTest, AboutWindowLabelsFit) {
    auto* about = dialog<TAboutBox>();
    ASSERT_NE(about, nullptr);
    about->Pro_Version = ToQString(kVersionText);
    about->FormActivate();
    about->timer1().stop();
    ExpectLabelsFit(about, "opened");
    ExpectButtonTextsFit(about, "opened");
}

TEST_F(WindowLayoutTest, PlanAndDetailsWindowsLabelsFit) {
    // The windows laid out by Qt's layouts, at the size they open with.
    form->model() = ExampleBranchNetwork();
    runCheck();
    form->showSystemDetails();
    SystemDetailsWindow* details = form->detailsWindow();
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(details));
    ExpectLabelsFit(details, "branch example checked");
    ExpectButtonTextsFit(details, "branch example checked");

    ConditionsDialog conditions(prompter, form.get());
    conditions.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&conditions));
    ExpectLabelsFit(&conditions, "opened");
    ExpectButtonTextsFit(&conditions, "opened");

    const QTemporaryDir folder;
    CableTypesWindow types(prompter,
                           std::filesystem::path(folder.path().toStdString()) / "cable-types.json",
                           form.get());
    types.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&types));
    ExpectLabelsFit(&types, "opened");
    ExpectButtonTextsFit(&types, "opened");
}

TEST_F(WindowLayoutTest, CableScheduleAndSizeCablesLabelsFit) {
    // The schedule of a checked network, and the sizing of one that needs other cables: its
    // preview, the summary of the copper and the runs kept. The offscreen screen (800 x 800
    // px, 400 x 400 at the scale factor 2) has no room beside the main window, so the windows
    // are measured at the size they open with on a screen of 1366 x 768.
    form->model() = ExampleBranchNetwork();
    runCheck();
    form->plan().showCableSchedule();
    CableScheduleWindow* schedule = form->plan().scheduleWindow();
    ASSERT_NE(schedule, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(schedule));
    schedule->resize(CableScheduleWindow::kWantedSize);
    QCoreApplication::processEvents();
    ExpectLabelsFit(schedule, "branch example checked");
    ExpectButtonTextsFit(schedule, "branch example checked");

    form->model().WorstCase = Conditions{38.0, 30.0};
    form->plan().showSizeCables();
    SizeCablesWindow* sizing = form->plan().sizeCablesWindow();
    ASSERT_NE(sizing, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sizing));
    ASSERT_TRUE(QTest::qWaitFor([sizing] { return !sizing->sizing(); }, 30000));
    sizing->resize(SizeCablesWindow::kWantedSize);
    QCoreApplication::processEvents(); // the layout, with the summary the sizing has set
    ASSERT_FALSE(sizing->summaryLabel()->text().isEmpty());
    ExpectLabelsFit(sizing, "branch example sized");
    ExpectButtonTextsFit(sizing, "branch example sized");
}

TEST_F(WindowLayoutTest, UpdateDialogStatusLabelFits) {
    // The update dialog shows its texts in a text box and on buttons, and what the version
    // check does in its one label, whose longest text (a whole version file received) must
    // fit.
    auto* update = dialog<TDlg_Update_Fenster>();
    ASSERT_NE(update, nullptr);
    ASSERT_EQ(update->findChildren<QLabel*>().size(), 1);
    auto* status = Find<QLabel>(update, "Label_Status");
    status->setText(QStringLiteral("Asking the update server\u2026 65536 bytes received"));
    status->show();
    ExpectLabelsFit(update, "checking");
    status->hide();
}

} // namespace
} // namespace z9k::gui::test
