// extraction: the payload archive extracted into a new folder by the
// program's archive component, against zlib inflating every entry into a
// buffer and writing each file with one write and its time. Both folders
// are read back and checked.

#include <windows.h>

#include "platform/program_text.h"
#include "resources/setup_data.h"
#include "runtime/archive_component.h"
#include "runtime/files.h"
#include "tools/bench/extracted_files.h"
#include "tools/bench/figures.h"
#include "tools/bench/harness.h"

namespace lirvo::bench {

void BenchExtraction() {
    const std::string archive = TempPath("payload", 0, ".zip");
    runtime::WriteFile(WideFromProgramText(archive), Payload());
    const FileRecords expected = ArchiveRecords(archive);
    Pairs pairs;
    runtime::ArchiveComponent component;
    std::int32_t result = 0;
    std::string floorFailure;
    const auto program = [&](int run) {
        const std::string folder = TempPath("extract", run);
        return TimeOnce([&] {
            result = runtime::ExtractArchive(component, WideFromProgramText(archive), WideFromProgramText(folder));
        });
    };
    const auto floor = [&](int run) {
        const std::string folder = TempPath("floor", run);
        return TimeOnce([&] { floorFailure = InflateAndWrite(archive, folder); });
    };
    // Checked after both are timed, so that reading the files back warms
    // neither side's caches for the other. A single extraction varies by
    // half its time and more with the machine's load, several times the
    // difference measured: the median needs many pairs, and the first few
    // only warm up (the archive comes into the file cache, and Wine's own
    // start-up processes settle).
    const auto check = [&](int run) {
        if (result != 1)
            Fail("extraction: the program's extraction gave " + std::to_string(result) + " (" +
                 Utf8(component.LastFailure().path) + ", system error " +
                 std::to_string(component.LastFailure().systemError) + ")");
        if (!floorFailure.empty()) Fail("extraction: the floor failed at " + floorFailure);
        CheckExtracted("the program", expected, TempPath("extract", run));
        CheckExtracted("the floor", expected, TempPath("floor", run));
        RemoveTree(TempPath("extract", run));
        RemoveTree(TempPath("floor", run));
    };
    Alternate(pairs, 121, program, floor, check, 3);
    ::DeleteFileA(archive.c_str());
    Report({"extraction", "ms", "zlib into a buffer, one write and the time per file; both checked", 1.15, &pairs});
}

}  // namespace lirvo::bench
