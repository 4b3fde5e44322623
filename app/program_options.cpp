// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_options.h"

#include "zorvat_version.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

namespace zorvat {

namespace {

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QString()};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}, QString()};
    QCommandLineOption web{QStringLiteral("web"), QString(), QStringLiteral("port")};
    QCommandLineOption webLocal{QStringLiteral("web-local"), QString()};
    QCommandLineParser parser;
    QStringList args;

    Options(int argc, char** argv) {
        for (int i = 0; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        // Qt's own options have one dash and long names: "-reverse" is not "-r -e -v ...".
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({help, version, web, webLocal});
        parser.parse(args);
    }

    std::optional<int> port() const {
        bool ok = false;
        const int p = parser.value(web).toInt(&ok);
        return ok && p >= 1 && p <= 65535 ? std::optional(p) : std::nullopt;
    }
};

} // namespace

std::optional<int> answerProgramOptions(int argc, char** argv, Edition edition) {
    const Options o(argc, argv);
    const QString name = QFileInfo(o.args.value(0)).fileName();
    QTextStream out(stdout);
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
                              "\nOstatní volby (například -platform) zpracuje Qt.\n");
        return 0;
    }
    if (o.parser.isSet(o.version)) {
        out << name << ' ' << ZORVAT_VERSION << '\n';
        return 0;
    }
    QTextStream err(stderr);
    if (o.parser.isSet(o.web) && !o.port()) {
        err << QStringLiteral("%1: --web chce číslo portu od 1 do 65535, ne „%2“.\n")
                   .arg(name, o.parser.value(o.web));
        return 2;
    }
    if (o.parser.isSet(o.webLocal) && !o.parser.isSet(o.web)) {
        err << QStringLiteral("%1: --web-local platí jen spolu s --web PORT.\n").arg(name);
        return 2;
    }
    return std::nullopt;
}

std::optional<WebSetup> webOption(int argc, char** argv) {
    const Options o(argc, argv);
    if (const std::optional<int> port = o.port())
        return WebSetup{true, *port, o.parser.isSet(o.webLocal)};
    return std::nullopt;
}

} // namespace zorvat
