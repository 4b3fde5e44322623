// SPDX-License-Identifier: GPL-3.0-or-later
// The moving text on the board's strip, advanced once per frame of the main window.
#include "text_strip.h"
#include "tfrmled.h"

namespace zorvat {

void TfrmLED::movingTextStep() {
    if (!DXDraw->canDraw())
        return;
    DXDraw->drawFrame(Scrolly, scroll);
    --scroll;
    // Some 35 pixels a character: by then the text has left the strip on the left.
    if (scroll < -35 * static_cast<int>(Scrolly.size()))
        scroll = DXDraw->width();
}

// The strip is hidden while the text is edited; shown again, the text starts anew from the
// right edge. A text replaced while shown (emptied by a reset) is drawn at once.
void TfrmLED::showMovingText(bool wasShown) {
    if (!content_.movingTextShown) {
        DXDraw->hide();
        return;
    }
    Scrolly = content_.movingText;
    if (wasShown) {
        scroll = 0;
        DXDraw->drawFrame(Scrolly, 0);
    } else {
        scroll = DXDraw->width();
    }
    DXDraw->show();
}

} // namespace zorvat
