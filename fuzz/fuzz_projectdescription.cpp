// The project description ("project.json"), read against the entries of the sample project
// (the seeds are its description and variants of it, so mutations keep naming entries).

#include "fuzzsupport.h"
#include "sampleproject.h"

FUZZ_INIT()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QMap<QString, QByteArray> entries = sampleEntries();
    const QByteArray json = fuzzBytes(data, size);
    Project project;
    QString error;
    const bool read = ProjectFile::read(
        &project,
        [&json](const QString& name) {
            return name == ProjectFile::projectJsonName ? json : entries.value(name);
        },
        &error);
    if (read) {
        // What was read can be written again.
        ProjectFile::entries(&project, true);
    } else if (error.isEmpty()) {
        abort(); // a refusal always says why
    }
    return 0;
}
