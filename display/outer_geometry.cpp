// SPDX-License-Identifier: GPL-3.0-or-later
#include "outer_geometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zorvat {

namespace {

// Finishes an outer-size request once a frame appears: while frameGeometry is no larger than the
// widget, the frame is not yet known.
class FrameCompensator final : public QObject {
public:
    FrameCompensator(QWidget* window, QSize outerSize)
        : QObject(window), window_(window), outer_(outerSize) {}

    // Returns false, so the window still handles every event itself.
    bool eventFilter(QObject*, QEvent* e) override {
        const auto t = e->type();
        if (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize)
            compensate();
        return false;
    }

    // Runs on each show, move or resize until a frame is known. It then resizes once and deletes
    // itself later, because it is called from inside its own filter.
    void compensate() {
        const QSize frame = window_->frameGeometry().size() - window_->size();
        if (frame.width() <= 0 && frame.height() <= 0)
            return;
        // Removing the filter first keeps the Resize event caused by this resize from calling
        // compensate again.
        window_->removeEventFilter(this);
        window_->resize(outer_ - frame);
        deleteLater();
    }

private:
    QWidget* window_;
    QSize outer_;
};

} // namespace

// A compensator left by an earlier call is deleted first, so its outer size is not applied later.
// The client gets the outer size minus the frame known now; for example, an outer size of 800x600
// with a frame of 16x39 gives a client of 784x561.
void setOuterGeometry(QWidget* window, const QRect& outer) {
    const QString name = QStringLiteral("zorvatFrameCompensator");
    delete window->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    window->move(outer.topLeft());
    const QSize frame = window->frameGeometry().size() - window->size();
    window->resize(outer.size() - frame);
    if (frame.width() <= 0 && frame.height() <= 0) {
        auto* c = new FrameCompensator(window, outer.size());
        c->setObjectName(name);
        window->installEventFilter(c);
    }
}

QRect onScreens(int left, int top, int width, int height, const QList<QRect>& screens) {
    QRect span;
    for (const QRect& s : screens)
        span |= s;
    if (span.isEmpty())
        return {left, top, std::max(width, kSmallestSide), std::max(height, kSmallestSide)};
    // Each side is kept within the screens' combined span and is at least kSmallestSide, or the
    // whole span when the span is smaller.
    const int w = std::clamp(width, std::min(kSmallestSide, span.width()), span.width());
    const int h = std::clamp(height, std::min(kSmallestSide, span.height()), span.height());
    // In 64 bits: a stored left near INT_MAX plus the width must not overflow.
    const auto overlap = [](qint64 a, qint64 aLength, qint64 b, qint64 bLength) {
        return std::min(a + aLength, b + bLength) - std::max(a, b);
    };
    // The rectangle stays where it is if some screen overlaps it in both directions by at least
    // kSmallestSide, or by its whole side when that side is smaller.
    for (const QRect& s : screens) {
        if (overlap(left, w, s.left(), s.width()) >= std::min(kSmallestSide, w) &&
            overlap(top, h, s.top(), s.height()) >= std::min(kSmallestSide, h))
            return {left, top, w, h};
    }
    // Otherwise the rectangle is moved onto the first screen. A non-empty span means the list has
    // at least one screen.
    const QRect& first = screens.front();
    const auto into = [](int at, int length, int from, int room) {
        // A side longer than the screen starts at the screen's edge. Otherwise the start is
        // clamped so the side fits; for example, a start of 5000 with length 800 on a screen from
        // 0 with room 1920 becomes 1120.
        return length >= room ? from : std::clamp(at, from, from + room - length);
    };
    return {into(left, w, first.left(), first.width()), into(top, h, first.top(), first.height()),
            w, h};
}

// Centres a rectangle of the outer size, cut to the area's size, on the owner and then shifts it
// inside the area. The +1 terms are needed because right() and bottom() are inclusive.
QRect besideOwner(QSize outer, const QRect& owner, const QRect& area) {
    QRect r({0, 0}, outer.boundedTo(area.size()));
    r.moveCenter(owner.center());
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
    return r;
}

QList<QRect> availableScreens() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

QRect outerGeometry(const QWidget* window) {
    return window->frameGeometry();
}

} // namespace zorvat
