#include "skin/core/gdiplus_api.h"

#include <gtest/gtest.h>

#include "platform/system_library.h"

namespace lirvo {
namespace {

// Each entry of the table gives the function of its own name, as the
// system's library resolves it: a name block out of step with the list
// would call one GDI+ function in place of another.
TEST(GdiplusApiTest, EveryEntryResolvesToTheFunctionOfItsName) {
    const HMODULE gdiplus = LoadSystemLibrary(L"gdiplus.dll");
    ASSERT_TRUE(gdiplus);
    const struct {
        gdip::Entry entry;
        const char* name;
    } entries[] = {
#define LIRVO_GDIPLUS_CASE(name) {gdip::Entry::name, #name},
        LIRVO_GDIPLUS_CASE(GdiplusStartup) LIRVO_GDIPLUS_CASE(GdiplusShutdown)
        LIRVO_GDIPLUS_FUNCTIONS(LIRVO_GDIPLUS_CASE)
#undef LIRVO_GDIPLUS_CASE
    };
    for (const auto& e : entries) {
        EXPECT_EQ(gdip::Address(e.entry), ::GetProcAddress(gdiplus, e.name)) << e.name;
        EXPECT_EQ(gdip::Address(e.entry), ::GetProcAddress(gdiplus, e.name)) << e.name << ", kept from the first call";
    }
}

}  // namespace
}  // namespace lirvo
