// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_xlsx.h"

#include <QFile>
#include <QUuid>
#include <algorithm>
#include <filesystem>
#include <xlsxwriter.h>

namespace zorvat {

namespace {

// Each format is added to the workbook once per file and shared by every cell of its kind.
struct Formats {
    lxw_format* header;
    lxw_format* seconds[4]; // by decimals
    lxw_format* date;
    lxw_format* time;
};

// The four seconds formats cover zero to three decimals and are indexed by the decimals count.
Formats addFormats(lxw_workbook* book) {
    Formats f{};
    f.header = workbook_add_format(book);
    format_set_bold(f.header);
    format_set_bottom(f.header, LXW_BORDER_THIN);
    // The file keeps the neutral form; a Czech spreadsheet shows 0,00.
    static const char* const numbers[] = {"0", "0.0", "0.00", "0.000"};
    for (int d = 0; d < 4; ++d) {
        f.seconds[d] = workbook_add_format(book);
        format_set_num_format(f.seconds[d], numbers[d]);
    }
    f.date = workbook_add_format(book);
    format_set_num_format(f.date, "dd.mm.yyyy");
    f.time = workbook_add_format(book);
    format_set_num_format(f.time, "hh:mm:ss");
    return f;
}

// Visited once for each table cell, with that cell's sheet position. The monostate alternative
// writes nothing, so the cell stays blank.
struct WriteCell {
    lxw_worksheet* sheet;
    const Formats& f;
    lxw_row_t row;
    lxw_col_t col;

    void operator()(std::monostate) const {}
    void operator()(qint64 n) const { worksheet_write_number(sheet, row, col, double(n), nullptr); }
    // thousandths is divided by 1000 and shown with the cell's own decimals, clamped to the four
    // formats. For example, 12340 thousandths with 2 decimals is the number 12.34, shown as 12,34
    // by a Czech spreadsheet. Decimals of 5 use the three-decimal format.
    void operator()(const Seconds& s) const {
        worksheet_write_number(sheet, row, col, double(s.thousandths) / 1000.0,
                               f.seconds[std::clamp(s.decimals, 0, 3)]);
    }
    void operator()(const QDate& d) const {
        lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0};
        worksheet_write_datetime(sheet, row, col, &when, f.date);
    }
    void operator()(const QTime& t) const {
        // Only hours, minutes and whole seconds are written; the milliseconds of the time are
        // dropped.
        lxw_datetime when{0, 0, 0, t.hour(), t.minute(), double(t.second())};
        worksheet_write_datetime(sheet, row, col, &when, f.time);
    }
    void operator()(const QString& s) const {
        // A string cell is never a formula, whatever it starts with.
        worksheet_write_string(sheet, row, col, s.toUtf8().constData(), nullptr);
    }
};

// Wide enough for the longest line of the column's texts, in characters.
std::vector<double> columnWidths(const ResultsTable& table) {
    // Each width starts at the title length plus two, so "Tým" gives 5. A cell "AC Praha\nB"
    // raises it to 10, from its longest line. No column goes past 60.
    std::vector<double> widths;
    for (const TableColumn& c : table.columns)
        widths.push_back(double(c.title.size()) + 2);
    for (const auto& row : table.rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            for (const QString& line : shownText(row[c]).split(u'\n'))
                widths[c] = std::max(widths[c], double(line.size()) + 2);
    for (double& w : widths)
        w = std::min(w, 60.0);
    return widths;
}

// Sheet names may not hold []:*?/\ and have at most 31 characters.
QString validSheetName(const QString& name) {
    // The name is cut to 31 characters first, then each forbidden character becomes a hyphen, so
    // "Kolo 1/2" becomes "Kolo 1-2". An empty name gets the default.
    QString valid = name.left(31);
    for (QChar& c : valid)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = u'-';
    return valid.isEmpty() ? QStringLiteral("Výsledky") : valid;
}

std::optional<QString> writeWorkbook(const ResultsTable& table, const QString& sheetName,
                                     const QString& file) {
    // QFile::encodeName gives the path in the file system's encoding, as the library takes a char
    // path.
    lxw_workbook* book = workbook_new(QFile::encodeName(file).constData());
    if (book == nullptr)
        return QStringLiteral("nelze vytvořit sešit");
    lxw_worksheet* sheet =
        workbook_add_worksheet(book, validSheetName(sheetName).toUtf8().constData());
    const Formats f = addFormats(book);
    // Row 0 holds the bold headers, so table row r is written to sheet row r + 1.
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), table.columns[c].title.toUtf8().constData(),
                               f.header);
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        for (std::size_t c = 0; c < table.rows[r].size(); ++c)
            std::visit(WriteCell{sheet, f, lxw_row_t(r + 1), lxw_col_t(c)}, table.rows[r][c]);
    const std::vector<double> widths = columnWidths(table);
    for (std::size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    // Freezing one row keeps the headers in view while scrolling.
    worksheet_freeze_panes(sheet, 1, 0);
    // Nothing reaches the disk until workbook_close, which writes the file and frees the workbook.
    // Its error code becomes the library's message.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        return QString::fromUtf8(lxw_strerror(closed));
    return std::nullopt;
}

} // namespace

std::optional<QString> saveTableXlsx(const ResultsTable& table, const QString& sheet,
                                     const QString& path) {
    // A failed export leaves no half-written file, and an earlier file stays until the new one
    // is whole. The library makes the file itself, so it gets the permissions any file gets.
    const QString part = path + QStringLiteral(".") +
                         QUuid::createUuid().toString(QUuid::WithoutBraces) +
                         QStringLiteral(".part");
    std::optional<QString> why = writeWorkbook(table, sheet, part);
    if (!why) {
        std::error_code error;
        // rename replaces an existing file at path. On error, its message becomes the reason and
        // the temporary file is removed below.
        std::filesystem::rename(std::filesystem::path(part.toStdU16String()),
                                std::filesystem::path(path.toStdU16String()), error);
        if (!error)
            return std::nullopt;
        why = QString::fromStdString(error.message());
    }
    // Reached on any failure, in writing or in renaming, so no .part file stays behind.
    QFile::remove(part);
    return why;
}

} // namespace zorvat
