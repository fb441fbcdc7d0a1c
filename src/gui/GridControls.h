// Z9K System Check - the picture controls of the main window: grid cells (click and
// drop targets), palette pictures (drag sources) and speaker pictures (click).
#pragma once

#include <QLabel>

#include <cstdint>
#include <functional>
#include <optional>

class QMimeData;

namespace z9k::gui {

// A palette drag carries the dragged picture's tag, the element kind, in this format.
inline constexpr char kPaletteMimeType[] = "application/x-z9k-palette-picture";

// The kind carried by a drag, or nothing when the dragged thing is not a palette picture.
std::optional<std::int32_t> DraggedKind(const QMimeData* mime);

// A picture control with a tag (the cell index, slot index or element kind).
class TagPicture : public QLabel {
    Q_OBJECT
public:
    TagPicture(int tag, QWidget* parent);
    int tag() const { return m_tag; }

Q_SIGNALS:
    void clicked(int tag);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_tag;
    bool m_pressed = false;
};

// A palette picture: pressing and moving it past the platform's drag threshold drags
// it; the drag carries its tag.
class PaletteSource : public TagPicture {
    Q_OBJECT
public:
    using TagPicture::TagPicture;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint m_pressPos;
    bool m_armed = false;
};

// A grid cell picture: accepts a palette drag when `accepts(cellIndex, kind)` says so.
class CellPicture : public TagPicture {
    Q_OBJECT
public:
    using Acceptance = std::function<bool(int cell, std::int32_t kind)>;
    CellPicture(int cellIndex, Acceptance accepts, QWidget* parent);

Q_SIGNALS:
    void dropped(int cell, std::int32_t kind);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool accepts(const QMimeData* mime) const;
    Acceptance m_accepts;
};

} // namespace z9k::gui
