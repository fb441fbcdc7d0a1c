// The marks of the keyboard focus: the grid's cell cursor and the caption-less kind buttons
// of the cable dialog must stand out wherever they are drawn, at every scale factor.
#include "DialogTestSupport.h"
#include "GuiTestSupport.h"

#include "dialogs/DLG_Leitung.h"
#include "gui/GridCursor.h"
#include "gui/Pictures.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <vector>

#include <gmock/gmock.h>

namespace z9k::gui::test {
namespace {

int Luminance(QRgb c) {
    return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
}

// The positions along the edge of `area` (in device pixels of both images) where no pixel
// of the band `depth` pixels deep changes its brightness by at least `contrast`. The
// corners, where the bands of two sides meet, count with neither.
std::vector<QPoint> UnmarkedEdgePoints(const QImage& before, const QImage& after, const QRect& area,
                                       int depth, int contrast) {
    auto changed = [&](int x, int y) {
        return std::abs(Luminance(after.pixel(x, y)) - Luminance(before.pixel(x, y))) >= contrast;
    };
    std::vector<QPoint> unmarked;
    for (int x = area.left() + depth; x <= area.right() - depth; ++x) {
        for (int y0 : {area.top(), area.bottom() - depth + 1}) {
            bool any = false;
            for (int d = 0; d < depth; ++d) {
                any = any || changed(x, y0 + d);
            }
            if (!any) {
                unmarked.emplace_back(x, y0);
            }
        }
    }
    for (int y = area.top() + depth; y <= area.bottom() - depth; ++y) {
        for (int x0 : {area.left(), area.right() - depth + 1}) {
            bool any = false;
            for (int d = 0; d < depth; ++d) {
                any = any || changed(x0 + d, y);
            }
            if (!any) {
                unmarked.emplace_back(x0, y);
            }
        }
    }
    return unmarked;
}

// One tile of every kind under the cursor, as the grid shows it.
TEST(FocusMarks, GridCursorStandsOutOnEveryTile) {
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        QWidget window;
        window.setObjectName(QStringLiteral("grid"));
        window.resize(50, 80);
        auto* tile = new QLabel(&window);
        tile->setGeometry(0, 0, 50, 80);
        auto* other = new QPushButton(&window); // takes the focus away from the cursor
        other->setGeometry(0, 0, 1, 1);
        auto* cursor = new GridCursor(QRect(0, 0, 50, 80), 1, 1, 100, &window);
        ASSERT_TRUE(ShowActive(window));
        tile->setPixmap(TilePicture(kind, window.devicePixelRatioF()));

        other->setFocus();
        QCoreApplication::processEvents();
        const QImage before = window.grab().toImage();
        cursor->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(cursor->hasFocus());
        const QImage after = window.grab().toImage();

        // Every point of the cell's edge is marked within its outer 4 pixels, by a change
        // of brightness that the eye sees at once.
        const int dpr = int(window.devicePixelRatioF());
        const QRect cell(0, 0, 50 * dpr, 80 * dpr);
        EXPECT_THAT(UnmarkedEdgePoints(before, after, cell, 4 * dpr, 96), testing::IsEmpty());
    }
}

TEST(FocusMarks, FocusedKindButtonOfTheCableDialogIsFramed) {
    ScriptedPrompter prompter;
    TForm2 dialog(prompter);
    dialog.Datenfeld.zeile = 1;
    dialog.Datenfeld.typ = Leitung_Horizontal;
    ASSERT_TRUE(ShowActive(dialog));
    auto* kind = Find<QRadioButton>(&dialog, "RadioButton1");
    ASSERT_NE(kind, nullptr);
    ASSERT_TRUE(kind->hasFocus()); // the dialog opens on the selected kind
    const QImage focused = kind->grab().toImage();
    Find<QPushButton>(&dialog, "Button1")->setFocus();
    QCoreApplication::processEvents();
    const QImage unfocused = kind->grab().toImage();

    const int dpr = int(dialog.devicePixelRatioF());
    EXPECT_THAT(
        UnmarkedEdgePoints(unfocused, focused, QRect(QPoint(0, 0), focused.size()), dpr, 96),
        testing::IsEmpty());
}

} // namespace
} // namespace z9k::gui::test
