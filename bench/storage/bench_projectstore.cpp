/*
 * Builds one large project in a temporary folder, then times saving it, digesting it and loading
 * it back, with the inner stages of saving and loading timed separately. The stages share the
 * saved file and the entry map, so the save has to come before the load and the entries must be
 * collected before they are archived, inflated or read from memory. The success flag gathers the
 * results of several timings and is checked between groups. Where a zip tool is installed, the
 * same entries are finally written out as files and compressed by it for comparison.
 */
#include "../largeproject.h"
#include "storage/projectarchive.h"
#include "storage/projectfile.h"
#include "storage/projectstore.h"
#include "storage/zipfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

// Save, load and digest of the large project, and `zip -9` of the same entries as the reference.
namespace {

using LargeProject::build;
using LargeProject::measure;
using LargeProject::report;

// Returns false so that run can report a failure and leave in one statement.
bool fail(const char* what)
{
    std::fprintf(stderr, "failed: %s\n", what);
    return false;
}

bool run()
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        return fail("temporary folder");
    }
    ProjectStore store;
    Project* project = store.newProject("Bench");
    QElapsedTimer buildTimer;
    buildTimer.start();
    build(project);
    std::printf("built the project in %.0f ms\n", double(buildTimer.elapsed()));

    const QString file = dir.filePath("bench.brimlark");
    store.setFileName(file);
    bool ok = true;
    // The call stands left of && so that it still runs after an earlier failure; with ok first, a
    // false flag would skip the work and the timing would mean nothing.
    report("save, no backup", measure([&] { ok = store.save(false) && ok; }));
    report("save, backup on", measure([&] { ok = store.save(true) && ok; }));
    if (!ok) {
        return fail("save");
    }

    // Filled inside the measured call and used by the later stages, both as the data to archive
    // and as the list of names to inflate.
    QMap<QString, QByteArray> entries;
    report("  of which: entry set (JSON, PNG, cells)",
           measure([&] { entries = ProjectFile::entries(project, true); }));
    const QString written = dir.filePath("entries.brimlark");
    report("  of which: archive of the entry set", measure([&] {
               ok = ProjectArchive::write(written, entries, false) ==
                        ProjectArchive::Result::Written &&
                    ok;
           }));
    report("content digest", measure([&] { ok = store.contentHash().size() == 20 && ok; }));
    // A separate store does the loading, so the project built above stays intact; setting up and
    // destroying that store is part of the time.
    report("load", measure([&] {
               ProjectStore loader;
               loader.newProject("loading...");
               ok = loader.load(file) && ok;
           }));
    report("  of which: inflating every entry", measure([&] {
               ZipFile zip;
               ok = zip.openRead(file) && ok;
               for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
                   bool read = false;
                   zip.read(it.key(), &read);
                   ok = read && ok;
               }
           }));
    // The reader gets its entries from the map through a callback, which leaves the ZIP file and
    // its inflating out of this time.
    report("  of which: reading the project from memory", measure([&] {
               Project loaded;
               QString error;
               ok =
                   ProjectFile::read(
                       &loaded, [&](const QString& name) { return entries.value(name); }, &error) &&
                   ok;
           }));
    if (!ok) {
        return fail("archive, digest or load");
    }

    qint64 entryBytes = 0;
    for (const QByteArray& bytes : entries) {
        entryBytes += bytes.size();
    }
    std::printf("%lld entries, %.1f MiB uncompressed; archive %.2f MiB\n",
                static_cast<long long>(entries.size()), double(entryBytes) / (1 << 20),
                double(QFileInfo(file).size()) / (1 << 20));

    // The reference: the same entries as files, zipped at level 9 by the command-line tool.
    const QString zip = QStandardPaths::findExecutable("zip");
    if (zip.isEmpty()) {
        std::printf("zip -9: not installed, no reference\n");
        return true;
    }
    const QString tree = dir.filePath("tree");
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QString path = tree + "/" + it.key();
        // Entry names may contain folders, which must exist before QFile can create the file.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(it.value()) != it.value().size()) {
            return fail("entry files");
        }
    }
    const QString reference = dir.filePath("reference.zip");
    report("zip -9 of the same entries", measure([&] {
               // zip updates an archive that already exists, so an old one is removed first to
               // make it compress everything afresh.
               QFile::remove(reference);
               QProcess process;
               process.setWorkingDirectory(tree);
               // Running inside tree with "." gives names relative to it, as in the project
               // archive; -X leaves out extra file attributes, which would add to the size.
               process.start(zip, {"-9", "-q", "-r", "-X", reference, "."});
               ok = process.waitForFinished(-1) && process.exitCode() == 0 && ok;
           }));
    if (!ok) {
        return fail("zip -9");
    }
    std::printf("zip -9 archive %.2f MiB\n", double(QFileInfo(reference).size()) / (1 << 20));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return run() ? 0 : 1;
}
