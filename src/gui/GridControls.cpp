/*
 * Puts the grid's picture controls into action. A TagPicture turns a left press and a release
 * inside it into clicked(tag). A PaletteSource starts a copy drag once the left button has moved
 * far enough from its press, and the drag's data holds its tag as decimal text. A CellPicture
 * reads that text back through DraggedKind, asks its acceptance function whether its cell takes
 * the kind, and on a drop emits dropped(cell, kind). The encoder and DraggedKind share the format
 * string, so both must change together.
 */
#include "gui/GridControls.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace z9k::gui {

std::optional<std::int32_t> DraggedKind(const QMimeData* mime) {
    if (!mime || !mime->hasFormat(QString::fromLatin1(kPaletteMimeType))) {
        return std::nullopt;
    }
    bool ok = false;
    // Parses the decimal text that PaletteSource writes: data "3" gives kind 3, while empty or
    // non-numeric data fails toInt and gives no kind.
    const int kind =
        QString::fromLatin1(mime->data(QString::fromLatin1(kPaletteMimeType))).toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return kind;
}

TagPicture::TagPicture(int tag, QWidget* parent) : QLabel(parent), m_tag(tag) {
    setProperty("tag", tag);
}

void TagPicture::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

// A click is a press and a release of the left button on the same picture.
void TagPicture::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Reset on every release, so a later release without a fresh press never counts as a click.
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click) {
        Q_EMIT clicked(m_tag);
    }
}

void PaletteSource::mousePressEvent(QMouseEvent* event) {
    m_armed = event->button() == Qt::LeftButton;
    // The press point is both the origin of the drag threshold and the drag pixmap's hot spot.
    m_pressPos = event->position().toPoint();
    TagPicture::mousePressEvent(event);
}

void PaletteSource::mouseMoveEvent(QMouseEvent* event) {
    // Moves inside the threshold stay ordinary moves: 3 pixels from the press with a start
    // distance of 10 starts nothing, and only a move past it starts a drag.
    if (!m_armed || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressPos).manhattanLength() <
            QApplication::startDragDistance()) {
        TagPicture::mouseMoveEvent(event);
        return;
    }
    // Disarmed before the drag runs, so later moves from the same press never start a second drag.
    m_armed = false;
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kPaletteMimeType), QByteArray::number(tag()));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(pixmap());
    // The pixmap follows the mouse held at the point where it was pressed.
    drag->setHotSpot(m_pressPos);
    drag->exec(Qt::CopyAction);
}

CellPicture::CellPicture(int cellIndex, Acceptance acceptance, QWidget* parent)
    : TagPicture(cellIndex, parent), m_accepts(std::move(acceptance)) {
    setAcceptDrops(true);
}

bool CellPicture::accepts(const QMimeData* mime) const {
    const auto kind = DraggedKind(mime);
    // Data that is not a palette drag is refused before the acceptance function is called.
    return kind && m_accepts(tag(), *kind);
}

void CellPicture::dragEnterEvent(QDragEnterEvent* event) {
    if (accepts(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

// Asked again on every move, so the answer stays in step with the acceptance function while the
// drag hovers.
void CellPicture::dragMoveEvent(QDragMoveEvent* event) {
    if (accepts(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void CellPicture::dropEvent(QDropEvent* event) {
    // Checked again at drop time, so dropped is only emitted for a kind the cell takes.
    if (!accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // accepts has just confirmed that DraggedKind gives a value, so the dereference has one to
    // read.
    Q_EMIT dropped(tag(), *DraggedKind(event->mimeData()));
}

} // namespace z9k::gui
