/*
 * Adapts extraction to the component: entry counts become a truncated percentage for onProgress,
 * and a true answer sets the cancel flag.
 */
#include "runtime/archive_component.h"

#include "runtime/extract_archive.h"

namespace lirvo::runtime {

std::int32_t ArchiveComponent::Extract(std::wstring_view archiveFile, std::wstring_view targetFolder) {
    const ProgressNotification notify = [this](ExtractionState& state) {
        // No entries gives 0; 3 of 8 done gives 37.5, truncated to 37.
        const double share = state.total > 0 ? static_cast<double>(state.done) / state.total * 100.0 : 0.0;
        const auto percent = static_cast<std::int32_t>(share);
        if (onProgress && onProgress(percent, state.currentPath)) state.cancel = 1;
    };
    // Cleared so a failure from an earlier call does not linger.
    lastFailure_ = {};
    return ExtractArchive(archiveFile, targetFolder, notify, &lastFailure_);
}

std::int32_t ExtractArchive(ArchiveComponent& component, std::wstring_view archiveFile,
                            std::wstring_view targetFolder) {
    return component.Extract(archiveFile, targetFolder);
}

}  // namespace lirvo::runtime
