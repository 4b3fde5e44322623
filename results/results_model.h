// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results_table.h"

#include <QAbstractTableModel>

namespace zorvat {

// A session's results table for a view: the cells as shown, sorting by their values (times as
// numbers, the final time ranks; a row without a time sorts after those with one).
class ResultsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kSortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<ResultRow> rows);
    const ResultsTable& table() const { return table_; }
    // The journal's row behind a table row, in list order.
    const ResultRow& resultRow(int row) const { return rows_.at(std::size_t(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<ResultRow> rows_;
    ResultsTable table_;
};

} // namespace zorvat
