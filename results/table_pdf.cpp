// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_pdf.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace zorvat {

namespace {

// kBodyPoints is the size tried first. The font shrinks toward kSmallestPoints only when even a
// landscape line is too narrow.
constexpr double kBodyPoints = 10;
constexpr double kSmallestPoints = 6;
constexpr double kMarginMm = 12;
// No column takes more than this share of the line: long team names are cut short.
constexpr double kWidestColumnShare = 0.3;

// Liberation Sans is asked for by name. The SansSerif hint lets Qt pick another sans-serif face
// where that one is not installed.
QFont font(double points, bool bold = false) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// One line per cell on paper.
QString cellLine(const TableCell& cell) {
    // For example, "Kolo\r\n2" becomes "Kolo\r 2" after the first step and "Kolo 2" after the
    // second.
    QString text = shownText(cell);
    text.replace(u'\n', u' ');
    text.remove(u'\r');
    return text;
}

// Times and integers are right-aligned so their digits line up; all other kinds of cell are
// left-aligned.
bool rightAligned(const TableCell& cell) {
    return std::holds_alternative<Seconds>(cell) || std::holds_alternative<qint64>(cell);
}

// Each column's width is the widest of its bold title and its one-line cells, plus two average
// character widths of padding. The widths are measured on the device so that they match what is
// drawn.
std::vector<double> naturalWidths(const ResultsTable& table, double points, QPaintDevice& device) {
    const QFontMetricsF body(font(points), &device);
    const QFontMetricsF bold(font(points, true), &device);
    const double padding = body.averageCharWidth() * 2;
    std::vector<double> widths;
    for (const TableColumn& c : table.columns)
        widths.push_back(bold.horizontalAdvance(c.title) + padding);
    for (const auto& row : table.rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], body.horizontalAdvance(cellLine(row[c])) + padding);
    return widths;
}

double sum(const std::vector<double>& v) {
    double s = 0;
    for (double x : v)
        s += x;
    return s;
}

// Widths that fit the line, with the widest columns capped first.
std::vector<double> fittedWidths(std::vector<double> widths, double line) {
    // Take a line of 1000 with widths 500, 200 and 200. The cap of 300 gives 300, 200 and 200, a
    // total of 700. That fits, so nothing is scaled. Only a capped total above the line scales
    // every width by the same factor.
    for (double& w : widths)
        w = std::min(w, line * kWidestColumnShare);
    const double total = sum(widths);
    if (total > line)
        for (double& w : widths)
            w *= line / total;
    return widths;
}

} // namespace

void paintTable(QPagedPaintDevice& device, const ResultsTable& table, const QString& heading) {
    // Upright when the columns fit at the body size, else across.
    const QPageSize a4(QPageSize::A4);
    const QMarginsF margins(kMarginMm, kMarginMm, kMarginMm, kMarginMm);
    // Portrait is set first so that lineWidth measures the upright paint rect. The lambda reads
    // the layout on each call, so after a switch to landscape it gives the wider line.
    device.setPageLayout(QPageLayout(a4, QPageLayout::Portrait, margins, QPageLayout::Millimeter));
    const auto lineWidth = [&device] {
        return double(device.pageLayout().paintRectPixels(device.logicalDpiX()).width());
    };
    double points = kBodyPoints;
    if (sum(naturalWidths(table, points, device)) > lineWidth())
        device.setPageLayout(
            QPageLayout(a4, QPageLayout::Landscape, margins, QPageLayout::Millimeter));
    const double line = lineWidth();
    const double natural = sum(naturalWidths(table, points, device));
    if (natural > line)
        points = std::max(kSmallestPoints, points * line / natural);
    const std::vector<double> widths = fittedWidths(naturalWidths(table, points, device), line);

    QPainter p(&device);
    const QRectF page = QRectF(QPointF(0, 0), QSizeF(p.viewport().size()));
    const QFont body = font(points), bold = font(points, true), title = font(14, true);
    const double rowHeight = QFontMetricsF(body, &device).height() * 1.35;
    const double titleHeight = QFontMetricsF(title, &device).height() * 1.8;
    const double footHeight = QFontMetricsF(body, &device).height() * 2;
    // The rows per page are those that fit below the title and header row and above the foot, with
    // at least one. pages rounds up and is at least one, so an empty table still prints its
    // heading and column names. For example, 25 rows at 20 per page give 2 pages: rows 0 to 19,
    // then 20 to 24.
    const int perPage =
        std::max(1, int((page.height() - titleHeight - rowHeight - footHeight) / rowHeight));
    const int pages = std::max(1, int((table.rows.size() + perPage - 1) / perPage));
    const double pad = QFontMetricsF(body, &device).averageCharWidth() * 0.5;

    // x is the sum of the widths to the left of column c. The text is inset by pad on both sides
    // within the column.
    const auto cellRect = [&](double y, std::size_t c) {
        double x = 0;
        for (std::size_t i = 0; i < c; ++i)
            x += widths[i];
        return QRectF(x + pad, y, widths[c] - 2 * pad, rowHeight);
    };
    const auto drawText = [&](const QRectF& r, const QString& text, bool right) {
        // Measured as the widths were, on the device rather than the painter's rounded metrics.
        const QString shown =
            QFontMetricsF(p.font(), &device).elidedText(text, Qt::ElideRight, r.width());
        p.drawText(r, Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft), shown);
    };

    for (int n = 0; n < pages; ++n) {
        if (n > 0)
            device.newPage();
        p.setFont(title);
        p.drawText(QRectF(0, 0, line, titleHeight), Qt::AlignLeft | Qt::AlignTop, heading);
        double y = titleHeight;
        p.setFont(bold);
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            drawText(cellRect(y, c), table.columns[c].title, false);
        y += rowHeight;
        // A zero-width pen is cosmetic, so the rule under the header is the thinnest line the
        // device draws, at any resolution.
        p.setPen(QPen(Qt::black, 0));
        p.drawLine(QPointF(0, y), QPointF(sum(widths), y));
        p.setFont(body);
        // first and last bound this page's slice of the rows; the last page gets the remainder.
        const std::size_t first = std::size_t(n) * std::size_t(perPage);
        const std::size_t last = std::min(table.rows.size(), first + std::size_t(perPage));
        for (std::size_t r = first; r < last; ++r, y += rowHeight) {
            // Every other row shaded, so a line is easy to follow across the board.
            if ((r - first) % 2 == 1)
                p.fillRect(QRectF(0, y, sum(widths), rowHeight), QColor(235, 235, 235));
            for (std::size_t c = 0; c < table.rows[r].size(); ++c)
                drawText(cellRect(y, c), cellLine(table.rows[r][c]),
                         rightAligned(table.rows[r][c]));
        }
        // The foot is placed from the bottom of the viewport, so it sits at the same height on
        // every page whatever the row count.
        p.drawText(QRectF(0, page.height() - footHeight, line, footHeight),
                   Qt::AlignHCenter | Qt::AlignBottom,
                   QStringLiteral("Strana %1 z %2").arg(n + 1).arg(pages));
    }
}

std::optional<QString> saveTablePdf(const ResultsTable& table, const QString& heading,
                                    const QString& path) {
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed export
    // leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        // The writer lives in its own block so that it is gone before commit runs.
        QPdfWriter pdf(&file);
        // All widths, heights and positions in paintTable are in these device units.
        pdf.setResolution(300);
        pdf.setTitle(heading);
        pdf.setCreator(QStringLiteral("Zorvat"));
        paintTable(pdf, table, heading);
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace zorvat
