/*
 * Turns an InstallJournal into tab-separated lines and back, and derives the recovery steps from
 * it. Writing gives a format line, then the folder, the phase, each created folder and each claim;
 * parsing accepts those kinds in any order after the format line, lets a later folder or phase
 * line replace an earlier one, and refuses the whole journal on any unknown or malformed line.
 * Recovery calls the exists test while it builds the steps, so the list reflects the disk at that
 * moment.
 */
#include "setup/install_journal.h"

#include <utility>

namespace lirvo::setup {
namespace {

constexpr std::wstring_view kFormat = L"LirvoInstallJournal 1";
constexpr wchar_t kSeparator = L'\t';

// Always yields at least one field: an empty line gives one empty field, and "a" followed by a tab
// gives "a" and "".
std::vector<std::wstring> Fields(const std::wstring& line) {
    std::vector<std::wstring> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find(kSeparator, start)) != std::wstring::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

// The tab goes in only once the line holds text; each journal line starts with a non-empty kind
// word, so every later field, even an empty aside, gets its own tab.
std::wstring Joined(std::initializer_list<std::wstring_view> fields) {
    std::wstring line;
    for (std::wstring_view field : fields) {
        if (!line.empty()) line += kSeparator;
        line += field;
    }
    return line;
}

}  // namespace

std::vector<std::wstring> JournalLines(const InstallJournal& journal) {
    std::vector<std::wstring> lines = {
        std::wstring(kFormat),
        Joined({L"folder", journal.folder}),
        Joined({L"phase", journal.phase == InstallJournal::Phase::Installed ? L"installed" : L"installing"}),
    };
    for (const std::wstring& folder : journal.createdFolders) lines.push_back(Joined({L"created", folder}));
    for (const InstallJournal::Claim& claim : journal.claims)
        lines.push_back(Joined({L"claim", claim.path, claim.aside, claim.comesBack ? L"1" : L"0"}));
    return lines;
}

std::optional<InstallJournal> ParseJournal(const std::vector<std::wstring>& lines) {
    if (lines.empty() || lines.front() != kFormat) return std::nullopt;
    InstallJournal journal;
    bool folder = false, phase = false;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const std::vector<std::wstring> fields = Fields(lines[index]);
        const std::wstring& kind = fields.front();
        // An empty folder is refused here, so a journal written with one does not parse back.
        if (kind == L"folder" && fields.size() == 2 && !fields[1].empty()) {
            journal.folder = fields[1];
            folder = true;
        } else if (kind == L"phase" && fields.size() == 2 && (fields[1] == L"installing" || fields[1] == L"installed")) {
            journal.phase = fields[1] == L"installed" ? InstallJournal::Phase::Installed : InstallJournal::Phase::Installing;
            phase = true;
        } else if (kind == L"created" && fields.size() == 2 && !fields[1].empty()) {
            journal.createdFolders.push_back(fields[1]);
        } else if (kind == L"claim" && fields.size() == 4 && !fields[1].empty() &&
                   (fields[3] == L"0" || fields[3] == L"1")) {
            // An empty aside is accepted (no old file was there), an empty path is not, and the
            // flag must be exactly "0" or "1".
            journal.claims.push_back({fields[1], fields[2], fields[3] == L"1"});
        } else {
            return std::nullopt;
        }
    }
    if (!folder || !phase) return std::nullopt;
    return journal;
}

std::vector<RecoveryStep> RecoverySteps(const InstallJournal& journal, const ExistsTest& exists) {
    using Kind = RecoveryStep::Kind;
    std::vector<RecoveryStep> steps;
    // Setup's file at the path goes, and the file that was there comes back.
    const auto putBack = [&](const InstallJournal::Claim& claim) {
        if (claim.aside.empty()) {
            // No old file was moved aside, so only setup's file at the path goes, if it is there.
            if (exists(claim.path)) steps.push_back({Kind::DeleteFile, claim.path, {}});
            return;
        }
        // Not aside: never moved (it is still at its place) or back already.
        if (!exists(claim.aside)) return;
        // Setup's file is deleted before the move back, so the path is free when the old file
        // returns.
        if (exists(claim.path)) steps.push_back({Kind::DeleteFile, claim.path, {}});
        steps.push_back({Kind::MoveBack, claim.path, claim.aside});
    };

    if (journal.phase == InstallJournal::Phase::Installing) {
        // Claims are undone in reverse, the last one noted first.
        for (auto claim = journal.claims.rbegin(); claim != journal.claims.rend(); ++claim) putBack(*claim);
        std::vector<std::wstring> folders = journal.createdFolders;
        // Deepest first, so that each is empty by the time it is reached;
        // folders of one length keep the order they were made in. Sorted by
        // insertion: an installation makes a few folders, and a library
        // stable sort would bring its merging code into setup.exe for them.
        for (std::size_t i = 1; i < folders.size(); ++i)
            for (std::size_t j = i; j > 0 && folders[j - 1].size() < folders[j].size(); --j)
                std::swap(folders[j - 1], folders[j]);
        // Longer paths come first and a subfolder's path is longer than its parent's, so "D:\A\B"
        // precedes "D:\A" and "D:\C", which keep their original order.
        for (const std::wstring& folder : folders)
            if (exists(folder)) steps.push_back({Kind::RemoveEmptyFolder, folder, {}});
        return steps;
    }
    // Kept: a claim that comes back is undone as above; any other only loses the old file moved
    // aside, if it is still there.
    for (const InstallJournal::Claim& claim : journal.claims) {
        if (claim.comesBack)
            putBack(claim);
        else if (!claim.aside.empty() && exists(claim.aside))
            steps.push_back({Kind::DeleteFile, claim.aside, {}});
    }
    return steps;
}

}  // namespace lirvo::setup
