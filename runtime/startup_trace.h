#pragma once
// Start-up tracing for measurements. When the environment variable
// LIRVO_STARTUP_TRACE names a file, a program notes the steps of its start
// as it passes them and, once its first frame is on the screen, writes one
// line per step to that file: the step's name and the milliseconds since the
// process was created, the last line being "first-frame". Once its first page
// is complete on the screen it writes the file again with the steps since,
// the last line being "first-page". Just before that last line come what the
// start cost besides its length, as "name number" lines too: "cpu-ms", the
// process's processor time (kernel and user) at that moment; "busy-ms", the
// milliseconds spent handling timer messages until then; and the counts the
// program noted. The file appears whole or not at all. Without the variable
// nothing is noted, counted or written.

#include <cstdint>

namespace lirvo::runtime {

inline constexpr wchar_t kStartupTraceVariable[] = L"LIRVO_STARTUP_TRACE";

bool StartupTraceEnabled();
// Notes that the start has got this far; the name is kept, not copied.
void MarkStartupStep(const char* step);
// Notes a count the program keeps of its start (a name noted again takes
// the new count); it is written with the first page. The name is kept.
void NoteStartupCount(const char* name, std::int64_t count);
// Notes "first-frame" and writes the trace; only the first call counts.
void FinishStartupTrace();
// Notes "first-page" and writes the trace again, after which nothing more is
// noted; only the first call after FinishStartupTrace counts.
void CompleteStartupTrace();

// The time from its making to its end counts as time spent handling a
// timer, while the start is traced and its first page not yet complete.
// Made around a timer message's handling; one made inside another's time
// adds nothing of its own, so a handler that pumps messages is counted once.
// Otherwise it does nothing, not even read the clock.
class TimerHandlingSpan {
public:
    TimerHandlingSpan();
    ~TimerHandlingSpan();
    TimerHandlingSpan(const TimerHandlingSpan&) = delete;
    TimerHandlingSpan& operator=(const TimerHandlingSpan&) = delete;

private:
    bool counted_ = false;
};

}  // namespace lirvo::runtime
