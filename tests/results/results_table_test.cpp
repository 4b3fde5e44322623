// SPDX-License-Identifier: GPL-3.0-or-later
// The results table for people and its CSV: times read back from the entries as numbers, the
// columns each course needs, and texts kept whole and inert.
#include "qt_printers.h"
#include "results_table.h"
#include "table_csv.h"

#include <gtest/gtest.h>

using namespace zorvat;

namespace zorvat {
// Lets gtest print a Seconds in failure messages, e.g. {12340, 2} as "12340ms/2".
inline void PrintTo(const Seconds& s, std::ostream* os) {
    *os << s.thousandths << "ms/" << s.decimals;
}
} // namespace zorvat

namespace {

// Start at 09:10:05.250 at UTC+1; the Start cell is expected to drop the milliseconds and show
// 09:10:05.
const QDateTime kStart(QDate(2026, 12, 12), QTime(9, 10, 5, 250), Qt::OffsetFromUTC, 3600);

// Every test row shares kStart; the entry's second member is left empty and the splits default to
// none.
ResultRow row(const QString& text, AttemptFacts facts, AttemptSplits splits = {}) {
    return ResultRow{kStart, JournalEntry{text, std::nullopt}, splits, std::move(facts)};
}

// Looks up the first column with that title; nullopt when no column has it, so a test can tell an
// absent column from an empty cell, and at() throws on a row index past the table.
std::optional<TableCell> cellOf(const ResultsTable& t, std::size_t r, const QString& title) {
    for (std::size_t c = 0; c < t.columns.size(); ++c)
        if (t.columns[c].title == title)
            return t.rows.at(r).at(c);
    return std::nullopt;
}

QStringList titles(const ResultsTable& t) {
    QStringList list;
    for (const TableColumn& c : t.columns)
        list << c.title;
    return list;
}

const SplitCell split(const char* text, const char* caption) {
    return SplitCell{QString::fromUtf8(text), QString::fromUtf8(caption)};
}

// One parameter set: the row fed to resultsTable and the columns and cells it is expected to
// produce.
struct CourseCase {
    const char* name;
    ResultRow row;
    // The place columns the entry fills, with their times, then the final time.
    std::vector<std::pair<QString, Seconds>> places;
    // The expected value of the final-time column, whose decimals also set the table's.
    Seconds final;
    QStringList splitColumns; // beyond the fixed and time columns
};

class CourseKinds : public ::testing::TestWithParam<CourseCase> {};

// Expected titles are the five fixed columns, then the place columns, then the final time, then
// the split columns; places are compared as sorted sets at index 5, while the split columns must
// follow the final time in exact order.
TEST_P(CourseKinds, TimesAreTheEntrysNumbers) {
    const CourseCase& c = GetParam();
    const ResultsTable t = resultsTable({c.row});
    ASSERT_EQ(t.rows.size(), 1u);
    QStringList expected{QStringLiteral("Pořadí"), QStringLiteral("Datum"), QStringLiteral("Start"),
                         QStringLiteral("Tým"), QStringLiteral("Disciplína")};
    for (const auto& [title, time] : c.places)
        expected << title;
    expected << QStringLiteral("Výsledný čas") << c.splitColumns;
    // Places keep the course sheet's order whatever order the entry names them in.
    QStringList got = titles(t);
    QStringList sortedPlaces = got.mid(5, qsizetype(c.places.size()));
    std::sort(sortedPlaces.begin(), sortedPlaces.end());
    QStringList expectedPlaces = expected.mid(5, qsizetype(c.places.size()));
    std::sort(expectedPlaces.begin(), expectedPlaces.end());
    EXPECT_EQ(sortedPlaces, expectedPlaces);
    for (const auto& [title, time] : c.places)
        EXPECT_EQ(cellOf(t, 0, title), TableCell(time)) << title.toStdString();
    // finalColumn is the index of the final time within each row.
    EXPECT_EQ(t.rows[0][std::size_t(t.finalColumn)], TableCell(c.final));
    EXPECT_EQ(got.mid(6 + qsizetype(c.places.size())), c.splitColumns);
    EXPECT_EQ(cellOf(t, 0, QStringLiteral("Datum")), TableCell(QDate(2026, 12, 12)));
    EXPECT_EQ(cellOf(t, 0, QStringLiteral("Start")), TableCell(QTime(9, 10, 5)));
    EXPECT_EQ(cellOf(t, 0, QStringLiteral("Tým")), TableCell(c.row.facts.team));
    EXPECT_EQ(t.decimals, c.final.decimals);
}

// A letter marks the target of the first time and the other target takes the second, which is also
// the final: "12,34L 13,00" gives L 12,34, P 13,00 and final 13,00. Splits give columns only where
// present: the missing third split has no Mezičas 3, and the empty captions of splits 2 leave out
// Popis 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CourseKinds,
    ::testing::Values(
        // The difference edition: three splits and the difference row.
        CourseCase{"one_attack_left_first_difference",
                   row(QStringLiteral("12,34L 13,00"),
                       {QStringLiteral("SDH Lhota"), QStringLiteral("Jeden útok"), 2},
                       {split("10,00", "Kadeř"), split("15,20", ""), std::nullopt,
                        split("5,20", "Rozdíl")}),
                   {{QStringLiteral("Terč L"), {12340, 2}}, {QStringLiteral("Terč P"), {13000, 2}}},
                   {13000, 2},
                   {QStringLiteral("Mezičas 1"), QStringLiteral("Popis 1"),
                    QStringLiteral("Mezičas 2"), QStringLiteral("Mezičas 4"),
                    QStringLiteral("Popis 4")}},
        CourseCase{
            "two_attacks_right_first_four_splits",
            row(QStringLiteral("114,96P 123,88"),
                {QStringLiteral("Kunratice"), QStringLiteral("Dva útoky"), 2},
                {split("1,00", "A"), split("2,00", "B"), split("3,00", "C"), split("4,00", "D")}),
            {{QStringLiteral("Terč L"), {123880, 2}}, {QStringLiteral("Terč P"), {114960, 2}}},
            {123880, 2},
            {QStringLiteral("Mezičas 1"), QStringLiteral("Popis 1"), QStringLiteral("Mezičas 2"),
             QStringLiteral("Popis 2"), QStringLiteral("Mezičas 3"), QStringLiteral("Popis 3"),
             QStringLiteral("Mezičas 4"), QStringLiteral("Popis 4")}},
        CourseCase{"track_thousandths",
                   row(QStringLiteral("3 45,678"), {QString(), QStringLiteral("Čtyři dráhy"), 3}),
                   {{QStringLiteral("Dráha 3"), {45678, 3}}},
                   {45678, 3},
                   {}},
        CourseCase{"track_by_target_letter",
                   row(QStringLiteral("P 20,05"), {QStringLiteral("Ž"), QString(), 2},
                       {split("7,500", "")}),
                   {{QStringLiteral("Terč P"), {20050, 2}}},
                   {20050, 2},
                   {QStringLiteral("Mezičas 1")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Columns follow the course sheet (targets before tracks) whatever the row order; a row with no
// course still gets its discipline from the shape of its text, a column a row does not fill holds
// monostate, and Pořadí is the row's place in the list counted from 1.
TEST(ResultsTable, MixedCoursesShareColumnsInCourseSheetOrder) {
    const ResultsTable t =
        resultsTable({row(QStringLiteral("2 21,00"), {}), row(QStringLiteral("12,34P 13,00"), {}),
                      row(QStringLiteral("1 20,00"), {})});
    EXPECT_EQ(titles(t).mid(5), (QStringList{QStringLiteral("Terč L"), QStringLiteral("Terč P"),
                                             QStringLiteral("Dráha 1"), QStringLiteral("Dráha 2"),
                                             QStringLiteral("Výsledný čas")}));
    // A journal that did not keep the course still tells an attack from tracks.
    EXPECT_EQ(cellOf(t, 1, QStringLiteral("Disciplína")), TableCell(QStringLiteral("útok")));
    EXPECT_EQ(cellOf(t, 0, QStringLiteral("Disciplína")), TableCell(QStringLiteral("dráhy")));
    EXPECT_EQ(cellOf(t, 0, QStringLiteral("Terč L")), TableCell(std::monostate{}));
    EXPECT_EQ(cellOf(t, 2, QStringLiteral("Pořadí")), TableCell(qint64(3)));
}

// An order lists table rows top to bottom and each row keeps its list number, so {1, 2, 0} shows
// rows numbered 2, 3, 1; an order that misses a row, repeats one or names one the table lacks
// leaves the list order as it was.
TEST(ResultsTable, RowsTakeAViewsOrderKeepingTheirListNumbers) {
    const std::vector<ResultRow> rows{row(QStringLiteral("1 20,00"), {}),
                                      row(QStringLiteral("2 18,00"), {}),
                                      row(QStringLiteral("3 19,00"), {})};
    const struct {
        std::vector<int> order;
        std::vector<qint64> numbers; // "Pořadí" top to bottom
    } cases[] = {{{1, 2, 0}, {2, 3, 1}},
                 {{}, {1, 2, 3}},
                 {{1, 0}, {1, 2, 3}},        // a row missing: the list's order
                 {{1, 1, 0}, {1, 2, 3}},     // a row twice
                 {{0, 1, 2, 3}, {1, 2, 3}}}; // a row the table does not have
    for (const auto& c : cases) {
        ResultsTable t = resultsTable(rows);
        orderRows(t, c.order);
        std::vector<qint64> numbers;
        for (const auto& cells : t.rows)
            numbers.push_back(std::get<qint64>(cells[0]));
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST(ResultsTable, AnEntryThatIsNoTimeKeepsItsText) {
    // "NP" is no time, so the final cell keeps the entry's whole text instead of a number.
    const ResultsTable t = resultsTable({row(QStringLiteral("1 NP"), {})});
    EXPECT_EQ(t.rows[0][std::size_t(t.finalColumn)], TableCell(QStringLiteral("1 NP")));
}

// Times are whole seconds, a comma and one to three decimals, held as thousandths with the decimal
// count, so "0,05" is {50, 2}; four decimals, no whole part, a dot, letters or an empty text give
// nullopt, and shownText must give each accepted text back unchanged, e.g. {9900, 1} as "9,9".
TEST(ResultsTable, TimeTextsReadBackExactly) {
    const struct {
        const char* text;
        std::optional<Seconds> seconds;
    } cases[] = {
        {"12,34", Seconds{12340, 2}}, {"0,05", Seconds{50, 2}},  {"123,456", Seconds{123456, 3}},
        {"9,9", Seconds{9900, 1}},    {"12,3456", std::nullopt}, {",12", std::nullopt},
        {"12.34", std::nullopt},      {"1a,00", std::nullopt},   {"", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(secondsOf(QString::fromUtf8(c.text)), c.seconds) << c.text;
        if (c.seconds) {
            EXPECT_EQ(shownText(*c.seconds), QString::fromUtf8(c.text)) << c.text;
        }
    }
}

// The CSV starts with a UTF-8 byte order mark and uses semicolons, CRLF line ends, dates as
// dd.mm.yyyy and times with a decimal comma; only the first split is present, so only Mezičas 1
// and Popis 1 follow the final time.
TEST(TableCsv, HeaderAndRowsAsCzechSpreadsheetsReadThem) {
    const ResultsTable t =
        resultsTable({row(QStringLiteral("12,34L 13,00"),
                          {QStringLiteral("SDH Lhota"), QStringLiteral("Jeden útok"), 2},
                          {split("10,00", "Savice"), std::nullopt, std::nullopt, std::nullopt})});
    EXPECT_EQ(tableCsv(t),
              QByteArray("\xEF\xBB\xBF") +
                  QStringLiteral("Pořadí;Datum;Start;Tým;Disciplína;Terč L;Terč P;Výsledný čas;"
                                 "Mezičas 1;Popis 1\r\n"
                                 "1;12.12.2026;09:10:05;SDH Lhota;Jeden útok;12,34;13,00;13,00;"
                                 "10,00;Savice\r\n")
                      .toUtf8());
}

// Fields with a semicolon, a quote or a line break are quoted with inner quotes doubled; a leading
// =, +, - or @ gets an apostrophe, and a field that needs both gets the apostrophe inside the
// quotes; an = later in the text is left alone.
TEST(TableCsv, TeamNamesSurviveWholeAndInert) {
    const struct {
        const char* team;
        const char* field;
    } cases[] = {
        {"SDH Lhota; B", "\"SDH Lhota; B\""},
        {"\"Béčko\"", "\"\"\"Béčko\"\"\""},
        {"dva\nřádky", "\"dva\nřádky\""},
        {"Žďár nad Sázavou", "Žďár nad Sázavou"},
        {"=1+2", "'=1+2"},
        {"+420 123", "'+420 123"},
        {"-5", "'-5"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"=HYPERLINK(\"x\";\"y\")", "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\""},
        {"Tým=1", "Tým=1"},
    };
    for (const auto& c : cases) {
        const ResultsTable t =
            resultsTable({row(QStringLiteral("1 20,00"), {QString::fromUtf8(c.team), {}, 2})});
        const QString csv = QString::fromUtf8(tableCsv(t));
        const QString expected =
            QStringLiteral("\r\n1;12.12.2026;09:10:05;%1;dráhy;20,00;20,00\r\n")
                .arg(QString::fromUtf8(c.field));
        EXPECT_TRUE(csv.endsWith(expected)) << c.team << "\n" << csv.toStdString();
    }
}

} // namespace
