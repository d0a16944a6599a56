// Whole project files, opened as the editor opens them.

#include "fuzzsupport.h"
#include "storage/projectstore.h"

FUZZ_INIT()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ProjectStore store;
    store.newProject(QStringLiteral("fuzz"));
    store.load(fuzzFile(fuzzBytes(data, size), QStringLiteral("input.brimlark")));
    return 0;
}
