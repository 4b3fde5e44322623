// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace zorvat {

// A QR code's modules, row by row: true is dark. Empty when the text does not fit one.
struct QrMatrix {
    int size = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)]; }
};
QrMatrix qrMatrix(const QString& text);

// The QR code of a text (an address for phones), drawn square and as large as fits, with the
// quiet zone around it that readers need.
class QrCode : public QWidget {
public:
    explicit QrCode(QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return text_; }
    const QrMatrix& matrix() const { return matrix_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    QrMatrix matrix_;
};

} // namespace zorvat
