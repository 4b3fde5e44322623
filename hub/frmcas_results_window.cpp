// SPDX-License-Identifier: GPL-3.0-or-later
// The results window: the journal's results as a table, beside the results list.
#include "outer_geometry.h"
#include "tfrmcas.h"

#include <QScreen>

namespace zorvat {

// A row copies as its entry would from the results list, with its own attempt's splits.
void TfrmCas::openResultsWindow() {
    if (!resultsArchive_)
        return;
    if (!resultsWindow_) {
        const auto copyRow = [this](const ResultRow& row) {
            std::array<QString, 4> splits;
            for (std::size_t i = 0; i < splits.size(); ++i)
                if (row.splits[i])
                    splits[i] = row.splits[i]->text;
            putOnClipboard(clipboardText(row.entry.text,
                                         CBmezicasy->currentIndex() == 0 ? &splits : nullptr,
                                         clipboardLayout()));
        };
        const auto failed = [this](const QString& error) {
            s_.errors.show(ErrorKind::Export,
                           QStringLiteral("Výsledky nelze uložit: %1").arg(error));
        };
        resultsWindow_ = new ResultsWindow(*resultsArchive_, copyRow, failed, this);
        resultsWindow_->setAttribute(Qt::WA_DeleteOnClose);
        setOuterGeometry(resultsWindow_, besideOwner(resultsWindow_->size(), frameGeometry(),
                                                     screen()->availableGeometry()));
    }
    resultsWindow_->show();
    resultsWindow_->raise();
    resultsWindow_->activateWindow();
}

} // namespace zorvat
