// ZIP archives, through the wrapper every project load goes through.

#include "fuzzsupport.h"
#include "storage/projectfile.h"
#include "storage/zipfile.h"

// Opens the input as an archive and reads five fixed names from it, the empty one included.
FUZZ_INIT()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZipFile zip;
    if (!zip.openRead(fuzzFile(fuzzBytes(data, size)))) {
        return 0;
    }
    zip.totalSize();
    for (const char* name : {"project.json", "scratch.png", "PROJECT.JSON", "a", ""}) {
        const QString entry = QString::fromLatin1(name);
        zip.contains(entry);
        bool ok = false;
        const QByteArray bytes = zip.read(entry, &ok);
        // An entry must not exceed MaxEntrySize, and a failed read must return no bytes; abort
        // makes the fuzzer report either.
        if (bytes.size() > ZipFile::MaxEntrySize || (!ok && !bytes.isEmpty())) {
            abort();
        }
    }
    zip.close();
    return 0;
}
