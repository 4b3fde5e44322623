// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attempt_events.h"
#include "auto_size_label.h"
#include "automatic_stage.h"
#include "board_model.h"
#include "clipboard_text.h"
#include "companion_link.h"
#include "course.h"
#include "device_command.h"
#include "edition.h"
#include "framing.h"
#include "results_store.h"
#include "results_window.h"
#include "services.h"
#include "settings_bytes.h"
#include "time_text.h"
#include "version_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <deque>
#include <memory>
#include <optional>

namespace zorvat {

class TfrmLED;
class TimeSurface;
class SettingsFile;

// Opens the results window from anywhere in the main window (and is shown in the list's menu).
inline const QKeySequence kResultsWindowKeys{Qt::CTRL | Qt::Key_R};

// Where the device link stands, from the port pick to decoding and a lost line.
enum class LinkPhase {
    Closed,           // no port picked, or the greeting never came
    GreetingAwaited,  // fewer bytes than a greeting have arrived
    GreetingDue,      // enough bytes; the last settings byte may still be on its way
    GreetingWaitOver, // it did not come in time: the greeting is read as it is
    Decoding,
    Lost, // decoding, with the port gone and tried again every 500 ms
};

// The hub's state, all of it: start-up and the harness's reset begin from a fresh one.
struct HubState {
    int verze = 454;
    // The version list's row in use; none for a version outside the list.
    const VersionRow* versionRow = nullptr;
    // The row whose format texts the caption shows: a version outside the list keeps them.
    const VersionRow* formatRow = nullptr;
    SettingsBytes nast{};
    int pripravaM = 0;
    int pripravaS = 0;
    bool t_cas = false;
    bool t_posun = false;
    QDateTime StartKQ;
    qint64 startMonotonicMs = 0; // the monotonic reading taken with StartKQ
    std::uint8_t casu = 0;
    std::uint8_t pcas = 0;
    LinkPhase link = LinkPhase::Closed;
    // Read off the line, not yet taken by the handlers.
    std::deque<StampedByte> received;
    StampedByte indata; // the byte taken last, with its arrival stamp
    Framing framing;
    // The four time slots as the device's time commands filled them.
    std::array<DeviceTime, 4> casy{};
    std::array<qint32, 4> data_out{};
    // The split values of board rows 1 to 3, for the difference row.
    std::array<qint32, 3> splitTags{};
    bool consuming = false; // a decoding run is under way further up the stack
    bool settingsWriteFailed = false;
    // After a run that did not end cleanly: the settings the device last gave, to carry on
    // with it without a greeting.
    std::optional<DeviceSetup> resumeOffer;

    // The version row's parameters, or the defaults outside the list.
    std::uint8_t BCas() const { return versionRow ? versionRow->BCas : 3; }
    std::uint8_t pocetB_Uvod() const { return versionRow ? versionRow->pocetB_Uvod : 5; }
    int maxTime() const { return versionRow ? versionRow->maxTime : 999999; }
    bool awaitingGreeting() const {
        return link == LinkPhase::GreetingAwaited || link == LinkPhase::GreetingDue ||
               link == LinkPhase::GreetingWaitOver;
    }
    bool decoding() const { return link == LinkPhase::Decoding || link == LinkPhase::Lost; }
    bool linkLost() const { return link == LinkPhase::Lost; }
};

// Which of the hub's timers run: the greeting's last byte, the greeting watchdog, the
// reconnect, the countdown, the rotation of earlier times and the frame tick.
struct RunningTimers {
    bool greetingWait = false;
    bool watchdog = false;
    bool reconnect = false;
    bool countdown = false;
    bool rotation = false;
    bool frameTick = false;
};

// The main window and hub of the program: it owns the controls, whose texts double as
// state where the device protocol says so, and the handlers, which read the controls,
// call into the subsystems and write the controls back. Its handlers are split by subsystem
// over the files of this folder; this file declares them all. The controls are reached from
// outside by their object names, as a user would find them. What happens at the table goes
// out through one seam of attempt events, the board's content among it.
class TfrmCas : public QWidget, private TableRequests, private SerialPort::Listener {
public:
    // The frame timer's interval in ms: each tick draws the running time and moves the
    // moving text.
    static constexpr int kFrameMs = 16;

    // Built, not yet created: subscribe first, then create(), so that the subscribers hear
    // start-up's own messages.
    TfrmCas(Edition edition, Services services, QString settingsPath);
    ~TfrmCas() override;

    // Created as the program starts it: settings, version step, intro state, port probe,
    // then its board window; the caller shows it.
    void create();

