// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay_dump.h"

#include "replay_controls.h"
#include "tfrmcas.h"
#include "tfrmled.h"
#include "user_moves.h"

#include <QAbstractButton>
#include <QJsonArray>

namespace zorvat {

namespace {

// A window gives its title, a control its own text, a combo box its current entry; any other
// widget gives an empty string.
QString textOf(const QWidget* w) {
    if (w->isWindow())
        return w->windowTitle();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return {};
}

// As [x, y, width, height].
QJsonArray rect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QJsonObject describe(const QWidget* w) {
    const bool window = w->isWindow();
    // A window counts as visible when shown on screen, a control when it was not hidden itself, so
    // a control stays visible while its window is hidden; window geometry includes the frame.
    QJsonObject o{
        {"text", textOf(w)},
        {"visible", window ? w->isVisible() : !w->isHidden()},
        {"enabled", w->isEnabled()},
        {"geometry", rect(window ? w->frameGeometry() : w->geometry())},
    };
    // Combo boxes add all entries and the current index; of buttons, only checkable ones add
    // checked.
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        o.insert("items", QJsonArray::fromStringList(listItems(*c)));
        o.insert("index", c->currentIndex());
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
        o.insert("checked", b->isChecked());
    return o;
}

// Each window goes in under its object name and each control under the window's name, a dot and
// its own, such as "W.btn" in a window named W.
void addWindow(QJsonObject& widgets, const QWidget* window) {
    const QString prefix = window->objectName() + QLatin1Char('.');
    widgets.insert(window->objectName(), describe(window));
    for (const QWidget* w : namedControls(window))
        widgets.insert(prefix + w->objectName(), describe(w));
}

// BCas, pocetB_Uvod and maxTime are read through methods, the rest as stored fields; nast gives
// its first three entries as an array.
QJsonObject state(const TfrmCas& frmCas) {
    const HubState& f = frmCas.state();
    return {
        {"verze", f.verze},
        {"BCas", f.BCas()},
        {"pocetB_Uvod", f.pocetB_Uvod()},
        {"maxTime", f.maxTime()},
        {"t_cas", f.t_cas},
        {"casu", f.casu},
        {"pcas", f.pcas},
        {"nast", QJsonArray{f.nast[0], f.nast[1], f.nast[2]}},
        {"pripravaM", f.pripravaM},
        {"pripravaS", f.pripravaS},
        {"t_posun", f.t_posun},
        {"prik_data", f.framing.prik_data},
    };
}

} // namespace

// One object per dump, stamped with t: both windows' widgets, what was recorded (clipboard,
// messages sent as triples, errors, sounds marked sync or async, lines) and the hub state.
QJsonObject dumpJson(const TfrmCas& frmCas, qint64 t, const Recorded& recorded) {
    QJsonObject widgets;
    addWindow(widgets, &frmCas);
    addWindow(widgets, frmCas.frmLED());

    QJsonArray sent;
    for (const auto& m : recorded.sent)
        sent << QJsonArray{m[0], m[1], m[2]};
    QJsonArray sounds;
    for (const auto& [file, sync] : recorded.sounds)
        sounds << QJsonArray{file, sync ? "sync" : "async"};

    return {
        {"t", t},
        {"widgets", widgets},
        {"clipboard", recorded.clipboard},
        {"sent", sent},
        {"errors", QJsonArray::fromStringList(recorded.errors)},
        {"sounds", sounds},
        {"lines", QJsonArray::fromStringList(recorded.lines)},
        {"state", state(frmCas)},
    };
}

} // namespace zorvat
