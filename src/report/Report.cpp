#include "report/Report.h"

#include "base/ProgramInfo.h"
#include "drawing/TileDrawing.h"
#include "model/CheckDetails.h"
#include "model/NumberFormat.h"
#include "model/ProfileCharts.h"
#include "plan/CableSchedule.h"
#include "plan/WorstCase.h"
#include "report/ReportCharts.h"
#include "report/TablePages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace z9k::report {
namespace {

// The window writes a figure within its limit in black and one beyond it in red; the
// verdict words add green for a kept limit, and the exact-value marker's orange.
const QColor kFigureBad(255, 0, 0);
const QColor kVerdictOk(0, 128, 0);
const QColor kNote(230, 140, 0);
const QColor kGreyText(100, 100, 100);

const QString kFontFamily = QStringLiteral("Liberation Sans");
constexpr int kResolution = 300; // dots per inch of the PDF
constexpr double kMarginMm = 15.0;

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
QString Amps(double value, int decimals, std::string_view sep) {
    return Q(AmpsText(value, decimals, sep));
}
QString Volts(double value, int decimals, std::string_view sep) {
    return Q(VoltsText(value, decimals, sep));
}

// One cell of a table: its text, colour and weight.
struct Cell {
    QString text;
    QColor colour = Qt::black;
    bool bold = false;
};
struct Column {
    QString title;
    Qt::Alignment align = Qt::AlignLeft;
};

// The pages of one report. Laying the report out records what each page paints; once the
// page count is known, paint() paints every page with its footer. So the report's content
// is worked out once, and painted once.
class Pager {
public:
    using Paint = std::function<void(QPainter&)>;

    Pager(QPagedPaintDevice& device, const ReportInput& input)
        : m_device(device), m_input(input), m_dpi(device.logicalDpiY()), m_width(device.width()),
          m_bodyHeight(device.height() - pt(28)), m_pages(1) {}

    double pt(double points) const { return points * m_dpi / 72.0; }
    double width() const { return m_width; }
    double y() const { return m_y; }
    // The height left on the current page below the current position, and on a new page.
    double room() const { return m_bodyHeight - m_y; }
    double pageRoom() const { return m_bodyHeight; }
    void advance(double height) { m_y += height; }
    int page() const { return int(m_pages.size()); }
    QPagedPaintDevice* device() const { return &m_device; }

    QFont font(double points, bool bold = false) const {
        QFont f(kFontFamily);
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    }
    double lineHeight(const QFont& f) const { return QFontMetricsF(f, &m_device).height(); }

    // Starts a new page when `height` does not fit below the current position.
    void ensure(double height) {
        if (m_y > 0.0 && m_y + height > m_bodyHeight) {
            newPage();
        }
    }
    void newPage() {
        m_pages.emplace_back();
        m_y = 0.0;
    }

    // What the current page paints, in the order given.
    void draw(Paint paint) { m_pages.back().push_back(std::move(paint)); }

    void text(const QRectF& box, int flags, const QString& text, const QFont& f,
              const QColor& colour = Qt::black) {
        draw([box, flags, text, f, colour](QPainter& p) {
            p.setFont(f);
            p.setPen(colour);
            p.drawText(box, flags, text);
        });
    }

