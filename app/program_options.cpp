// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_options.h"

#include "page_export.h"
#include "zorvat_version.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>
#include <variant>

namespace zorvat {

namespace {

// Parses the whole command line when constructed. Each of the three public functions builds its
// own Options, so the arguments are parsed once per call.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QString()};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}, QString()};
    QCommandLineOption web{QStringLiteral("web"), QString(), QStringLiteral("port")};
    QCommandLineOption webLocal{QStringLiteral("web-local"), QString()};
    QCommandLineOption mqtt{QStringLiteral("mqtt"), QString(), QStringLiteral("url")};
    QCommandLineOption mqttTopic{QStringLiteral("mqtt-topic"), QString(), QStringLiteral("prefix")};
    QCommandLineOption exportPages{QStringLiteral("export-pages"), QString(),
                                   QStringLiteral("folder")};
    QCommandLineParser parser;
    // Holds every argument including argv[0], from which answerProgramOptions takes the program
    // name.
    QStringList args;

    Options(int argc, char** argv) {
        for (int i = 0; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        // Qt's own options have one dash and long names: "-reverse" is not "-r -e -v ...".
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({help, version, web, webLocal, mqtt, mqttTopic, exportPages});
        // parse rather than process, because process would end the program on options it does not
        // know. Qt's own options such as -platform must stay for QApplication.
        parser.parse(args);
    }

    // Empty when --web is absent, not a number, or out of range. For example "8080" gives 8080,
    // while "0", "70000" and "abc" all give nothing.
    std::optional<int> port() const {
        bool ok = false;
        const int p = parser.value(web).toInt(&ok);
        return ok && p >= 1 && p <= 65535 ? std::optional(p) : std::nullopt;
    }

    // The broker as --mqtt and --mqtt-topic give it, or why they do not.
    std::variant<BrokerSetup, QString> broker() const {
        // brokerFromUrl yields either a setup or a reason string. A reason is returned unchanged
        // at the end.
        auto b = brokerFromUrl(parser.value(mqtt));
        // --mqtt-topic replaces the prefix only when the URL itself was usable; otherwise the
        // URL's own reason is what gets reported.
        if (BrokerSetup* s = std::get_if<BrokerSetup>(&b); s && parser.isSet(mqttTopic)) {
            s->prefix = parser.value(mqttTopic);
            // An unusable prefix turns the whole answer into a reason, so both
            // answerProgramOptions and brokerOption refuse it.
            if (!usablePrefix(s->prefix))
                return QStringLiteral("„%1“ nelze použít jako téma (bez + a #, bez / na "
                                      "začátku a na konci).")
                    .arg(s->prefix);
        }
        return b;
    }
};

} // namespace

std::optional<int> answerProgramOptions(int argc, char** argv, Edition edition) {
    const Options o(argc, argv);
    const QString name = QFileInfo(o.args.value(0)).fileName();
    QTextStream out(stdout);
    // Help is checked first, then version, and each exits with 0 whatever else is on the command
    // line.
    if (o.parser.isSet(o.help)) {
        out << QStringLiteral("Použití: %1 [volby]\n").arg(name)
            << QStringLiteral("Zorvat, program pro stůl časoměřiče na soutěžích v požárním sportu")
            << (edition == Edition::Difference ? QStringLiteral(", edice s rozdílem mezičasů.\n")
                                               : QStringLiteral(", edice se čtyřmi mezičasy.\n"))
            << QStringLiteral("\nVolby:\n"
                              "  -h, --help       Vypíše tuto nápovědu.\n"
                              "  -v, --version    Vypíše verzi programu.\n"
                              "  --web PORT       Zapne tabuli v síti na tomto portu (jen pro "
                              "tento běh).\n"
                              "  --web-local      S --web: tabule jen pro tento počítač.\n"
                              "  --mqtt URL       Posílá tabuli a výsledky brokeru MQTT (jen pro "
                              "tento běh):\n"
                              "                   mqtt://[jméno:heslo@]počítač[:port][/téma] "
                              "nebo mqtts://… (TLS).\n"
                              "  --mqtt-topic TÉMA  S --mqtt: začátek témat (výchozí "
                              "zorvat/<název počítače>).\n"
                              "  --export-pages SLOŽKA  Uloží stránky tabule v síti do složky pro "
                              "jiný webový server;\n"
                              "                   ty pak sledují broker MQTT: "
                              "tabule.html?mqtt=wss://počítač:port/cesta&topic=téma\n"
                              "\nOstatní volby (například -platform) zpracuje Qt.\n");
        return 0;
    }
    if (o.parser.isSet(o.version)) {
        out << name << ' ' << ZORVAT_VERSION << '\n';
        return 0;
    }
    QTextStream err(stderr);
    // --export-pages does its work here and ends the program: 1 when exportPages gives a reason, 0
    // otherwise. The option checks below are then not reached.
    if (o.parser.isSet(o.exportPages)) {
        const QString folder = o.parser.value(o.exportPages);
        if (const auto why = exportPages(folder)) {
            err << QStringLiteral("%1: Stránky se nepodařilo uložit do složky „%2“: %3.\n")
                       .arg(name, folder, *why);
            return 1;
        }
        out << QStringLiteral("Stránky jsou uloženy ve složce „%1“.\n").arg(folder);
        return 0;
    }
    // Exit code 2 marks a misused option, apart from 1 for a failed export.
    if (o.parser.isSet(o.web) && !o.port()) {
        err << QStringLiteral("%1: --web chce číslo portu od 1 do 65535, ne „%2“.\n")
                   .arg(name, o.parser.value(o.web));
        return 2;
    }
    // --web-local alone is refused rather than ignored.
    if (o.parser.isSet(o.webLocal) && !o.parser.isSet(o.web)) {
        err << QStringLiteral("%1: --web-local platí jen spolu s --web PORT.\n").arg(name);
        return 2;
    }
    // Only a given --mqtt is checked, so leaving it out is not taken for a bad URL.
    if (o.parser.isSet(o.mqtt))
        if (const auto b = o.broker(); const QString* why = std::get_if<QString>(&b)) {
            err << QStringLiteral("%1: --mqtt: %2\n").arg(name, *why);
            return 2;
        }
    if (o.parser.isSet(o.mqttTopic) && !o.parser.isSet(o.mqtt)) {
        err << QStringLiteral("%1: --mqtt-topic platí jen spolu s --mqtt URL.\n").arg(name);
        return 2;
    }
    // Nothing to answer, so the caller goes on to start the program.
    return std::nullopt;
}

// Parses again on its own. When it is called after answerProgramOptions, as main does, a bad port
// has already ended the program, so empty here means --web was not given.
std::optional<WebSetup> webOption(int argc, char** argv) {
    const Options o(argc, argv);
    if (const std::optional<int> port = o.port())
        return WebSetup{true, *port, o.parser.isSet(o.webLocal)};
    return std::nullopt;
}

// Gives nothing unless --mqtt is set. An unusable URL or prefix also gives nothing, since
// answerProgramOptions reports those before this is called in main.
std::optional<BrokerSetup> brokerOption(int argc, char** argv) {
    const Options o(argc, argv);
    if (!o.parser.isSet(o.mqtt))
        return std::nullopt;
    const auto b = o.broker();
    if (const BrokerSetup* s = std::get_if<BrokerSetup>(&b))
        return *s;
    return std::nullopt;
}

} // namespace zorvat
