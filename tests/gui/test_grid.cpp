#include "MainWindowFixture.h"

#include "gui/Pictures.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDialog>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

namespace z9k::gui::test {
namespace {

std::unique_ptr<QMimeData> PaletteDrag(int kind) {
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QString::fromLatin1(kPaletteMimeType), QByteArray::number(kind));
    return mime;
}

// Sends the enter and move of a drag to a widget; true when the widget accepts it.
bool DragOver(QWidget* target, const QMimeData* mime) {
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    return move.isAccepted();
}

// A release over the widget: the drag enters and moves there first, as in a real drag.
bool Drop(QWidget* target, const QMimeData* mime) {
    DragOver(target, mime);
    QDropEvent drop(QPointF(target->rect().center()), Qt::CopyAction, mime, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

class GridTest : public MainWindowTest {
protected:
    QWidget* cell(int i) { return form->cellView(i).ICON; }
    bool dropKind(int i, int kind) { return Drop(cell(i), PaletteDrag(kind).get()); }
    bool showsTile(int i, int kind) {
        const QPixmap shown = form->cellView(i).ICON->pixmap();
        return shown.toImage() == TilePicture(kind, shown.devicePixelRatio()).toImage();
    }
};

TEST_F(GridTest, DragAcceptanceMatrix) {
    // Row 0 takes only kinds 0 and 1; rows 1 to 5 take all six.
    for (int kind = 0; kind < 6; ++kind) {
        for (int i : {0, 4, 8, 9, 31, 53}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " cell " << i);
            const bool expected = i > 8 || kind < 2;
            const auto mime = PaletteDrag(kind);
            EXPECT_EQ(DragOver(cell(i), mime.get()), expected);
            const int before = form->model().LeitungsNetz[std::size_t(i)].typ;
            EXPECT_EQ(Drop(cell(i), mime.get()), expected);
            EXPECT_EQ(form->model().LeitungsNetz[std::size_t(i)].typ, expected ? kind : before);
        }
    }
}

TEST_F(GridTest, NothingElseTakesADrop) {
    const auto mime = PaletteDrag(0);
    for (const char* name : {"Image1", "Image2", "Image7", "Label1", "Panel1", "Button1"}) {
        EXPECT_FALSE(DragOver(control(name), mime.get())) << name;
    }
    EXPECT_FALSE(DragOver(form.get(), mime.get()));
    EXPECT_FALSE(DragOver(form->cellView(10).label_laenge, mime.get()));
    // A drag that is not a palette picture (a file from elsewhere, say) is refused.
    QMimeData text;
    text.setText(QStringLiteral("0"));
    EXPECT_FALSE(DragOver(cell(10), &text));
    EXPECT_FALSE(Drop(cell(10), &text));
    EXPECT_EQ(form->model().LeitungsNetz[10].typ, 2);
}

// A drop at a point of the window, routed as the platform routes a real one: to the
// control under the point that takes drops, or its nearest parent that does.
bool DropOnWindow(QWidget* window, QPoint at, const QMimeData* mime) {
    QWindow* handle = window->windowHandle();
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &drop);
    return drop.isAccepted();
}

TEST_F(GridTest, LengthLabelsTakeNoDropAndNoClick) {
    // The "0 m" label of cell 0 covers the top of the cell's picture.
    QLabel* length = form->cellView(0).label_laenge;
    ASSERT_TRUE(length->isVisible());
    ASSERT_EQ(length->text(), "0 m");
    // Points of the window: the client area lies below the menu bar.
    const auto inWindow = [&](QWidget* w) { return w->mapTo(form.get(), w->rect().center()); };
    const QPoint onLabel = inWindow(length);
    const QPoint onPicture = inWindow(cell(0));
    ASSERT_FALSE(length->geometry().contains(cell(0)->geometry().center()));
    const auto junction = PaletteDrag(Abzweigung_Vertikal); // row 0 takes it

    EXPECT_FALSE(DropOnWindow(form.get(), onLabel, junction.get()));
    EXPECT_EQ(form->model().cell(0).typ, Leitung_Horizontal);
    // The same drop beside the label reaches the cell.
    EXPECT_TRUE(DropOnWindow(form.get(), onPicture, junction.get()));
    EXPECT_EQ(form->model().cell(0).typ, Abzweigung_Vertikal);

    // A click on a length label opens nothing; one on the picture opens the cable dialog
    // (which the timer closes again).
    form->model().cell(9).typ = Leitung_Horizontal;
    form->ShowCell(9);
    ASSERT_TRUE(form->cellView(9).label_laenge->isVisible());
    int dialogs = 0;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->reject();
        }
    });
    closer.start();
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                      inWindow(form->cellView(9).label_laenge));
    QTest::qWait(50);
    EXPECT_EQ(dialogs, 0);
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, inWindow(cell(9)));
    EXPECT_EQ(dialogs, 1);
}

TEST_F(GridTest, DropShowsTheTileAndKeepsTheLineData) {
    TLeitung& c = form->model().LeitungsNetz[20];
    ASSERT_TRUE(dropKind(20, 0));
    EXPECT_TRUE(showsTile(20, 0));
    EXPECT_EQ(form->cellView(20).label_laenge->text(), "0 m");
    EXPECT_TRUE(form->cellView(20).label_laenge->isVisible());
    c.laenge = 25;
    c.querschnitt = 1.5;
    ASSERT_TRUE(dropKind(20, 2));
    EXPECT_TRUE(showsTile(20, 2));
    EXPECT_FALSE(form->cellView(20).label_laenge->isVisible());
    ASSERT_TRUE(dropKind(20, 0));
    EXPECT_EQ(form->cellView(20).label_laenge->text(), "25 m");
    EXPECT_EQ(c.querschnitt, 1.5);
    EXPECT_EQ(c.zeile, 2);
    EXPECT_EQ(c.spalte, 2);
}

TEST_F(GridTest, EveryDropHidesTheResults) {
    runCheck();
    ASSERT_TRUE(control("Label1")->isVisible());
    ASSERT_TRUE(dropKind(3, 0)); // the kind the cell has already
    EXPECT_FALSE(control("Label1")->isVisible());
}

TEST_F(GridTest, PalettePictureStartsADragPastTheThreshold) {
    auto* source = Find<PaletteSource>(form.get(), "Image_Icon5");
    const int threshold = QApplication::startDragDistance();
    const QPoint press(10, 10);
    QTest::mousePress(source, Qt::LeftButton, {}, press);
    QMouseEvent small(QEvent::MouseMove, QPointF(press + QPoint(threshold - 1, 0)),
                      source->mapToGlobal(QPointF(press + QPoint(threshold - 1, 0))), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(source, &small);
    EXPECT_TRUE(source->findChildren<QDrag*>().isEmpty());
    QMouseEvent far(QEvent::MouseMove, QPointF(press + QPoint(threshold + 2, 0)),
                    source->mapToGlobal(QPointF(press + QPoint(threshold + 2, 0))), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(source, &far);
    // The drag belongs to the picture until the event loop deletes it.
    const QList<QDrag*> drags = source->findChildren<QDrag*>();
    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(DraggedKind(drags[0]->mimeData()), std::optional<std::int32_t>(4));
}

} // namespace
} // namespace z9k::gui::test