    // A paragraph across the page; returns nothing, moves below it.
    void paragraph(const QString& text, const QFont& f, const QColor& colour = Qt::black) {
        const QRectF bound =
            QFontMetricsF(f, &m_device)
                .boundingRect(QRectF(0, 0, m_width, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
        ensure(bound.height());
        this->text(QRectF(0, m_y, m_width, bound.height()), Qt::TextWordWrap | Qt::AlignLeft, text,
                   f, colour);
        m_y += bound.height();
    }

    // Paints every page laid out, each with its footer, on `painter`, which paints on the
    // device. Throws ReportError when a page cannot be started.
    void paint(QPainter& painter) const {
        for (std::size_t n = 0; n < m_pages.size(); ++n) {
            if (n > 0 && !m_device.newPage()) {
                throw ReportError(QCoreApplication::translate(
                                      "z9k::report", "The report's next page cannot be started.")
                                      .toStdString());
            }
            for (const Paint& paint : m_pages[n]) {
                paint(painter);
            }
            footer(painter, int(n) + 1);
        }
    }

private:
    // The project file's name, the date and the version, and the page number.
    void footer(QPainter& painter, int page) const {
        const double top = m_device.height() - pt(14);
        painter.setPen(QPen(kGreyText, pt(0.5)));
        painter.drawLine(QPointF(0, top - pt(4)), QPointF(m_width, top - pt(4)));
        const QFont f = font(8);
        const QRectF box(0, top, m_width, pt(12));
        const auto put = [&painter, &f, &box](int flags, const QString& text) {
            painter.setFont(f);
            painter.setPen(kGreyText);
            painter.drawText(box, flags, text);
        };
        put(Qt::AlignLeft | Qt::AlignVCenter, ReportNetworkName(m_input.projectFile));
        put(Qt::AlignHCenter | Qt::AlignVCenter,
            QCoreApplication::translate("z9k::report", "Report of %1 – Z9K System Check %2")
                .arg(m_input.date.toString(Qt::ISODate), Q(kVersionText)));
        put(Qt::AlignRight | Qt::AlignVCenter,
            QCoreApplication::translate("z9k::report", "Page %1 of %2")
                .arg(page)
                .arg(m_pages.size()));
    }

    QPagedPaintDevice& m_device;
    const ReportInput& m_input;
    double m_dpi;
    double m_width;
    double m_bodyHeight;
    double m_y = 0.0;
    std::vector<std::vector<Paint>> m_pages; // what each page paints
};

// A number as the tables write it, with either decimal separator.
bool IsNumberText(const QString& text) {
    const std::string utf8 = text.toStdString();
    return ParseDecimal(utf8, ".") || ParseDecimal(utf8, ",");
}

// The phrases of a column title that a line break must not split: its words, with a
// number kept together with its unit ("Margin to 32.0 V (V)": "32.0 V" is one phrase).
QStringList TitlePhrases(const QString& title) {
    QStringList phrases;
    bool afterNumber = false;
    for (const QString& word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (afterNumber && !phrases.isEmpty()) {
            phrases.back() += QLatin1Char(' ') + word;
        } else {
            phrases.push_back(word);
        }
        afterNumber = IsNumberText(word);
    }
    return phrases;
}

// A column title in lines of at most `width`, broken only between its phrases (a phrase
// wider than that has a line of its own).
QStringList TitleLines(const QString& title, const QFontMetricsF& metrics, double width) {
    QStringList lines;
    for (const QString& phrase : TitlePhrases(title)) {
        const QString joined =
            lines.isEmpty() ? QString() : lines.back() + QLatin1Char(' ') + phrase;
        if (!lines.isEmpty() && metrics.horizontalAdvance(joined) <= width + 0.01) {
            lines.back() = joined;
        } else {
            lines.push_back(phrase);
        }
    }
    return lines;
}

// A table with a title; its head is repeated on every page it continues on. Each column
// is as wide as its widest cell and the widest phrase of its title, and the rest of the
// page's width goes to the columns whose titles would otherwise take more lines. A table
// starts where the page has room for its title, its head and three rows (or the whole
// table, when it is shorter), else on the next page; its last row never starts a page
// alone (PlanTablePages).
void DrawTable(Pager& pager, const QString& title, const std::vector<Column>& columns,
               const std::vector<std::vector<Cell>>& rows) {
    const QFont titleFont = pager.font(12, true);
    const QFont headFont = pager.font(8, true);
    const QFont bodyFont = pager.font(8.5);
    const QFont boldFont = pager.font(8.5, true);
    const QFontMetricsF head(headFont, pager.device());
    const QFontMetricsF body(bodyFont, pager.device());
    const QFontMetricsF bold(boldFont, pager.device());
    const double rowHeight = body.height() + pager.pt(3);
    const double pad = pager.pt(3);

    const std::size_t n = columns.size();
    std::vector<double> least(n, 0.0);  // the widest cell, the widest phrase of the title
    std::vector<double> wanted(n, 0.0); // and the title on one line
    for (std::size_t c = 0; c < n; ++c) {
        for (const QString& phrase : TitlePhrases(columns[c].title)) {
            least[c] = std::max(least[c], head.horizontalAdvance(phrase));
        }
        for (const auto& row : rows) {
            if (c < row.size()) {
                const QFontMetricsF& m = row[c].bold ? bold : body;
                least[c] = std::max(least[c], m.horizontalAdvance(row[c].text));
            }
        }
        least[c] += 2 * pad;
        wanted[c] = std::max(least[c], head.horizontalAdvance(columns[c].title) + 2 * pad);
    }
    double sumLeast = 0.0, sumWanted = 0.0;
    for (std::size_t c = 0; c < n; ++c) {
        sumLeast += least[c];
        sumWanted += wanted[c];
    }
    std::vector<double> widths(n);
    for (std::size_t c = 0; c < n; ++c) {
        if (sumLeast >= pager.width()) {
            widths[c] = least[c] * pager.width() / sumLeast;
        } else if (sumWanted <= pager.width()) {
            widths[c] = wanted[c] * pager.width() / sumWanted;
        } else {
            widths[c] = least[c] + (wanted[c] - least[c]) * (pager.width() - sumLeast) /
                                       (sumWanted - sumLeast);
        }
    }
    std::vector<QString> titles(n);
    qsizetype headLines = 1;
    for (std::size_t c = 0; c < n; ++c) {
        const QStringList lines = TitleLines(columns[c].title, head, widths[c] - 2 * pad);
        titles[c] = lines.join(QLatin1Char('\n'));
        headLines = std::max(headLines, lines.size());
    }
    const double headHeight =
        std::max(rowHeight, double(headLines) * head.lineSpacing() + pager.pt(3));

    const auto drawHead = [&] {
        const double y = pager.y();
        double x = 0.0;
        pager.draw([box = QRectF(0, y, pager.width(), headHeight)](QPainter& p) {
            p.fillRect(box, QColor(225, 230, 240));
        });
        for (std::size_t c = 0; c < n; ++c) {
            pager.text(QRectF(x + pad, y, widths[c] - 2 * pad, headHeight),
                       int(columns[c].align | Qt::AlignVCenter), titles[c], headFont);
            x += widths[c];
        }
        pager.advance(headHeight);
    };

    const double titleHeight = title.isEmpty() ? 0.0 : pager.lineHeight(titleFont) + pager.pt(4);
    const TablePages plan = PlanTablePages(rows.size(), {titleHeight, headHeight, rowHeight},
                                           pager.room(), pager.pageRoom());
    if (plan.nextPage) {
        pager.newPage();
    }
    pager.text(QRectF(0, pager.y(), pager.width(), titleHeight), Qt::AlignLeft, title, titleFont);
    pager.advance(titleHeight);
    drawHead();
    std::size_t page = 0;
    std::size_t pageEnd = plan.rows[0];
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r == pageEnd) {
            pager.newPage();
            drawHead();
            pageEnd += plan.rows[++page];
        }
        const double y = pager.y();
        if (r % 2 == 1) {
            pager.draw([box = QRectF(0, y, pager.width(), rowHeight)](QPainter& p) {
                p.fillRect(box, QColor(244, 244, 244));
            });
        }
        double x = 0.0;
        for (std::size_t c = 0; c < n && c < rows[r].size(); ++c) {
            const Cell& cell = rows[r][c];
            const QFontMetricsF& m = cell.bold ? bold : body;
            const double inner = widths[c] - 2 * pad;
            pager.text(QRectF(x + pad, y, inner, rowHeight),
                       int(columns[c].align | Qt::AlignVCenter),
                       m.elidedText(cell.text, Qt::ElideRight, inner),
                       cell.bold ? boldFont : bodyFont, cell.colour);
            x += widths[c];
        }
        pager.advance(rowHeight);
    }
    pager.advance(pager.pt(10));
}

// One of the check's tables: a column of numbers right-aligned, verdicts in their colours
// and the cells that mark a row (as "Differs" does) in the marker's colour.
void DrawTextTable(Pager& pager, const QString& title, const TextTable& table) {
    std::vector<Column> columns;
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        const bool numbers =
            std::all_of(table.rows.begin(), table.rows.end(), [c](const auto& row) {
                return c >= row.size() || row[c].text.empty() ||
                       row[c].kind == TextCell::Kind::Number;
            });
        columns.push_back(Column{Q(table.header[c]), numbers ? Qt::AlignRight : Qt::AlignLeft});
    }
    std::vector<std::vector<Cell>> rows;
    for (const auto& row : table.rows) {
        std::vector<Cell> cells;
        for (const TextCell& text : row) {
            Cell cell{Q(text.text)};
            if (text.kind == TextCell::Kind::Verdict && !text.text.empty()) {
                cell.colour = text.breaksLimit() ? kFigureBad : kVerdictOk;
                cell.bold = true;
            } else if (text.kind == TextCell::Kind::Differs && !text.text.empty()) {
                cell.colour = kNote;
                cell.bold = true;
            }
            cells.push_back(cell);
        }
        rows.push_back(std::move(cells));
    }
    DrawTable(pager, title, columns, rows);
}

