// SPDX-License-Identifier: GPL-3.0-or-later
// The results list: the selected result goes to the clipboard; deleting entries.
#include "clipboard_text.h"
#include "tfrmcas.h"

namespace zorvat {

bool TfrmCas::putOnClipboard(const QString& text) {
    if (const auto error = s_.clipboard.setText(text)) {
        s_.errors.show(ErrorKind::Clipboard,
                       QStringLiteral("Cannot open clipboard: %1").arg(*error));
        return false;
    }
    return true;
}

namespace {

// Each entry keeps the splits of its own attempt beside its text.
constexpr int kSplitsRole = Qt::UserRole;

} // namespace

void TfrmCas::listResults(const QStringList& texts, const std::array<QString, 4>& splits) {
    const QStringList rows(splits.begin(), splits.end());
    for (const QString& text : texts)
        CBCas->addItem(text, rows);
    if (resultsWindow_)
        resultsWindow_->resultsChanged();
}

bool TfrmCas::CBCasChange() {
    const QString e = CBCas->currentIndex() >= 0 ? CBCas->currentText() : QString();
    if (e.isEmpty()) {
        btnDel->setEnabled(false);
        return putOnClipboard(QString());
    }
    btnDel->setEnabled(true);
    // An entry listed without its attempt's splits takes the board's.
    std::array<QString, 4> splits = board_.content().rowTimes();
    if (const QStringList own = CBCas->currentData(kSplitsRole).toStringList(); own.size() == 4)
        std::copy(own.begin(), own.end(), splits.begin());
    return putOnClipboard(
        clipboardText(e, CBmezicasy->currentIndex() == 0 ? &splits : nullptr, clipboardLayout()));
}

// The layout chosen in the intro panel.
ClipboardLayout TfrmCas::clipboardLayout() const {
    return CBformat_casu->currentIndex() == 1 ? ClipboardLayout::LeftThenRight
                                              : ClipboardLayout::FirstWithLetterThenSecond;
}

// The list's first, empty item is no result: entries count from the one after it.
void TfrmCas::btnDelClick() {
    // The button disables itself below; its focus goes back to the list, which passes the
    // space bar on, rather than to the next control.
    if (focusWidget() == btnDel)
        CBCas->setFocus();
    const int index = CBCas->currentIndex();
    if (index > 0)
        events_.resultDeleted(index - 1);
    CBCas->removeItem(index);
    CBCas->setCurrentIndex(-1);
    if (CBCasChange())
        putOnClipboard(QString());
    if (resultsWindow_)
        resultsWindow_->resultsChanged();
}

// The list passes every key on to the window's handler, so the space bar takes a split while
// the list has the focus. The space bar must not also open the list's popup.
bool TfrmCas::CBCasKeyDown(int key, Qt::KeyboardModifiers shift, std::optional<qint64> pressedMs) {
    FormKeyDown(key, shift, pressedMs);
    return key == Qt::Key_Space;
}

} // namespace zorvat
