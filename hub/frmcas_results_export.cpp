// SPDX-License-Identifier: GPL-3.0-or-later
// The whole results list: put back after an unclean end, copied, saved as CSV.
#include "clipboard_text.h"
#include "restored_text.h"
#include "tfrmcas.h"

#include <QFileDialog>
#include <QMenu>
#include <QPointer>

namespace zorvat {

// The entries are already in the journal; they are only shown again.
void TfrmCas::restoreResults(const std::vector<RestoredEntry>& entries) {
    if (entries.empty())
        return;
    for (const RestoredEntry& e : entries)
        listResults({e.text}, e.splits);
    restoreNotice->setText(restoredResultsText(static_cast<int>(entries.size())));
}

// Every entry on a line of its own, laid out as a single selected result without splits
// (the board holds only the last attempt's).
QString TfrmCas::allResultsText() const {
    QStringList lines;
    for (int i = 1; i < CBCas->count(); ++i)
        lines << clipboardText(CBCas->itemText(i), nullptr, clipboardLayout());
    return lines.join(QLatin1Char('\n'));
}

void TfrmCas::copyAllResults() {
    putOnClipboard(allResultsText());
}

// The store writes the file without holding up this thread; the outcome comes back here.
void TfrmCas::saveResultsCsv(const QString& file) {
    if (!resultsStore_)
        return;
    resultsStore_->exportCsv(
        file, [window = QPointer<TfrmCas>(this)](std::optional<QString> error) {
            if (window && error)
                window->s_.errors.show(ErrorKind::Export,
                                       QStringLiteral("Výsledky nelze uložit: %1").arg(*error));
        });
}

// Neither the menu nor the file dialog holds up the event loop: bytes keep being decoded.
void TfrmCas::CBCasContextMenu(const QPoint& at) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Kopírovat všechny výsledky"), this,
                    [this] { copyAllResults(); });
    QAction* save = menu->addAction(QStringLiteral("Uložit výsledky do CSV…"), this, [this] {
        auto* dialog = new QFileDialog(this, QStringLiteral("Uložit výsledky do CSV"), QString(),
                                       QStringLiteral("CSV (*.csv)"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(QStringLiteral("csv"));
        dialog->selectFile(QStringLiteral("vysledky.csv"));
        connect(dialog, &QFileDialog::fileSelected, this,
                [this](const QString& file) { saveResultsCsv(file); });
        dialog->open();
    });
    save->setEnabled(resultsStore_ != nullptr);
    QAction* window =
        menu->addAction(QStringLiteral("Výsledky…"), this, [this] { openResultsWindow(); });
    window->setShortcut(kResultsWindowKeys);
    window->setEnabled(resultsArchive_ != nullptr);
    menu->popup(CBCas->mapToGlobal(at));
}

} // namespace zorvat