// The loudspeakers of the check. The last column, "Differs", marks a loudspeaker whose
// exact verdict is not that of the eight passes; where no loudspeaker's is, the column
// would only stand empty and is left out.
void DrawSlotTable(Pager& pager, const CheckDetails& details, std::string_view sep) {
    TextTable table = SlotTable(details, sep);
    const bool anyDiffers = std::any_of(details.slots.begin(), details.slots.end(),
                                        [](const SlotDetail& s) { return s.differs; });
    if (!anyDiffers) {
        table.header.pop_back();
        for (auto& row : table.rows) {
            row.pop_back();
        }
    }
    DrawTextTable(pager, QCoreApplication::translate("z9k::report", "Loudspeakers"), table);
}

// The network as the window shows it, drawn in units of the window's pixels: the CCU in
// a 100-unit column left of the grid, cells of 50 x 80, the loudspeakers right of it.
class NetworkDrawing {
public:
    static constexpr double kGridLeft = 100.0;
    static constexpr double kGridTop = 16.0; // room for the column numbers
    static constexpr double kTileW = drawing::kTileWires.width;
    static constexpr double kTileH = drawing::kTileWires.height;
    static constexpr double kSpeakerLeft = kGridLeft + kColumns * kTileW - 12.0;
    static constexpr double kLabelLeft = kSpeakerLeft + 64.0;
    static constexpr double kWidthUnits = kLabelLeft + 150.0;
    static constexpr double kHeightUnits = kGridTop + kRows * kTileH;

