#pragma once
// The benchmark's figures, each measured against its floor side by side
// in one run; scripts/bench names them as parts.

#include <string>

namespace lirvo::bench {

void BenchExtraction();
// SETUP_EXE and the two floor programs: the bare start-up window, and the
// design's memory (GDI+ and the system's folder dialog).
void BenchStartup(const std::wstring& setupExe, const std::wstring& floorExe);
void BenchMemoryAndSize(const std::wstring& setupExe, const std::wstring& memoryFloorExe);
void BenchTransitionFrames();
void BenchPaste();
// Each page-change run is a process of its own: this program (BENCH_EXE)
// started again with "--page-change-run RUN RESULTS PARENT_ID".
void BenchPageChange(const std::wstring& benchExe);
int PageChangeRun(int run, const std::string& results);
void BenchPainting();

}  // namespace lirvo::bench
