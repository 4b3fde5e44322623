// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's part of kq.ini: what is read at creation and written at close.
#include "outer_geometry.h"
#include "settings_file.h"
#include "tfrmcas.h"
#include "tfrmled.h"
#include "version_table.h"

#include <QDir>

namespace zorvat {

namespace {

// A stored index outside the list leaves it without a selection.
void selectStored(QComboBox* list, int index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

// Kept on the screens as they are now: a window can be neither bigger than the desktop nor
// out of reach.
QRect storedGeometry(const SettingsFile& ini, const char* section, QRect def) {
    const int left = ini.readInt(section, "Left", def.left());
    const int height = ini.readInt(section, "Height", def.height());
    const int top = ini.readInt(section, "Top", def.top());
    const int width = ini.readInt(section, "Width", def.width());
    return onScreens(left, top, width, height, availableScreens());
}

// Longer than any board shows, short enough that a damaged file cannot swamp the labels.
QString storedCaption(const SettingsFile& ini, const char* key) {
    constexpr qsizetype kLongestCaption = 65536;
    return ini.readString("LED", key).left(kLongestCaption);
}

bool writeGeometry(SettingsFile& ini, const char* section, const QRect& r) {
    return ini.writeInt(section, "Left", r.left()) && ini.writeInt(section, "Height", r.height()) &&
           ini.writeInt(section, "Top", r.top()) && ini.writeInt(section, "Width", r.width());
}

} // namespace

void TfrmCas::readMainSettings(const SettingsFile& ini) {
    if (!ini.loadProblem().isEmpty())
        s_.errors.show(ErrorKind::SettingsRead,
                       QStringLiteral("Soubor nastavení %1 nelze přečíst: %2. Platí výchozí "
                                      "nastavení a soubor se nepřepíše.")
                           .arg(QDir::toNativeSeparators(ini.path()), ini.loadProblem()));
    setOuterGeometry(this, storedGeometry(ini, "Cas", {0, 10, 462, 328}));
    selectStored(CBformat_casu, ini.readInt("Clip", "format", 0));
    selectStored(CBmezicasy, ini.readInt("Clip", "mezi", 0));
    state_.verze = ini.readInt("Cas", "Typ", 454);
}

void TfrmCas::readBoardSettings(const SettingsFile& ini) {
    selectStored(CBFormat, ini.readInt("LED", "Format", 0));
    edtM0->setText(storedCaption(ini, "M0"));
    edtM1->setText(storedCaption(ini, "M1"));
    edtM2->setText(storedCaption(ini, "M2"));
    edtMR->setText(storedCaption(ini, "MR"));
    setOuterGeometry(frmLED_.get(), storedGeometry(ini, "LED", {450, 10, 462, 328}));
}

// Writes stop at the first failure, which is reported; the caller keeps the window open.
// A file reported unreadable at start is left as it is, without a second complaint.
bool TfrmCas::writeSettings(SettingsFile& ini) {
    if (!ini.loadProblem().isEmpty())
        return true;
    const int typ = CBverze->currentIndex();
    const bool ok = ini.writeInt("LED", "Format", CBFormat->currentIndex()) &&
                    ini.writeString("LED", "M0", edtM0->text()) &&
                    ini.writeString("LED", "M1", edtM1->text()) &&
                    ini.writeString("LED", "M2", edtM2->text()) &&
                    ini.writeString("LED", "MR", edtMR->text()) &&
                    writeGeometry(ini, "LED", outerGeometry(frmLED_.get())) &&
                    writeGeometry(ini, "Cas", outerGeometry(this)) &&
                    (typ < 0 || ini.writeInt("Cas", "Typ", versionTable()[typ].verze)) &&
                    ini.writeInt("Clip", "format", CBformat_casu->currentIndex()) &&
                    ini.writeInt("Clip", "mezi", CBmezicasy->currentIndex());
    if (!ok)
        s_.errors.show(
            ErrorKind::SettingsWrite,
            QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(ini.path())));
    return ok;
}

BoardSetup TfrmCas::boardSetup() const {
    return {{edtM0->text(), edtM1->text(), edtM2->text(), edtMR->text()},
            outerGeometry(frmLED_.get()),
            CBFormat->currentIndex(),
            CBformat_casu->currentIndex(),
            CBmezicasy->currentIndex()};
}

// Also while the board is being created: its part of the setup is there only afterwards.
void TfrmCas::reportBoardSetup() {
    if (frmLED_)
        events_.boardSetupChanged(boardSetup());
}

void TfrmCas::restoreBoardSetup(const BoardSetup& setup) {
    selectStored(CBFormat, setup.precision);
    selectStored(CBformat_casu, setup.clipboardFormat);
    selectStored(CBmezicasy, setup.clipboardSplits);
    edtM0->setText(setup.captions[0]);
    edtM1->setText(setup.captions[1]);
    edtM2->setText(setup.captions[2]);
    edtMR->setText(setup.captions[3]);
    const QRect& r = setup.board;
    setOuterGeometry(frmLED_.get(),
                     onScreens(r.left(), r.top(), r.width(), r.height(), availableScreens()));
    frmLED_->PrekresliLED();
    reportBoardSetup();
}

} // namespace zorvat
