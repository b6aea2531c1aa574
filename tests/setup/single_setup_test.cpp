#include "setup/single_setup.h"

#include <gtest/gtest.h>

#include <optional>

namespace lirvo::setup {
namespace {

// The lock is the machine's: held by the first setup for as long as it
// lives, refused to every other, free again once the first has gone.
TEST(SingleSetup, OnlyTheFirstGoesOnUntilItHasGone) {
    std::optional<SingleSetup> first;
    first.emplace();
    ASSERT_TRUE(first->First());
    {
        const SingleSetup second;
        EXPECT_FALSE(second.First());
        const SingleSetup third;
        EXPECT_FALSE(third.First());
    }
    const SingleSetup gaveWay;
    EXPECT_FALSE(gaveWay.First());
    first.reset();
    const SingleSetup next;
    EXPECT_TRUE(next.First()) << "a setup that gave way, still running, holds nothing";
}

TEST(SingleSetup, TheLockIsFreeOnceEverySetupHasGone) {
    { const SingleSetup first; ASSERT_TRUE(first.First()); }
    const SingleSetup again;
    EXPECT_TRUE(again.First());
}

}  // namespace
}  // namespace lirvo::setup
