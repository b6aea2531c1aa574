#include "skin/core/gdiplus_api.h"

#include <cstring>

#include "platform/declared_function.h"

namespace lirvo {

namespace gdip {
namespace {

// The names in the order of the entries, each ended by its zero: one block
// of text, which needs no table of pointers beside it.
#define LIRVO_GDIPLUS_NAME(name) #name "\0"
constexpr char kNames[] = LIRVO_GDIPLUS_NAME(GdiplusStartup) LIRVO_GDIPLUS_NAME(GdiplusShutdown)
    LIRVO_GDIPLUS_FUNCTIONS(LIRVO_GDIPLUS_NAME);
#undef LIRVO_GDIPLUS_NAME

#define LIRVO_GDIPLUS_COUNT(name) +1
constexpr std::size_t kEntryCount = 2 LIRVO_GDIPLUS_FUNCTIONS(LIRVO_GDIPLUS_COUNT);
#undef LIRVO_GDIPLUS_COUNT

FARPROC addresses[kEntryCount];

const char* NameOf(std::size_t index) {
    const char* name = kNames;
    for (; index > 0; --index) name += std::strlen(name) + 1;
    return name;
}

}  // namespace

FARPROC Address(Entry entry) {
    const auto index = static_cast<std::size_t>(entry);
    FARPROC& address = addresses[index];
    if (!address) address = ResolveDeclaredFunction("gdiplus.dll", NameOf(index));
    return address;
}

}  // namespace gdip

GdiplusSession::GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    if (gdip::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
}

GdiplusSession::~GdiplusSession() {
    if (token_) gdip::GdiplusShutdown(token_);
}

}  // namespace lirvo
