#pragma once
// One setup at a time on the whole machine. Two setups would move each
// other's files aside in the same folder, and even in two folders they would
// take turns at the machine's one .pdf association and its record of what
// came before, and at the recovery journal: a setup in another user's
// session is no less in the way. A second start brings the running setup's
// window to the front (when it is in this session) and ends without showing
// a window of its own.

namespace lirvo::setup {

class SingleSetup {
public:
    // Takes the machine's setup lock; see First.
    SingleSetup();
    ~SingleSetup();
    SingleSetup(const SingleSetup&) = delete;
    SingleSetup& operator=(const SingleSetup&) = delete;

    // True for the setup that holds the lock: the only one that may go on.
    bool First() const { return first_; }

    // Brings the running setup's window to the front, waiting a few seconds
    // for it when that setup is only starting; false when there is none in
    // this session.
    static bool ShowRunningSetup();

private:
    void* mutex_ = nullptr;
    bool first_ = false;
};

}  // namespace lirvo::setup
