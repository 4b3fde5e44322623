// SPDX-License-Identifier: GPL-3.0-or-later
#include "results_model.h"

#include <limits>

namespace zorvat {

namespace {

// What a column sorts by: numbers and times by value, texts as Czech sorts them; empty cells
// after every value.
QVariant sortKey(const TableCell& cell) {
    // Every alternative maps to a number or a text that compares by value. An empty cell becomes
    // the largest qint64, so it follows every number and time in an ascending sort. Seconds
    // compare by thousandths, so "12,3" and "12,30" tie at 12300. Dates use the Julian day, times
    // of day the milliseconds since midnight. Texts are left as they are; the window's proxy sorts
    // them locale-aware.
    struct Key {
        QVariant operator()(std::monostate) const {
            return QVariant::fromValue(std::numeric_limits<qint64>::max());
        }
        QVariant operator()(qint64 n) const { return QVariant::fromValue(n); }
        QVariant operator()(const Seconds& s) const { return QVariant::fromValue(s.thousandths); }
        QVariant operator()(const QDate& d) const { return QVariant::fromValue(d.toJulianDay()); }
        QVariant operator()(const QTime& t) const {
            return QVariant::fromValue(qint64(t.msecsSinceStartOfDay()));
        }
        QVariant operator()(const QString& s) const { return s; }
    };
    return std::visit(Key{}, cell);
}

} // namespace

// Both rows_ and table_ change between the reset calls, so a view never sees them out of step.
// table_ is built from rows_, so table row i belongs to rows_[i], which resultRow relies on.
void ResultsModel::setRows(std::vector<ResultRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    table_ = resultsTable(rows_);
    endResetModel();
}

// A flat table: any valid parent has no children.
int ResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(table_.rows.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(table_.columns.size());
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // The index is taken to lie within table_; rows and columns come from the same table.
    const TableCell& cell = table_.rows[std::size_t(index.row())][std::size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return shownText(cell);
    case kSortRole:
        return sortKey(cell);
    case Qt::TextAlignmentRole:
        // Only counts and times are right-aligned, so their digits line up; everything else keeps
        // the view's default.
        if (std::holds_alternative<Seconds>(cell) || std::holds_alternative<qint64>(cell))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display titles come from the table's columns; every other request, the row
    // numbers included, goes to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= int(table_.columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return table_.columns[std::size_t(section)].title;
}

} // namespace zorvat
