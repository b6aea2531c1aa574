#include "skin/core/gdiplus_api.h"

namespace lirvo {

GdiplusSession::GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    if (gdip::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
}

GdiplusSession::~GdiplusSession() {
    if (token_) gdip::GdiplusShutdown(token_);
}

}  // namespace lirvo
