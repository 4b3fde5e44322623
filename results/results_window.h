// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results_archive.h"
#include "results_model.h"

#include <QComboBox>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QWidget>

namespace zorvat {

// "Výsledky": a session's results as a table that sorts by any column, a picker of the
// journal's sessions, export to CSV, XLSX and PDF, print preview and printing. It shows this
// run's session first and follows it as results come and go.
class ResultsWindow final : public QWidget {
    Q_OBJECT
public:
    // copyRow puts a row on the clipboard as the results list would; errors get the reason
    // of a failed export.
    ResultsWindow(ResultsArchive& archive, std::function<void(const ResultRow&)> copyRow,
                  std::function<void(const QString&)> exportFailed, QWidget* parent = nullptr);

    // This run's results changed: read again when they are shown.
    void resultsChanged();
    // The session shown, once read.
    std::optional<qint64> shownSession() const { return view_.shown; }
    // Shows another session of the journal.
    void showSession(qint64 session);
    void copySelectedRow();
    void exportTo(ExportFormat format, const QString& file);
    void printPreview();

signals:
    // A reading has been shown: for whoever waits for it.
    void shown();

private:
    void read(std::optional<qint64> session);
    void showView(SessionView view);
    void saveAs();
    QString heading() const;
    // The rows as sorted on screen, by their index in list order.
    std::vector<int> shownOrder() const;

    ResultsArchive& archive_;
    const std::function<void(const ResultRow&)> copyRow_;
    const std::function<void(const QString&)> exportFailed_;
    SessionView view_;
    ResultsModel model_;
    QSortFilterProxyModel sorted_;
    QComboBox* sessions_;
    QLabel* problem_;
    QTableView* table_;
};

// The picker's line for a session: its date and time, the edition and the number of results.
QString sessionChoiceText(const SessionInfo& session);

} // namespace zorvat
