#pragma once
// The clipboard, open for the lifetime of the owner (without an owner
// window), and the global memory block a text is handed over in.

#include <windows.h>

#include <utility>

namespace lirvo {

class ClipboardSession {
public:
    ClipboardSession() : open_(::OpenClipboard(nullptr) != FALSE) {}
    ~ClipboardSession() {
        if (open_) ::CloseClipboard();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;

    bool IsOpen() const { return open_; }
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

// A movable, zeroed global memory block, freed unless released to the
// clipboard (which owns it once SetClipboardData has taken it).
class GlobalBlock {
public:
    explicit GlobalBlock(SIZE_T size) : handle_(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size)) {}
    ~GlobalBlock() {
        if (handle_) ::GlobalFree(handle_);
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    HGLOBAL Get() const { return handle_; }
    HGLOBAL Release() { return std::exchange(handle_, nullptr); }

private:
    HGLOBAL handle_;
};

}  // namespace lirvo