    Edition edition() const { return edition_; }
    // Subscribers hear every event in the order they subscribed.
    void subscribe(AttemptEvents& subscriber) { events_.subscribe(subscriber); }
    // What the companion may ask of the table.
    TableRequests& companionRequests() { return *this; }
    // Where results are kept safe before they are listed, and exported from; without one they
    // are listed at once and cannot be saved as CSV.
    void setResultsStore(ResultsStore* store) { resultsStore_ = store; }
    // Where the results window reads the journal from; without one it does not open.
    void setResultsArchive(ResultsArchive* archive) { resultsArchive_ = archive; }
    const QString& settingsPath() const { return settingsPath_; }
    TfrmLED* frmLED() const { return frmLED_.get(); }
    const BoardContent& board() const { return board_.content(); }
    const HubState& state() const { return state_; }
    RunningTimers runningTimers() const;

    // Back to how start-up leaves the window, for a harness that serves many runs with one
    // pair of windows (frmcas_reset.cpp).
    void resetToIntro();

    // pressedMs: when the key went down, on the monotonic clock; the moment it is handled
    // when the platform gave no usable stamp.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift, std::optional<qint64> pressedMs = {});
    // A key pressed in another window of the program (the board, an error box): the space bar
    // takes a split there as here.
    void keyPressedElsewhere(const QKeyEvent& e);