    NetworkDrawing(Pager& pager, const ReportInput& input)
        : m_pager(pager), m_input(input), m_scale(pager.width() / kWidthUnits) {}

    double height() const { return kHeightUnits * m_scale; }

    void draw(double top) {
        m_top = top;
        m_pager.draw([](QPainter& p) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
        });
        for (int i = 0; i < kCellCount; ++i) {
            tile(i);
        }
        numbers();
        ccu();
        for (int k = 0; k < kSlotCount; ++k) {
            speaker(k);
        }
        m_pager.draw([](QPainter& p) { p.restore(); });
    }

private:
    QRectF r(double x, double y, double w, double h) const {
        return QRectF(x * m_scale, m_top + y * m_scale, w * m_scale, h * m_scale);
    }
    QPointF pt(double x, double y) const { return QPointF(x * m_scale, m_top + y * m_scale); }
    double unitsInPoints(double units) const { return units * m_scale * 72.0 / m_pager.pt(72); }

    // Paints with the window's pictures' drawing, in their pixels, at (x, y) in units.
    void inPixels(double x, double y, std::function<void(QPainter&)> paint) const {
        m_pager.draw([at = pt(x, y), scale = m_scale, paint = std::move(paint)](QPainter& p) {
            p.save();
            p.translate(at);
            p.scale(scale, scale);
            paint(p);
            p.restore();
        });
    }

    // A tile as the window's picture of its kind, with the length of a cable run.
    void tile(int i) const {
        const double x = kGridLeft + CellColumn(i) * kTileW;
        const double y = kGridTop + CellRow(i) * kTileH;
        const TLeitung& cell = m_input.model.cell(i);
        inPixels(x, y, [kind = cell.typ](QPainter& p) { drawing::PaintTile(p, kind); });
        if (cell.typ == Leitung_Horizontal) {
            m_pager.text(r(x, y + 3, kTileW, 15), Qt::AlignHCenter | Qt::AlignVCenter,
                         Q(LengthLabelText(cell.laenge)), m_pager.font(unitsInPoints(11)));
        }
    }

    // Row and column numbers, counted from 1 as the tables name the cells.
    void numbers() const {
        const QFont f = m_pager.font(unitsInPoints(10));
        for (int s = 0; s < kColumns; ++s) {
            m_pager.text(r(kGridLeft + s * kTileW, 0, kTileW, kGridTop - 2),
                         Qt::AlignHCenter | Qt::AlignBottom, QString::number(s + 1), f, kGreyText);
        }
        // Row 1, the trunk, has none: its number would sit on the wires from the CCU.
        for (int z = 1; z < kRows; ++z) {
            m_pager.text(r(kGridLeft - 30, kGridTop + z * kTileH, 24, kTileH),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(z + 1), f, kGreyText);
        }
    }

    // The CCU with the line leaving it to the right, I(max) below it once the check ran.
    void ccu() const {
        const double y = kGridTop;
        inPixels(0, y, drawing::PaintCcuUnit);
        m_pager.text(r(6, y + 10, 64, 30), Qt::AlignCenter, QStringLiteral("CCU"),
                     m_pager.font(unitsInPoints(16), true), drawing::kBoxFrame);
        if (const auto& res = m_input.results; res && res->check.settled) {
            m_pager.text(r(0, y + 58, 100, 18), Qt::AlignHCenter | Qt::AlignVCenter,
                         Q(ImaxText(res->check.imax, m_input.decimalSeparator)),
                         m_pager.font(unitsInPoints(11)),
                         res->check.imaxOk ? QColor(Qt::black) : kFigureBad);
        }
    }

    // A column loudspeaker at the end of the row, its model, U(in,min) and gain beside it.
    void speaker(int k) const {
        const double x = kSpeakerLeft;
        const double y = kGridTop + k * kTileH;
        // The wires start where the grid's last column ends.
        inPixels(x, y, [](QPainter& p) { drawing::PaintSpeaker(p, 12); });

        const TKR_XX& slot = m_input.model.slot(k);
        const QFont f = m_pager.font(unitsInPoints(11));
        const QFont bold = m_pager.font(unitsInPoints(11), true);
        m_pager.text(r(kLabelLeft, y + 6, 150, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     Q(SlotModelName(slot)), bold, slot.typ != 0 ? QColor(Qt::black) : kGreyText);
        if (const auto& res = m_input.results; res && res->check.settled) {
            const SlotResult& s = res->check.slots[std::size_t(k)];
            if (s.shown) {
                m_pager.text(r(kLabelLeft, y + 26, 150, 18), Qt::AlignLeft | Qt::AlignVCenter,
                             Q(UinText(s.voltage, m_input.decimalSeparator)), f,
                             s.ok ? QColor(Qt::black) : kFigureBad);
            }
        }
        if (slot.typ != 0) {
            m_pager.text(r(kLabelLeft, y + 46, 150, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         Q(GainText(slot.gain, m_input.decimalSeparator)), f);
        }
    }

    Pager& m_pager;
    const ReportInput& m_input;
    double m_scale; // device pixels per unit
    double m_top = 0.0;
};

QString ContentTypeText(const Z9KModel& model, std::string_view sep) {
    return QCoreApplication::translate("z9k::report", "%1, %2 dB relative to a sine signal")
        .arg(Q(ContentTypeName(model.SoundProfil)), Q(FormatFixed(model.ProfilPegel, 1, sep)));
}

// A verdict in its colour, in the words of its limit: "within 4.0 A", "below 32.0 V".
Cell VerdictWords(bool ok, const std::string& words) {
    return Cell{Q(words), ok ? kVerdictOk : kFigureBad, true};
}
Cell CurrentVerdictWords(bool ok, std::string_view sep) {
    return VerdictWords(ok, CurrentLimitWords(ok, sep, CurrentWording::Within));
}
Cell VoltageVerdictWords(bool ok, std::string_view sep) {
    return VerdictWords(ok, VoltageLimitWords(ok, sep));
}

// The results of the eight passes and of the exact operating point, or why there are none.
void DrawResults(Pager& pager, const ReportInput& input) {
    const QFont body = pager.font(10);
    const QFont heading = pager.font(13, true);
    pager.ensure(pager.pt(60));
    pager.paragraph(QCoreApplication::translate("z9k::report", "Results of the Z9K System Check"),
                    heading);
    pager.advance(pager.pt(4));
    pager.paragraph(QCoreApplication::translate("z9k::report", "Content type: %1")
                        .arg(ContentTypeText(input.model, input.decimalSeparator)),
                    body);
    pager.advance(pager.pt(6));

    if (!input.checkError.isEmpty()) {
        pager.paragraph(QCoreApplication::translate(
                            "z9k::report",
                            "The check stopped with an error, so this report shows no results: %1")
                            .arg(input.checkError),
                        pager.font(11, true), kFigureBad);
        return;
    }
    if (!input.results) {
        pager.paragraph(
            QCoreApplication::translate(
                "z9k::report",
                "The Z9K System Check has not been run for this network, so this report shows no "
                "results. Run \"Start Z9K System Check\" and make the report again."),
            pager.font(11, true));
        return;
    }
    const CheckResult& check = input.results->check;
    const ExactResult& exact = input.results->exact;
    const std::string_view sep = input.decimalSeparator;
    if (!check.settled) {
        pager.paragraph(
            QCoreApplication::translate(
                "z9k::report", "The network does not settle, so this report shows no figures: %1")
                .arg(Q(UnstableWarningText())),
            pager.font(11, true), kFigureBad);
        return;
    }

    const QString noPoint = Q(NoOperatingPointText());
    std::vector<std::vector<Cell>> rows;
    rows.push_back({
        Cell{QCoreApplication::translate("z9k::report", "I(max) at the CCU output")},
        Cell{Amps(check.imax, 3, sep), check.imaxOk ? QColor(Qt::black) : kFigureBad},
        CurrentVerdictWords(check.imaxOk, sep),
        exact.solvable
            ? Cell{Amps(exact.imax, 3, sep), exact.imaxOk ? QColor(Qt::black) : kFigureBad}
            : Cell{QStringLiteral("\u2013")},
        exact.solvable ? CurrentVerdictWords(exact.imaxOk, sep) : Cell{noPoint, kFigureBad, true},
    });
    for (int k = 0; k < kSlotCount; ++k) {
        const SlotResult& s = check.slots[std::size_t(k)];
        if (!s.shown) {
            continue;
        }
        const ExactSlot& x = exact.slots[std::size_t(k)];
        std::vector<Cell> row{
            Cell{QCoreApplication::translate("z9k::report", "Slot %1: %2")
                     .arg(k + 1)
                     .arg(Q(SlotModelName(input.model.slot(k))))},
            Cell{Volts(s.voltage, 1, sep), s.ok ? QColor(Qt::black) : kFigureBad},
            VoltageVerdictWords(s.ok, sep),
        };
        if (!exact.solvable) {
            row.push_back(Cell{QStringLiteral("\u2013")});
            row.push_back(Cell{noPoint, kFigureBad, true});
        } else if (!x.connected) {
            row.push_back(Cell{QStringLiteral("\u2013")});
            row.push_back(Cell{QCoreApplication::translate("z9k::report", "no path to the CCU"),
                               kFigureBad, true});
        } else {
            row.push_back(Cell{Volts(x.voltage, 3, sep), x.ok ? QColor(Qt::black) : kFigureBad});
            row.push_back(VoltageVerdictWords(x.ok, sep));
        }
        rows.push_back(std::move(row));
    }
    DrawTable(pager, QString(),
              {{QString()},
               {QCoreApplication::translate("z9k::report", "Eight passes"), Qt::AlignRight},
               {QCoreApplication::translate("z9k::report", "Verdict"), Qt::AlignLeft},
               {QCoreApplication::translate("z9k::report", "Exact"), Qt::AlignRight},
               {QCoreApplication::translate("z9k::report", "Verdict (exact)"), Qt::AlignLeft}},
              rows);
    pager.paragraph(QCoreApplication::translate("z9k::report", "Headroom: %1")
                        .arg(Q(HeadroomText(exact.headroom, sep))),
                    body);
    pager.advance(pager.pt(4));

    if (!exact.solvable) {
        pager.paragraph(
            QCoreApplication::translate(
                "z9k::report",
                "Exact: there is no operating point; the load is more than the line can carry."),
            body, kFigureBad);
    } else if (input.results->details.anyDiffers) {
        pager.paragraph(QCoreApplication::translate("z9k::report",
                                                    "The exact operating point gives another "
                                                    "verdict than the eight passes of the check."),
                        body, kNote);
    }
}

// The worst-case conditions the network is planned for, the exact figures of the
// loudspeakers under them when they are not the defaults (the check's own figures are
// those already), the cable schedule and the bill of materials.
void DrawPlan(Pager& pager, const ReportInput& input, const CableSchedule& schedule) {
    const std::string_view sep = input.decimalSeparator;
    const QFont body = pager.font(10);
    pager.advance(pager.pt(8));
    pager.ensure(pager.pt(60));
    pager.paragraph(QCoreApplication::translate("z9k::report", "Worst-case conditions"),
                    pager.font(13, true));
    pager.advance(pager.pt(4));
    pager.paragraph(
        QCoreApplication::translate(
            "z9k::report", "Planned for: %1. The specified check always runs at %2 and %3.")
            .arg(Q(ConditionsText(schedule.conditions, sep)), Q(SupplyText(kCcuVoltage, sep)),
                 Q(TemperatureText(kReferenceTemperature, sep))),
        body);
    pager.advance(pager.pt(4));
    if (!IsDefault(schedule.conditions)) {
        pager.paragraph(Q(ScheduleHeading(schedule, sep)) + QStringLiteral("."), body,
                        schedule.solvable && schedule.problem.empty() ? QColor(Qt::black)
                                                                      : kFigureBad);
        pager.advance(pager.pt(4));
        DrawTextTable(pager,
                      QCoreApplication::translate("z9k::report",
                                                  "Loudspeakers under the worst-case conditions"),
                      ScheduleSpeakerTable(schedule, sep));
    }
    // The cable type of every run, with its figures: under the defaults where the check's
    // figures are shown (a report without them shows no figure), else always.
    if (!IsDefault(schedule.conditions) || (input.results && input.results->check.settled)) {
        DrawTextTable(pager,
                      QCoreApplication::translate("z9k::report",
                                                  "Cable schedule under the worst-case conditions"),
                      ScheduleTable(schedule, sep));
    }
    DrawTextTable(pager, QCoreApplication::translate("z9k::report", "Bill of materials"),
                  BillOfMaterialsTable(schedule, sep));
}

// The voltage along every path and the load curve, each chart kept on one page; only with
// the results, as the window shows them. Their figures are those of the check and of the
// schedule's operating point under the worst-case conditions: only the load curve is
// worked out here.
void DrawProfileCharts(Pager& pager, const ReportInput& input, const CableSchedule& schedule) {
    if (!input.results) {
        return;
    }
    ProfilePictures pictures;
    if (schedule.problem.empty()) {
        pictures = DescribeProfilePictures(input.model, &input.results->check, schedule.exact);
    } else {
        pictures.error = schedule.problem;
    }
    for (const Chart& chart : {VoltageProfileChart(pictures, input.decimalSeparator),
                               LoadCurveChart(pictures, input.decimalSeparator)}) {
        const QRectF box(0, 0, pager.width(), 0);
        const double height = PaintChart(nullptr, *pager.device(), box, chart);
        pager.advance(pager.pt(8));
        pager.ensure(height);
        pager.draw([device = pager.device(), at = box.translated(0, pager.y()),
                    chart](QPainter& p) { PaintChart(&p, *device, at, chart); });
        pager.advance(height);
    }
}

// Under worst-case conditions that are not the defaults, page 1 leads with their verdict
// as the main window's status bar says it, in its colour and framed by it: the results
// below are the specified check's, which may keep the limits that the conditions break.
void DrawWorstCaseVerdict(Pager& pager, const CableSchedule& schedule, std::string_view sep) {
    const WorstCaseVerdict verdict = JudgeWorstCase(schedule, sep);
    const QColor colour = verdict.within ? kVerdictOk : kFigureBad;
    const QString text = Q(verdict.text);
    const QString note =
        QCoreApplication::translate("z9k::report",
                                    "The results below are those of the specified check at %1 "
                                    "and %2; the exact figures under the worst-case conditions "
                                    "follow under \u201cWorst-case conditions\u201d.")
            .arg(Q(SupplyText(kCcuVoltage, sep)), Q(TemperatureText(kReferenceTemperature, sep)));
    const QFont textFont = pager.font(12, true);
    const QFont noteFont = pager.font(9);
    const double pad = pager.pt(5);
    const double inner = pager.width() - 2 * pad;
    const int flags = Qt::TextWordWrap | Qt::AlignLeft;
    const double textHeight = QFontMetricsF(textFont, pager.device())
                                  .boundingRect(QRectF(0, 0, inner, 1e6), flags, text)
                                  .height();
    const double noteHeight = QFontMetricsF(noteFont, pager.device())
                                  .boundingRect(QRectF(0, 0, inner, 1e6), flags, note)
                                  .height();
    const double top = pager.y();
    const QRectF box(0, top, pager.width(), textHeight + pager.pt(2) + noteHeight + 2 * pad);
    pager.draw([box, colour, width = pager.pt(1.5)](QPainter& p) {
        p.setPen(QPen(colour, width));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
    });
    pager.text(QRectF(pad, top + pad, inner, textHeight), flags, text, textFont, colour);
    pager.text(QRectF(pad, top + pad + textHeight + pager.pt(2), inner, noteHeight), flags, note,
               noteFont, kGreyText);
    pager.advance(box.height() + pager.pt(10));
}

// Lays the whole report out on the pages of `pager`.
void LayOut(Pager& pager, const ReportInput& input) {
    // The schedule under the worst-case conditions, for the verdict on page 1, the charts
    // and the planning at the end: from the check's exact point where that is worked out
    // under them, so that the report solves no point twice.
    const Conditions& worst = input.model.WorstCase;
    const CableSchedule schedule =
        input.results && input.results->conditions == worst
            ? BuildCableSchedule(input.model, worst, input.results->exact, input.catalog,
                                 input.scheduleHeadroom)
            : BuildCableSchedule(input.model, worst, input.catalog, input.scheduleHeadroom);
    const QFont title = pager.font(16, true);
    pager.text(QRectF(0, 0, pager.width(), pager.lineHeight(title)), Qt::AlignLeft,
               QCoreApplication::translate("z9k::report", "Z9K System Check – Report"), title);
    pager.advance(pager.lineHeight(title) + pager.pt(2));
    pager.paragraph(QCoreApplication::translate("z9k::report", "Network: %1")
                        .arg(ReportNetworkName(input.projectFile)),
                    pager.font(10), kGreyText);
    pager.advance(pager.pt(10));
    if (!IsDefault(schedule.conditions)) {
        DrawWorstCaseVerdict(pager, schedule, input.decimalSeparator);
    }

    NetworkDrawing drawing(pager, input);
    drawing.draw(pager.y());
    pager.advance(drawing.height() + pager.pt(14));

    DrawResults(pager, input);
    if (input.results && input.results->check.settled) {
        pager.advance(pager.pt(8));
        DrawSlotTable(pager, input.results->details, input.decimalSeparator);
        DrawTextTable(pager,
                      QCoreApplication::translate("z9k::report", "Cable runs on the routed paths"),
                      CableRunTable(input.results->details, input.decimalSeparator));
    }
    DrawProfileCharts(pager, input, schedule);
    DrawPlan(pager, input, schedule);
}

} // namespace

