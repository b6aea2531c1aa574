#pragma once
// PerWindowState: what a part of the toolkit keeps for each window of the
// thread that owns them (keyboard navigation, the focus ring), made on first
// use and kept, at a place of its own, until it is erased. A program has a
// handful of windows: a short list looked through in order serves them as
// quickly as a hash table, with a fraction of its code. A reference to a
// window's state stays good while other windows come and go.

#include <windows.h>

#include <forward_list>
#include <utility>

namespace lirvo {

template <typename State>
class PerWindowState {
public:
    // The window's state, made as State{} when it has none.
    State& operator[](HWND window) {
        if (State* state = Find(window)) return *state;
        return entries_.emplace_front(window, State{}).second;
    }
    // The window's state, or null when it has none.
    State* Find(HWND window) {
        for (auto& [owner, state] : entries_)
            if (owner == window) return &state;
        return nullptr;
    }
    void Erase(HWND window) {
        entries_.remove_if([window](const std::pair<HWND, State>& entry) { return entry.first == window; });
    }

private:
    std::forward_list<std::pair<HWND, State>> entries_;
};

}  // namespace lirvo
