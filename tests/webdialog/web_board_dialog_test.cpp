// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"
#include "loopback_client.h"
#include "qr_code.h"
#include "virtual_time.h"
#include "web_board_dialog.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvat {
namespace {

// Same setup as the broker panel fixture, but the dialog gets no broker link and only its web
// server part is used.
class Dialog : public ::testing::Test {
protected:
    QTemporaryDir dir;
    VirtualTime time{QDateTime(QDate(2026, 6, 13), QTime(10, 0), Qt::UTC)};
    Feed feed{time};
    NetworkBoard board{feed, dir.filePath(QStringLiteral("kq.ini"))};
    WebBoardDialog dialog{board, time, nullptr};

    template <class T> T* ui(const char* name) { return control<T>(dialog, name); }
    QString text(const char* label) { return ui<QLabel>(label)->text(); }
};

TEST_F(Dialog, TurnsTheServerOnShowsWhereAndCountsViewers) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tabule v síti"));
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(text("webState"), QStringLiteral("Vypnuto."));
    EXPECT_TRUE(ui<QrCode>("webQr")->isHidden());

    const int port = freePort();
    ui<QCheckBox>("webOn")->setChecked(true);
    ui<QSpinBox>("webPort")->setValue(port);
    ui<QCheckBox>("webLocalOnly")->setChecked(true);
    ui<QPushButton>("webApply")->click();
    ASSERT_TRUE(board.running());
    EXPECT_EQ(text("webState"), QStringLiteral("Běží."));
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(port);
    // The addresses label may list several addresses, so only this one is looked for.
    EXPECT_TRUE(text("webAddresses").contains(address + QLatin1Char('/')))
        << text("webAddresses").toStdString();
    EXPECT_EQ(ui<QrCode>("webQr")->text(), address + QStringLiteral("/vysledky"));
    EXPECT_EQ(text("webViewers"), QStringLiteral("Připojených diváků: 0"));

    // A viewer's first feed message proves it is connected; the count refreshes only after a
    // virtual second passes.
    FeedClient viewer(port);
    ASSERT_TRUE(viewer.open());
    ASSERT_TRUE(viewer.next().has_value());
    time.advance(1000);
    EXPECT_EQ(text("webViewers"), QStringLiteral("Připojených diváků: 1"));

    ui<QCheckBox>("webOn")->setChecked(false);
    ui<QPushButton>("webApply")->click();
    EXPECT_FALSE(board.running());
    // Stopping the server closes the viewer's connection, so its next read yields nothing.
    EXPECT_EQ(viewer.next(), std::nullopt);
    EXPECT_EQ(text("webState"), QStringLiteral("Vypnuto."));
}

TEST_F(Dialog, APortInUseIsSaidAndTheBoxGoesOff) {
    WebServer other;
    // Port 0 lets the system choose a port, which is then read back and given to the dialog so
    // that its start fails on a taken port.
    ASSERT_EQ(other.start({0, true}), std::nullopt);
    ui<QCheckBox>("webOn")->setChecked(true);
    ui<QSpinBox>("webPort")->setValue(other.port());
    ui<QPushButton>("webApply")->click();
    EXPECT_FALSE(board.running());
    EXPECT_FALSE(ui<QCheckBox>("webOn")->isChecked());
    EXPECT_TRUE(text("webState").contains(QString::number(other.port())));
}

// What is painted is the code's matrix, module by module, inside a light quiet zone.
TEST(QrCodeDrawing, PaintsEveryModuleOfTheCode) {
    QrCode qr;
    qr.resize(330, 330);
    qr.setText(QStringLiteral("http://192.168.1.20:8080/vysledky"));
    const QrMatrix& m = qr.matrix();
    ASSERT_GE(m.size, 21);
    // The finder pattern's corner modules are dark in every QR code.
    EXPECT_TRUE(m.at(0, 0) && m.at(6, 6) && m.at(m.size - 1, 0) && m.at(0, m.size - 1));
    const QImage image = qr.grab().toImage();
    // The 8 adds a four-module quiet zone on each side; for a 21-module code, unit is 330 / 29 =
    // 11 and offset is (330 - 319) / 2 + 44 = 49.
    const int unit = 330 / (m.size + 8);
    const int offset = (330 - unit * (m.size + 8)) / 2 + 4 * unit;
    for (int y = 0; y < m.size; ++y)
        for (int x = 0; x < m.size; ++x) {
            const QColor c =
                image.pixelColor(offset + x * unit + unit / 2, offset + y * unit + unit / 2);
            // Each module is sampled at its centre pixel, so rounding at its edges cannot flip the
            // colour.
            ASSERT_EQ(c == Qt::black, m.at(x, y)) << x << "," << y;
        }
    // Half a module up and left of the first module lies inside the quiet zone.
    EXPECT_EQ(image.pixelColor(offset - unit / 2, offset - unit / 2), QColor(Qt::white));
    // A size of 0 is how qrMatrix reports text too long to encode.
    EXPECT_EQ(qrMatrix(QString(8000, QLatin1Char('x'))).size, 0) << "too long for any code";
}

} // namespace
} // namespace zorvat
