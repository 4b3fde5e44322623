// SPDX-License-Identifier: GPL-3.0-or-later
#include "qr_code.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

namespace zorvat {

namespace {

// Modules of light border on each side.
constexpr int kQuietZone = 4;

} // namespace

// Encodes the UTF-8 bytes in 8-bit mode at error level M; version 0 lets the library choose the
// version. When encoding fails, size stays 0 and dark stays empty. Only the lowest bit of each
// module byte marks it dark.
QrMatrix qrMatrix(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    QrMatrix m;
    if (!code)
        return m;
    m.size = code->width;
    m.dark.resize(static_cast<std::size_t>(m.size * m.size));
    for (std::size_t i = 0; i < m.dark.size(); ++i)
        m.dark[i] = code->data[i] & 1;
    return m;
}

QrCode::QrCode(QWidget* parent) : QWidget(parent) {
    setMinimumSize(160, 160);
}

// Re-encoding and repainting are skipped when the text has not changed.
void QrCode::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    matrix_ = qrMatrix(text);
    update();
}

void QrCode::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int side = std::min(width(), height());
    // Only the top-left square is whitened, and it also serves as the quiet zone.
    p.fillRect(QRect(0, 0, side, side), Qt::white);
    if (matrix_.size == 0)
        return;
    const int modules = matrix_.size + 2 * kQuietZone;
    // Example: side 200 with a 25-module code gives 33 modules, unit 6 and offset 1 + 24 = 25.
    // When side is smaller than modules, unit is 0 and only white is drawn.
    const int unit = side / modules;
    if (unit < 1)
        return;
    const int offset = (side - unit * modules) / 2 + kQuietZone * unit;
    for (int y = 0; y < matrix_.size; ++y)
        for (int x = 0; x < matrix_.size; ++x)
            if (matrix_.at(x, y))
                p.fillRect(offset + x * unit, offset + y * unit, unit, unit, Qt::black);
}

} // namespace zorvat
