// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfrmcas.h"

#include "key_stamp.h"
#include "settings_file.h"
#include "tfrmled.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QShortcut>

namespace zorvat {

TfrmCas::TfrmCas(Edition edition, Services services, QString settingsPath)
    : edition_(edition), s_(services), settingsPath_(std::move(settingsPath)),
      serialSubscription_(s_.serial.subscribe(*this)) {
    buildLayout();
    createTimers();
    connectHandlers();
}

void TfrmCas::connectHandlers() {
    // activated fires only for the user's picks (mouse or keyboard), never for selections the
    // program makes.
    connect(CBUvod, &QComboBox::activated, this, [this] { CBUvodChange(); });
    connect(CBFormat, &QComboBox::activated, this, [this] { CBFormatChange(); });
    connect(CBverze, &QComboBox::activated, this, [this] { CBverzeChange(); });
    connect(CBCas, &QComboBox::activated, this, [this] { CBCasChange(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(SB_zobr, &QPushButton::clicked, this, [this] { SB_zobrClick(); });
    connect(btnAutomat, &QPushButton::clicked, this, [this] { btnAutomatClick(); });
    for (QLineEdit* e : {edtSDH, edtM0, edtM1, edtM2, edtMR})
        connect(e, &QLineEdit::textChanged, this, [this] { captionChanged(); });
    for (QLineEdit* e : {edtM0, edtM1, edtM2, edtMR})
        connect(e, &QLineEdit::textChanged, this, [this] { reportBoardSetup(); });
    for (QComboBox* list : {CBFormat, CBformat_casu, CBmezicasy})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { reportBoardSetup(); });
    // Whoever sets the precision, the board's content follows.
    connect(CBFormat, &QComboBox::currentIndexChanged, this,
            [this] { board_.setPrecision(precision()); });
    CBCas->installEventFilter(this);
    CBCas->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CBCas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { CBCasContextMenu(at); });
    connect(new QShortcut(kResultsWindowKeys, this), &QShortcut::activated, this,
            [this] { openResultsWindow(); });
    edtText->installEventFilter(this);
}

bool TfrmCas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == CBCas && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return CBCasKeyDown(key->key(), key->modifiers(), keyPressMoment(*key, s_.clock));
    }
    if (watched == frmLED_.get() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        reportBoardSetup();
    if (watched == edtText &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Only focus moving between controls counts, not the window being (de)activated.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            event->type() == QEvent::FocusIn ? edtTextEnter() : edtTextExit();
    }
    return QWidget::eventFilter(watched, event);
}

TfrmCas::~TfrmCas() = default;

void TfrmCas::createTimers() {
    // The line's read time-out: how long the last greeting byte is waited for.
    tmrInWait = s_.timers.create(1010, [this] {
        if (state_.link == LinkPhase::GreetingDue)
            state_.link = LinkPhase::GreetingWaitOver;
        consumeBytes();
    });
    tmrVyprs = s_.timers.create(5000, [this] { tmrVyprsTimer(); });
    tmrReconnect = s_.timers.create(500, [this] { reconnectTick(); });
    tmrStart = s_.timers.create(2000, [this] { setStartBanner(false); });
    // While a companion send waits, bytes wait too; they are taken up right after it.
    tmrDeferred = s_.timers.create(1, [this] {
        tmrDeferred->setEnabled(false);
        consumeBytes();
    });
    tmrDropNotice = s_.timers.create(10000, [this] {
        tmrDropNotice->setEnabled(false);
        dropNotice->hide();
    });
    tmrOdpocet = s_.timers.create(1000, [this] { tmrOdpocetTimer(); });
    tmrPrep = s_.timers.create(2000, [this] { tmrPrepTimer(); });
    // One frame per display refresh, and only while the running time or the moving text
    // needs frames.
    tmrCas = s_.timers.create(kFrameMs, [this] { tmrCas1Timer(); });
}

RunningTimers TfrmCas::runningTimers() const {
    return {
        .greetingWait = tmrInWait->isEnabled(),
        .watchdog = tmrVyprs->isEnabled(),
        .reconnect = tmrReconnect->isEnabled(),
        .countdown = tmrOdpocet->isEnabled(),
        .rotation = tmrPrep->isEnabled(),
        .frameTick = tmrCas->isEnabled(),
    };
}

void TfrmCas::create() {
    FormCreate();
    createBoard();
    reportBoardSetup();
}

void TfrmCas::FormCreate() {
    showIntro();
    probePorts();
}

void TfrmCas::showIntro() {
    {
        const SettingsFile ini(settingsPath_);
        readMainSettings(ini);
        lblTyp->setText(QStringLiteral("Měří: 1-2 štafety, 1 útok, přípravu"));
        nastav_typ();
    }
    schovat_form(false);
}

void TfrmCas::createBoard() {
    frmLED_ = std::make_unique<TfrmLED>(this);
    frmLED_->boardChanged(board_.content());
    events_.subscribe(*frmLED_);
    connectBoard();
    frmLED_->installEventFilter(this);
    readBoardSettings(SettingsFile(settingsPath_));
    // A hidden window gets no resize events; lay it out for the stored size now.
    frmLED_->PrekresliLED();
}

void TfrmCas::schovat_form(bool co) {
    pnlReklama->setVisible(!co);
    pnlUvod->setVisible(!co);
    pnlCas->setVisible(co);
    pnlUloz->setVisible(co);
    pnl_ext->setVisible(co);
    if (!co) {
        lblUvod->setText(QStringLiteral("Vyberte komunikační port a zapněte časomíru:"));
        lblUvod1->setText(QString());
    }
}

// The space bar takes a split while the clock runs; modifiers do not matter.
void TfrmCas::FormKeyDown(int key, Qt::KeyboardModifiers, std::optional<qint64> pressedMs) {
    if (key == Qt::Key_Space && state_.t_cas)
        mezicas(pressedMs);
}

void TfrmCas::keyPressedElsewhere(const QKeyEvent& e) {
    FormKeyDown(e.key(), e.modifiers(), keyPressMoment(e, s_.clock));
}

// Keys a control leaves unused travel up to the window, Ctrl+Space from an edit box among
// them; only those typed while no control has the focus are the window's own.
void TfrmCas::keyPressEvent(QKeyEvent* event) {
    if (!focusWidget() || focusWidget() == this)
        FormKeyDown(event->key(), event->modifiers(), keyPressMoment(*event, s_.clock));
}

// A failed settings write keeps the window open once, with the error; the next close quits
// without trying again, so a timekeeper is never locked in.
void TfrmCas::closeEvent(QCloseEvent* event) {
    if (!state_.settingsWriteFailed) {
        s_.serial.close();
        SettingsFile ini(settingsPath_);
        if (!writeSettings(ini)) {
            state_.settingsWriteFailed = true;
            event->ignore();
            return;
        }
    }
    event->accept();
    QCoreApplication::quit();
}

} // namespace zorvat
