// SPDX-License-Identifier: GPL-3.0-or-later
#include "results_window.h"

#include "table_pdf.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvat {

// Czech plural for the count: 1 gives "1 výsledek", 2 to 4 give "výsledky", and 0 or 5 and up give
// "výsledků", so 0 gives "0 výsledků".
QString sessionChoiceText(const SessionInfo& session) {
    const int n = int(session.liveResults);
    const QString results = n == 1               ? QStringLiteral("1 výsledek")
                            : (n >= 2 && n <= 4) ? QStringLiteral("%1 výsledky").arg(n)
                                                 : QStringLiteral("%1 výsledků").arg(n);
    return QStringLiteral("%1 – %2 – %3")
        .arg(session.started.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
             session.edition == u"q" ? QStringLiteral("zorvat-q") : QStringLiteral("zorvat-d"),
             results);
}

ResultsWindow::ResultsWindow(ResultsArchive& archive, std::function<void(const ResultRow&)> copyRow,
                             std::function<void(const QString&)> exportFailed, QWidget* parent)
    : QWidget(parent, Qt::Window), archive_(archive), copyRow_(std::move(copyRow)),
      exportFailed_(std::move(exportFailed)), sessions_(new QComboBox(this)),
      problem_(new QLabel(this)), table_(new QTableView(this)) {
    setObjectName(QStringLiteral("resultsWindow"));
    setWindowTitle(QStringLiteral("Výsledky"));
    resize(1000, 600);
    sessions_->setObjectName(QStringLiteral("sessionPicker"));
    table_->setObjectName(QStringLiteral("resultsTable"));
    problem_->setObjectName(QStringLiteral("resultsProblem"));
    problem_->hide();

    // The view shows the proxy, which sorts by the model's sort keys, not by the shown text, so
    // times order numerically and empty cells come last.
    sorted_.setSourceModel(&model_);
    sorted_.setSortRole(ResultsModel::kSortRole);
    sorted_.setSortLocaleAware(true);
    table_->setModel(&sorted_);
    table_->setSortingEnabled(true);
    // Ascending on the order column shows list order until the user clicks a header.
    table_->sortByColumn(0, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* copy = new QAction(QStringLiteral("Kopírovat řádek"), this);
    copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C copies only while the table or one of its children has focus.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, [this] { copySelectedRow(); });
    table_->addAction(copy);
    // The menu deletes itself on close, and the copy action's enabled state is refreshed each time
    // the menu opens.
    connect(table_, &QWidget::customContextMenuRequested, this, [this, copy](const QPoint& at) {
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(copy);
        copy->setEnabled(table_->selectionModel()->hasSelection());
        menu->popup(table_->viewport()->mapToGlobal(at));
    });

    auto* save = new QPushButton(QStringLiteral("Uložit…"), this);
    save->setObjectName(QStringLiteral("saveResults"));
    connect(save, &QPushButton::clicked, this, [this] { saveAs(); });
    auto* print = new QPushButton(QStringLiteral("Tisk…"), this);
    print->setObjectName(QStringLiteral("printResults"));
    connect(print, &QPushButton::clicked, this, [this] { printPreview(); });
    // activated fires only on the user's choice, not on the setCurrentIndex in showView, so
    // refilling the list starts no new read.
    connect(sessions_, &QComboBox::activated, this,
            [this](int index) { read(sessions_->itemData(index).toLongLong()); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Relace:"), this));
    bar->addWidget(sessions_, 1);
    bar->addWidget(save);
    bar->addWidget(print);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(problem_);
    layout->addWidget(table_, 1);
    // nullopt asks for this run's session.
    read(std::nullopt);
}

void ResultsWindow::read(std::optional<qint64> session) {
    // The answer arrives later; the QPointer turns it into nothing when the window is gone by
    // then.
    archive_.readSession(session, [window = QPointer<ResultsWindow>(this)](SessionView view) {
        if (window)
            window->showView(std::move(view));
    });
}

void ResultsWindow::showView(SessionView view) {
    view_ = std::move(view);
    problem_->setVisible(!view_.problem.isEmpty());
    // The text is set even when hidden; only a non-empty problem shows it.
    problem_->setText(QStringLiteral("Deník nelze přečíst: %1").arg(view_.problem));
    sessions_->clear();
    for (const SessionInfo& s : view_.sessions) {
        sessions_->addItem(sessionChoiceText(s), s.number);
        if (view_.shown == s.number)
            sessions_->setCurrentIndex(sessions_->count() - 1);
    }
    // The rows move into the model; clearing afterwards leaves view_.rows in a known empty state
    // rather than moved-from.
    model_.setRows(std::move(view_.rows));
    view_.rows.clear();
    table_->resizeColumnsToContents();
    // Emitted after the table is filled and sized.
    emit shown();
}

// Example: shown 5 with current 5 rereads 5; shown 3 with current 5 changes nothing, so a past
// session being browsed is not replaced; no current session yet asks again for this run's, which
// may now be written.
void ResultsWindow::resultsChanged() {
    if (view_.shown && view_.shown == view_.current)
        read(view_.shown);
    else if (!view_.current)
        read(std::nullopt);
}

void ResultsWindow::showSession(qint64 session) {
    read(session);
}

void ResultsWindow::copySelectedRow() {
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        copyRow_(model_.resultRow(sorted_.mapToSource(rows.first()).row()));
}

void ResultsWindow::exportTo(ExportFormat format, const QString& file) {
    // With no session shown there is nothing to export.
    if (!view_.shown)
        return;
    // Passes the on-screen order so the file lists rows as the view does. Only a failure calls
    // back, and only while the window still exists.
    archive_.exportResults(*view_.shown, format, file, shownOrder(),
                           [window = QPointer<ResultsWindow>(this)](std::optional<QString> error) {
                               if (window && error)
                                   window->exportFailed_(*error);
                           });
}

// The file dialog does not hold up the event loop; the suffix picks the format.
void ResultsWindow::saveAs() {
    auto* dialog =
        new QFileDialog(this, QStringLiteral("Uložit výsledky"), QString(),
                        QStringLiteral("Sešit Excel (*.xlsx);;CSV (*.csv);;PDF (*.pdf)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("xlsx"));
    dialog->selectFile(QStringLiteral("vysledky.xlsx"));
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
        // Example: "CSV (*.csv)" gives "csv)" after the first dot, chopped to "csv", so a typed
        // name without a suffix gets the chosen filter's one.
        dialog->setDefaultSuffix(filter.section(u'.', 1).chopped(1));
    });
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
        // A suffix that names no format falls back to xlsx.
        exportTo(exportFormatNamed(QFileInfo(file).suffix()).value_or(ExportFormat::Xlsx), file);
    });
    dialog->open();
}

// Falls back to the window title when the shown session is not in the list.
QString ResultsWindow::heading() const {
    for (const SessionInfo& s : view_.sessions)
        if (view_.shown == s.number)
            return sessionHeading(s);
    return windowTitle();
}

std::vector<int> ResultsWindow::shownOrder() const {
    std::vector<int> order;
    // For each row on screen, top to bottom, its row in list order.
    for (int r = 0; r < sorted_.rowCount(); ++r)
        order.push_back(sorted_.mapToSource(sorted_.index(r, 0)).row());
    return order;
}

// Paper comes from the rows on screen, in their order: the dialogs draw on this thread anyway.
void ResultsWindow::printPreview() {
    auto* preview = new QPrintPreviewDialog(this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // Preview may ask for a repaint more than once; each time works on a copy of the table, so the
    // model keeps list order.
    connect(preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        ResultsTable table = model_.table();
        orderRows(table, shownOrder());
        paintTable(*printer, table, heading());
    });
    preview->open();
}

} // namespace zorvat