    // The whole results list (frmcas_results_export.cpp).
    void restoreResults(const std::vector<RestoredEntry>& entries);
    QString allResultsText() const;
    // After a run that did not end cleanly: the board's setup it kept, over kq.ini's.
    void restoreBoardSetup(const BoardSetup& setup);
    // After a run that did not end cleanly, whose device is likely still on and mid-attempt:
    // the intro offers to carry on with it (checked); a port pick then takes these settings
    // and decodes at once instead of waiting for a greeting (frmcas_resume.cpp).
    void offerResume(const DeviceSetup& device);
    void copyAllResults();
    void saveResultsCsv(const QString& file);
    // The board button's context menu opens the board-on-the-network dialog through open
    // (frmcas_board.cpp); without it the button has no menu.
    void setNetworkBoardDialog(std::function<void()> open);
    // "Výsledky" (frmcas_results_window.cpp): opened, or brought up when it is open.
    void openResultsWindow();
    ResultsWindow* resultsWindow() const { return resultsWindow_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void createBoard();
    // --- shell ---
    void schovat_form(bool co);

    // --- serial link and handshake ---
    void probePorts();
    void CBUvodChange();
    // With the offer taken: the settings applied and the run state entered; false otherwise.
    bool resumeDevice();
    bool PrijmiByte(std::uint8_t& co);
    void bytesArrived() override;
    void bytesDropped(std::size_t count);
    void tmrInTimer();
    void tmrVyprsTimer();
    void tmrRS232Timer();
    void linkLost(const QString& reason) override;
    void reconnectTick();
    void Nastav_uPC();
    void runCommand(const DeviceCommand& c);
    void startCommand();
    void targetStateDisplay(std::uint8_t nibble);
    void timeDataByte(const command::TimeDataByte& d);
    void attemptCompletion();
    void redisplay();

    // --- version step and clock ---
    void nastav_cas();
    void nastav_typ();
    void Nastaveni();
    void CBFormatChange();
    void CBverzeChange();
    void reset_cas();
    void loadCountdown();
    void tmrOdpocetTimer();
    void tmrPrepTimer();
    void tmrCas1Timer();
    void setClockRunning(bool on);

    // --- splits, results list and clipboard ---
    void mezicas(std::optional<qint64> pressedMs = {});
    bool CBCasChange(); // false when the clipboard refused the text
    void btnDelClick();
    void CBCasContextMenu(const QPoint& at);
    // true: the list must not see it
    bool CBCasKeyDown(int key, Qt::KeyboardModifiers shift, std::optional<qint64> pressedMs = {});

    // --- automatic start ---
    void btnAutomatClick();

    // --- companion requests ---
    Settings deviceSettings() const override;
    Version versionAndPrecision() const override;
    void actualTextWritten() override;
    void readActualTxt();

    // --- board window and moving text ---
    void SB_zobrClick();
    void captionChanged();
    void edtTextEnter();
    void edtTextExit();
    void setStartBanner(bool shown);

    // --- time text forms of the slots ---
    QString CasToStr(int slot, bool ano) const;
    QString CasToStrOut(int slot, bool ano) const;
    QString Decode_Terc(int slot) const;
    std::uint8_t channelCodeOf(int slot) const;
    bool preved_cas(const QString& cas);

    // Panels
    QFrame* pnlCas;
    QFrame* pnlUloz;
    QFrame* pnl_ext;
    QFrame* pnlReklama;
    QFrame* pnlUvod;
    // Time panel
    QLabel* lblTyp;
    QLabel* lblCas;
    QLabel* lblCasD;
    QLabel* lblDraha;
    QLabel* lblPriprava;
    QLabel* lblTerce;
    QLabel* lblNCas;
    TimeSurface* DXCas1;
    // Results panel
    AutoSizeLabel* lblFormat;
    AutoSizeLabel* lblCasKQ;
    QComboBox* CBCas;
    QPushButton* btnDel;
    // Side panel
    QPushButton* SB_zobr;
    AutoSizeLabel* lblSDH1;
    QLineEdit* edtSDH;
    AutoSizeLabel* lblM0;
    QLineEdit* edtM0;
    AutoSizeLabel* lblM1;
    QLineEdit* edtM1;
    AutoSizeLabel* lblM2;
    QLineEdit* edtM2;
    AutoSizeLabel* lblMR;
    QLineEdit* edtMR;
    AutoSizeLabel* lblText;
    QLineEdit* edtText;
    AutoSizeLabel* lblMezicas;
    QPushButton* btnAutomat;
    AutoSizeLabel* lblM0C;
    AutoSizeLabel* lblM1C;
    AutoSizeLabel* lblM2C;
    AutoSizeLabel* lblMRC;
    // Picture panel
    QLabel* imgReklama;
    // Intro panel
    AutoSizeLabel* lblVerze;
    QComboBox* CBverze;
    AutoSizeLabel* lblFormatC;
    QComboBox* CBFormat;
    AutoSizeLabel* lblformat_casu;
    QComboBox* CBformat_casu;
    AutoSizeLabel* lblmezicasy;
    QComboBox* CBmezicasy;
    AutoSizeLabel* lblUvod;
    AutoSizeLabel* lblUvod1;
    QComboBox* CBUvod;
    // Shown over the results panel's heading while the device link is down.
    QLabel* linkNotice;
    // Shown there for a while when device bytes came faster than they could be decoded.
    QLabel* dropNotice;
    // Beside the port list: how many results came back from a run that did not end cleanly.
    QLabel* restoreNotice;
    // Beside it: carry on with the device that is already on (offered after a crash).
    QCheckBox* resumeChoice;

    // The last greeting byte may still be on its way when the greeting is due.
    std::unique_ptr<Timer> tmrInWait;
    std::unique_ptr<Timer> tmrVyprs;
    std::unique_ptr<Timer> tmrReconnect;
    // Takes up bytes that arrived while a companion send was in flight.
    std::unique_ptr<Timer> tmrDeferred;
    // Hides the drop notice once bytes have stopped being dropped for a while.
    std::unique_ptr<Timer> tmrDropNotice;
    std::unique_ptr<Timer> tmrOdpocet;
    std::unique_ptr<Timer> tmrPrep;
    std::unique_ptr<Timer> tmrCas;
    // Hides the START banner two seconds after the start.
    std::unique_ptr<Timer> tmrStart;

    void buildLayout();
    void buildTimePanel();
    void buildResultsPanel();
    void buildSidePanel();
    void buildPicturePanel();
    void buildIntroPanel();
    void createTimers();
    void connectHandlers();
    void connectBoard();
    bool putOnClipboard(const QString& text);
    void readMainSettings(const SettingsFile& ini);
    void readBoardSettings(const SettingsFile& ini);
    bool writeSettings(SettingsFile& ini);
    BoardSetup boardSetup() const;
    void reportBoardSetup();
    void setFormatCaption();
    void setCaptionEditsEnabled(bool on);
    void pairEntry(int a, int b, std::vector<ResultEntry>& entries);
    ResultEntry resultEntry(const QString& listed, const QString& outputText, bool pair);
    void addResults(const std::vector<ResultEntry>& entries);
    void listResults(const QStringList& texts, const std::array<QString, 4>& splits);
    struct AttackSlots {
        int A = 0, B = 0, C = 0, D = 0;
    };
    AttackSlots twoAttackScan();
    void consumeBytes();
    void setLinkShown(bool up);
    void buildLinkNotice();
    void showStartCaptions();
    // Settings, version step and intro state, as at start-up.
    void showIntro();
    // The texts and choices that double as state, each read in one place.
    CourseMode courseMode() const;
    Precision precision() const;
    // The running time's precision, which some firmware keeps at hundredths.
    Precision runningPrecision() const;
    ClipboardLayout clipboardLayout() const;
    void setAutomaticStage(AutomaticStage stage);
    std::optional<AutomaticStage> automaticStage() const;

    Edition edition_;
    Services s_;
    AttemptEventFanOut events_;
    ResultsStore* resultsStore_ = nullptr;
    ResultsArchive* resultsArchive_ = nullptr;
    QPointer<ResultsWindow> resultsWindow_;
    QString settingsPath_;
    HubState state_;
    BoardModel board_{events_};
    std::unique_ptr<TfrmLED> frmLED_;
    Listeners<SerialPort::Listener>::Subscription serialSubscription_;
};

} // namespace zorvat
