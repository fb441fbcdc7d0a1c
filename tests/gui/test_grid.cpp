#include "MainWindowFixture.h"

#include "gui/Pictures.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStyleHints>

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