QString ReportNetworkName(const QString& projectFile) {
    if (projectFile.isEmpty()) {
        return QCoreApplication::translate("z9k::report", "Network not saved");
    }
    return QFileInfo(projectFile).fileName();
}

ReportInput CheckedReport(const Z9KModel& model, const QString& projectFile, QDate date) {
    ReportInput input{model, projectFile, date, std::nullopt, QString()};
    try {
        Z9KModel checked = model;
        input.results = RunCheck(checked);
    } catch (const ArithmeticError& e) {
        input.checkError = QString::fromUtf8(e.what());
    }
    return input;
}

void SetReportPageLayout(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
}

void PaintReport(QPagedPaintDevice& device, const ReportInput& input) {
    Pager pager(device, input);
    LayOut(pager, input);
    QPainter painter;
    if (!painter.begin(&device)) {
        throw ReportError(QCoreApplication::translate(
                              "z9k::report", "The report cannot be painted on its page device.")
                              .toStdString());
    }
    pager.paint(painter);
    painter.end();
}

void WriteReportPdf(const QString& path, const ReportInput& input) {
    const auto fail = [&](const QString& reason) {
        return ReportError(
            QCoreApplication::translate("z9k::report", "The report cannot be written to %1: %2")
                .arg(QDir::toNativeSeparators(path), reason)
                .toStdString());
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw fail(file.errorString());
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(kResolution);
        writer.setCreator(QStringLiteral("Z9K System Check ") + Q(kProgramVersion));
        writer.setTitle(QCoreApplication::translate("z9k::report", "Z9K System Check report: %1")
                            .arg(ReportNetworkName(input.projectFile)));
        SetReportPageLayout(writer);
        PaintReport(writer, input);
    }
    if (!file.commit()) {
        throw fail(file.errorString());
    }
}

} // namespace z9k::report
