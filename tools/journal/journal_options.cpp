// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal_options.h"

#include "journal.h"

#include <QCommandLineParser>

namespace zorvat {

namespace {

using Command = JournalToolOptions::Command;

// Exact, case-sensitive match; any other word gives nullopt, reported by the caller as an unknown
// command. Help and Version have no word: they come only from options.
std::optional<Command> commandNamed(const QString& name) {
    if (name == u"sessions")
        return Command::Sessions;
    if (name == u"results")
        return Command::Results;
    if (name == u"stream")
        return Command::Stream;
    return std::nullopt;
}

// QCommandLineParser's own messages are English; ours say the same in Czech.
QString parseError(const QCommandLineParser& parser, const QStringList& args) {
    // Unknown options come first and only the first is named, so "--x --y" reports --x.
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("neznámá volba %1").arg(parser.unknownOptionNames().first());
    // Only the last argument is looked at: a value option given last has nothing after it, so
    // "--data" at the end reads as missing its value; every other error keeps the parser's own
    // text.
    for (const QString& option : {QStringLiteral("--data"), QStringLiteral("--out"),
                                  QStringLiteral("--output"), QStringLiteral("--format")})
        if (!args.isEmpty() && args.last() == option)
            return QStringLiteral("volba %1 potřebuje hodnotu").arg(option);
    return parser.errorText();
}

} // namespace

std::variant<JournalToolOptions, QString> parseJournalToolOptions(const QStringList& args) {
    QCommandLineParser parser;
    // help and version are flags; data, out (also output) and format take a value. The
    // descriptions stay empty because journalToolUsage writes the help by hand.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption data(QStringLiteral("data"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption out(QStringList{QStringLiteral("out"), QStringLiteral("output")},
                                 QString(), QStringLiteral("FILE"));
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("FORMAT"));
    parser.addOptions({help, version, data, out, format});
    // The parser skips its first entry as the program name, and args come without one, so a name
    // is put in front.
    if (!parser.parse(QStringList{QStringLiteral("zorvat-journal")} + args))
        return parseError(parser, args);

    JournalToolOptions options;
    // Help wins over everything: options keeps its default Command::Help and nothing else is
    // checked, not even the command word.
    if (parser.isSet(help))
        return options;
    if (parser.isSet(version)) {
        options.command = Command::Version;
        return options;
    }
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty())
        return QStringLiteral("chybí příkaz (sessions, results nebo stream)");
    const std::optional<Command> command = commandNamed(words.first());
    if (!command)
        return QStringLiteral("neznámý příkaz %1").arg(words.first());
    options.command = *command;

    // Sessions takes no session number, results and stream at most one; "sessions 3" is refused
    // naming 3, "results 3 4" naming 4.
    const qsizetype mostWords = *command == Command::Sessions ? 1 : 2;
    if (words.size() > mostWords)
        return QStringLiteral("nadbytečný argument %1").arg(words[mostWords]);
    if (words.size() == 2) {
        bool ok = false;
        // The number must parse as an integer of at least 1, so "0", "-2" and "abc" are all
        // refused.
        options.session = words[1].toLongLong(&ok);
        if (!ok || *options.session < 1)
            return QStringLiteral("%1 není číslo relace").arg(words[1]);
    }
    // For results and stream the value is kept, empty when --out is absent, which means standard
    // output.
    if (parser.isSet(out) && *command == Command::Sessions)
        return QStringLiteral("--out patří jen k příkazům results a stream");
    options.out = parser.value(out);
    // csv may go to standard output, but any other format needs --output, so "results --format
    // pdf" alone is refused.
    if (parser.isSet(format)) {
        if (*command != Command::Results)
            return QStringLiteral("--format patří jen k příkazu results");
        options.format = exportFormatNamed(parser.value(format));
        if (!options.format)
            return QStringLiteral("neznámý formát %1 (csv, xlsx nebo pdf)")
                .arg(parser.value(format));
        if (*options.format != ExportFormat::Csv && options.out.isEmpty())
            return QStringLiteral("formát %1 potřebuje --output SOUBOR").arg(parser.value(format));
    }
    // An empty folder is refused whether it came from --data "" or from an empty default.
    options.folder = parser.isSet(data) ? parser.value(data) : Journal::defaultFolder();
    if (options.folder.isEmpty())
        return QStringLiteral("volba --data potřebuje složku");
    return options;
}

// The default data folder fills %1.
QString journalToolUsage() {
    return QStringLiteral(
               "Použití: zorvat-journal [--data SLOŽKA] PŘÍKAZ [RELACE] [--format FORMÁT] "
               "[--output SOUBOR]\n"
               "Vypisuje deník výsledků (journal.sqlite) ze složky dat.\n"
               "\n"
               "Příkazy:\n"
               "  sessions          relace: číslo, začátek, konec nebo „neukončená“, počet "
               "výsledků\n"
               "  results [RELACE]  výsledky relace (výchozí je poslední relace): bez --format "
               "záznam\n"
               "                    výsledkové listiny z deníku jako CSV, s --format tabulka "
               "výsledků\n"
               "  stream [RELACE]   bajty ze zařízení jako skript pro zorvat-sim --script\n"
               "\n"
               "Volby:\n"
               "  --data SLOŽKA     složka dat (výchozí %1)\n"
               "  --format FORMÁT   csv (UTF-8 s BOM, středníky, časy jako čísla), xlsx nebo "
               "pdf;\n"
               "                    xlsx a pdf jen do souboru\n"
               "  --output SOUBOR   zapsat do souboru místo na standardní výstup (také --out)\n"
               "  -h, --help        tato nápověda\n"
               "  --version         verze programu\n"
               "\n"
               "Návratový kód: 0 v pořádku, 1 chyba deníku nebo zápisu, 2 chybné argumenty.\n")
        .arg(Journal::defaultFolder());
}

} // namespace zorvat
