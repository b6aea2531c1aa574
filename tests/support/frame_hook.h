#pragma once
// A test's watch over the frames skinned windows present: the observer is
// set for as long as the scope lives, and removed however the test ends.

#include "skin/window/frame_presented.h"

namespace lirvo::testing {

class FrameHookScope {
public:
    explicit FrameHookScope(FramePresentedHook hook) { SetFramePresentedHook(hook); }
    ~FrameHookScope() { SetFramePresentedHook(nullptr); }
    FrameHookScope(const FrameHookScope&) = delete;
    FrameHookScope& operator=(const FrameHookScope&) = delete;
};

}  // namespace lirvo::testing
