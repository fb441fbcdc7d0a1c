#include "gui/Controls.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace z9k::gui {

// Marks the labels that MakeLabel sizes to their text.
static constexpr const char* kSizedToText = "z9kSizedToText";

void SetColours(QWidget* widget, const QColor& background) {
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(pal);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint at,
                  const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->move(at);
    label->adjustSize();
    label->setProperty(kSizedToText, true);
    return label;
}

namespace {

// An exponent's base label, and where the layout put the exponent.
constexpr const char* kExponentOf = "z9kExponentOf";
constexpr const char* kExponentPlace = "z9kExponentPlace";

} // namespace

QLabel* MakeExponent(QLabel* base, const char* name, const QString& text, QPoint at,
                     const QFont& font) {
    QLabel* exponent = MakeLabel(base->parentWidget(), name, text, at, font);
    exponent->setProperty(kExponentOf, QVariant::fromValue(static_cast<QObject*>(base)));
    exponent->setProperty(kExponentPlace, at);
    return exponent;
}

namespace {

// The font a label was given, before any fitting narrowed it, and the font fitting chose.
constexpr const char* kBaseFont = "z9kBaseFont";
constexpr const char* kFittedFont = "z9kFittedFont";

// Where a neighbour shows something on the parent's rows [top, bottom], in the parent's
// coordinates: a picture where its pixels are half opaque or more, a text or any other
// control its whole box. Nothing when a picture is blank there.
std::optional<int> StartOn(const QWidget* other, int top, int bottom) {
    const QRect box = other->geometry();
    const auto* picture = qobject_cast<const QLabel*>(other);
    if (picture == nullptr || !picture->text().isEmpty() || picture->hasScaledContents() ||
        picture->pixmap().isNull()) {
        return box.left();
    }
    const QPixmap pixmap = picture->pixmap();
    const qreal dpr = pixmap.devicePixelRatio();
    const QRect placed = QStyle::alignedRect(picture->layoutDirection(), picture->alignment(),
                                             (QSizeF(pixmap.size()) / dpr).toSize(),
                                             picture->contentsRect().translated(box.topLeft()));
    const QImage image = pixmap.toImage();
    const int rowFrom = std::max(0, int((top - placed.top()) * dpr));
    const int rowTo = std::min(image.height() - 1, int((bottom + 1 - placed.top()) * dpr) - 1);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = rowFrom; y <= rowTo; ++y) {
            if (qAlpha(image.pixel(x, y)) >= 128) {
                return placed.left() + int(x / dpr);
            }
        }
    }
    return std::nullopt;
}

// Where the label's room ends, in its parent's coordinates. Hidden controls count: they
// may be shown beside the text later. Overlays that take no input (a cursor frame) do not.
int RoomEnd(const QLabel* label) {
    const QWidget* parent = label->parentWidget();
    const QRect box = label->geometry();
    int end = parent != nullptr ? parent->width() : box.right() + 1;
    if (parent != nullptr) {
        std::vector<const QWidget*> right;
        for (const QObject* child : parent->children()) {
            const auto* other = qobject_cast<const QWidget*>(child);
            if (other == nullptr || other == label || other->isWindow() ||
                other->testAttribute(Qt::WA_TransparentForMouseEvents) ||
                other->property(kExponentOf).value<QObject*>() == label) {
                continue;
            }
            const QRect r = other->geometry();
            if (r.left() > box.left() && r.top() <= box.bottom() && box.top() <= r.bottom()) {
                right.push_back(other);
            }
        }
        std::sort(right.begin(), right.end(), [](const QWidget* a, const QWidget* b) {
            return a->geometry().left() < b->geometry().left();
        });
        for (const QWidget* other : right) {
            if (other->geometry().left() >= end) {
                break;
            }
            if (const auto start = StartOn(other, box.top(), box.bottom())) {
                end = std::min(end, *start);
            }
        }
    }
    const bool sizedToText =
        label->property(kSizedToText).toBool() && label->minimumWidth() != label->maximumWidth();
    if (!sizedToText) {
        end = std::min(end, box.right() + 1);
    }
    return end;
}

// Where the label's text stops inking, in its parent's coordinates (a trailing blank
// inks nothing).
qreal InkEnd(const QLabel* label) {
    const QString text = label->text().trimmed();
    if (text.isEmpty()) {
        return label->x();
    }
    const QFontMetricsF metrics(label->font());
    return label->x() + label->contentsRect().left() + label->margin() +
           metrics.horizontalAdvance(text) - metrics.rightBearing(text.back());
}

// Moves the exponents of `base` to follow its text where it inks past their place.
void PlaceExponents(const QLabel* base) {
    const QWidget* parent = base->parentWidget();
    if (parent == nullptr) {
        return;
    }
    for (QObject* child : parent->children()) {
        auto* exponent = qobject_cast<QLabel*>(child);
        if (exponent == nullptr || exponent->property(kExponentOf).value<QObject*>() != base) {
            continue;
        }
        // The layout lets the raised text touch its base by a pixel, as it does in the
        // fonts it was measured for.
        const QPoint at = exponent->property(kExponentPlace).toPoint();
        exponent->move(std::max(at.x(), int(std::floor(InkEnd(base))) - 1), at.y());
    }
}

qreal WidestLine(const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

} // namespace

void FitLabelText(QLabel* label) {
    if (label->text().isEmpty() || label->wordWrap()) {
        return;
    }
    const QVariant fitted = label->property(kFittedFont);
    if (!fitted.isValid() || fitted.value<QFont>() != label->font()) {
        label->setProperty(kBaseFont, label->font()); // set by its owner since the last fit
    }
    const QFont base = label->property(kBaseFont).value<QFont>();
    const QRect box = label->geometry();
    // The text's room: the box up to the room's end less the label's margins, and one
    // pixel that a bold glyph may ink past its advance.
    const int frame = box.width() - label->contentsRect().width();
    const qreal room = RoomEnd(label) - box.left() - frame - 2 * label->margin() - 1;
    QFont font = base;
    for (int stretch = 95; WidestLine(font, label->text()) > room && stretch >= 60; stretch -= 5) {
        font.setStretch(stretch);
    }
    while (WidestLine(font, label->text()) > room && font.pixelSize() > 6) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    label->setProperty(kFittedFont, font);
    if (font != label->font()) {
        label->setFont(font);
    }
    if (label->property(kSizedToText).toBool() && label->minimumWidth() != label->maximumWidth()) {
        label->adjustSize();
        label->resize(std::min(label->width(), RoomEnd(label) - box.left()), label->height());
    }
    PlaceExponents(label);
}

void FitLabelsText(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        FitLabelText(label);
    }
}

void SetLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    FitLabelText(label);
}

void FocusFramedRadioButton::paintEvent(QPaintEvent* event) {
    QRadioButton::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

QFrame* MakePanel(QWidget* parent, const char* name, QRect place, const QColor& colour) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(place);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SetColours(panel, colour);
    return panel;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect place,
                        const QString& hint) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setToolTip(hint);
    return button;
}

namespace {

class EnterClicksFocusedButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                static_cast<QPushButton*>(watched)->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void WithoutDefaultButton(QWidget* dialog) {
    auto* filter = new EnterClicksFocusedButton(dialog);
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(filter);
    }
}

} // namespace z9k::gui
