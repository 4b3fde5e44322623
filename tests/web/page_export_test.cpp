// SPDX-License-Identifier: GPL-3.0-or-later
// The pages copied out for another web server: every built-in file, byte for byte, under its
// own name, whatever the folder held before, and nothing written outside it.
#include "page_export.h"
#include "page_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace zorvat {
namespace {

// An unopenable file reads as a marker rather than as empty, so a missing file never equals an
// expected empty content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A failed ASSERT in this void helper returns only from the helper, not from the calling test.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Every file under folder, links listed as links, by its path relative to folder.
std::map<std::string, QByteArray> filesIn(const QString& folder) {
    // Hidden and System widen the listing so that dot files and special entries are counted too. A
    // link is recorded as "-> target" instead of its content, so a link left in the copy never
    // equals the plain file expected.
    std::map<std::string, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // Keys are paths relative to folder, such as static/feed.js, so the map can be compared
        // directly with servedAsFiles().
        files[QDir(folder).relativeFilePath(path).toStdString()] =
            info.isSymLink() ? QByteArray("-> ") + info.symLinkTarget().toUtf8() : readAll(path);
    }
    return files;
}

// The files a copy must hold: what the server serves, under the names of plain files.
std::map<std::string, QByteArray> servedAsFiles() {
    std::map<std::string, QByteArray> files;
    // Served paths lose their leading slash. Anything outside static/ gets .html added, and the
    // empty root path becomes index: "/" gives index.html, "/vysledky" gives vysledky.html, and
    // "/static/feed.js" stays static/feed.js.
    for (const auto& [path, file] : builtInPages()) {
        std::string name = path.substr(1);
        if (name.rfind("static/", 0) != 0)
            name = (name.empty() ? "index" : name) + ".html";
        files[name] = file.body;
    }
    return files;
}

TEST(PageExport, WritesEveryServedFileAndNothingOutsideTheFolder) {
    const auto expected = servedAsFiles();
    // Spot-checks that the expected set really contains these pages and static files, so an empty
    // page table cannot pass the comparison below.
    for (const char* name :
         {"tabule.html", "vysledky.html", "overlay.html", "index.html", "static/feed.js",
          "static/mqtt.min.js", "static/mqtt-LICENSE.txt", "static/LiberationSans-Bold.ttf"})
        EXPECT_EQ(expected.count(name), 1u) << name;

    // Each case prepares the folder (work/pages) beside a folder outside it, then checks what
    // the folder keeps of its own beside the copy.
    struct Case {
        // The label shown by SCOPED_TRACE when a case fails.
        const char* what;
        // The export folder, relative to work.
        const char* folder;
        // Lays out the work folder before the export.
        std::function<void(const QDir& work)> prepare;
        // Files of the folder's own that must survive beside the copy.
        std::map<std::string, QByteArray> kept;
    };
    const Case cases[] = {
        {"a folder not there yet, nor its parent", "deep/pages", [](const QDir&) {}, {}},
        {"old copies are overwritten, other files stay",
         "pages",
         [](const QDir& work) {
             // Only poznamky.txt is listed as kept, so after the export static/board.js must no
             // longer be there, and tabule.html must hold the built-in page instead of the old
             // text.
             work.mkpath(QStringLiteral("pages/static"));
             write(work.filePath(QStringLiteral("pages/tabule.html")), "stará tabule");
             write(work.filePath(QStringLiteral("pages/static/board.js")), "stary skript");
             write(work.filePath(QStringLiteral("pages/poznamky.txt")), "moje");
         },
         {{"poznamky.txt", "moje"}}},
        {"a linked static folder is replaced, not written through",
         "pages",
         [](const QDir& work) {
             work.mkpath(QStringLiteral("pages"));
             // pages/static is made a link to the outside folder; the export must leave a real
             // folder there, and outside must still hold only secret.txt.
             QFile::link(work.filePath(QStringLiteral("outside")),
                         work.filePath(QStringLiteral("pages/static")));
         },
         {}},
        {"a linked page is replaced, not written through",
         "pages",
         [](const QDir& work) {
             work.mkpath(QStringLiteral("pages"));
             // The page's name is a link to the outside file; writing through it would change
             // secret.txt, which the check on outside would catch.
             QFile::link(work.filePath(QStringLiteral("outside/secret.txt")),
                         work.filePath(QStringLiteral("pages/tabule.html")));
         },
         {}},
    };
    // Every case gets a fresh temporary folder, seeded with outside/secret.txt so that any write
    // escaping the export folder shows up there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QDir work(dir.path());
        work.mkpath(QStringLiteral("outside"));
        write(work.filePath(QStringLiteral("outside/secret.txt")), "tajné");
        c.prepare(work);
        const QString folder = work.filePath(QString::fromLatin1(c.folder));

        EXPECT_EQ(exportPages(folder), std::nullopt);

        // The full expected copy plus the case's own kept files must be exactly what the folder
        // holds, nothing more or less.
        auto wanted = expected;
        wanted.insert(c.kept.begin(), c.kept.end());
        EXPECT_EQ(filesIn(folder), wanted);
        EXPECT_EQ(filesIn(work.filePath(QStringLiteral("outside"))),
                  (std::map<std::string, QByteArray>{{"secret.txt", "tajné"}}));
    }
}

// Each failure returns its reason: an empty name, a path that is a file, a path beneath a file,
// and a folder that already has a directory where a page must go.
TEST(PageExport, SaysWhyItCannotWrite) {
    QTemporaryDir dir;
    const QDir work(dir.path());
    write(work.filePath(QStringLiteral("soubor")), "x");
    // A directory named tabule.html makes writing that page fail, although the folder itself
    // exists.
    work.mkpath(QStringLiteral("pages/tabule.html"));
    const struct {
        QString folder;
        QString why;
    } cases[] = {
        {QString(), QStringLiteral("chybí název složky")},
        {work.filePath(QStringLiteral("soubor")), QStringLiteral("složku nelze vytvořit")},
        {work.filePath(QStringLiteral("soubor/pages")), QStringLiteral("složku nelze vytvořit")},
        // A folder where a page goes.
        {work.filePath(QStringLiteral("pages")), QStringLiteral("soubor tabule.html nelze zapsat")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        EXPECT_EQ(exportPages(c.folder), std::optional(c.why));
    }
    // None of the failed exports may have touched the existing file.
    EXPECT_EQ(readAll(work.filePath(QStringLiteral("soubor"))), "x");
}

} // namespace
} // namespace zorvat
