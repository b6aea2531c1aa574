/*
 * Unpacks a ZIP archive into a target folder entry by entry, reporting progress and the first
 * failure. ExtractArchive checks its arguments and the archive file, makes the target folder, then
 * checks the header and opens the archive. It counts entries only when a progress notification is
 * given, then walks them with MoveToFirst and MoveToNext. Each name is decoded and confined to the
 * target before ExtractEntry writes it. The `finish` lambda sets done to total and notifies on
 * every return except a cancel; `fail` fills the failure record and finishes with 0.
 */
#include "runtime/extract_archive.h"

#include <windows.h>

#include <optional>

#include "platform/program_text.h"
#include "runtime/archive_paths.h"
#include "runtime/files.h"
#include "runtime/zip_reader.h"

namespace lirvo::runtime {
namespace {

// Writes one entry below `folder` (which ends with a backslash): 0, or the
// system's error code.
std::uint32_t ExtractEntry(ZipReader& archive, const ZipEntry& entry, const std::wstring& path) {
    if (entry.IsFolder()) {
        // A folder that exists already counts as success, so a folder entry repeated in the
        // archive or naming the target itself does not fail.
        if (PathExists(path) || CreateFolderLevels(path)) return 0;
        const DWORD error = ::GetLastError();
        // 0 means success to the caller, so a failure whose system code is 0 is still reported
        // with a nonzero code.
        return error ? error : ERROR_CANNOT_MAKE;
    }
    return archive.ExtractCurrentTo(path, entry);
}

}  // namespace

std::int32_t ExtractArchive(std::wstring_view archiveFile, std::wstring_view targetFolder,
                            const ProgressNotification& progress, ExtractionFailure* failure) {
    ExtractionState state;
    const auto finish = [&](std::int32_t result) {
        state.done = state.total;
        if (progress) progress(state);
        return result;
    };
    const auto fail = [&](std::wstring path, std::uint32_t error) {
        if (failure) *failure = ExtractionFailure{std::move(path), error};
        return finish(0);
    };

    const std::wstring archivePath(archiveFile);
    if (archiveFile.empty() || targetFolder.empty()) {
        if (failure) *failure = ExtractionFailure{archivePath, ERROR_INVALID_NAME};
        return finish(-1);
    }
    if (!PathExists(archivePath)) {
        // Gone since it was written (a virus scanner may take it): say so.
        const DWORD error = ::GetLastError();
        // The same fallback applies here: a failure never carries 0.
        if (failure) *failure = ExtractionFailure{archivePath, error ? error : ERROR_FILE_NOT_FOUND};
        return finish(-1);
    }
    if (!PathExists(targetFolder) && !CreateFolderLevels(targetFolder)) {
        const DWORD error = ::GetLastError();
        return fail(std::wstring(targetFolder), error ? error : ERROR_CANNOT_MAKE);
    }
    ZipReader archive(archivePath);
    if (!IsArchiveHeaderAccepted(archive.Header())) return fail(archivePath, ERROR_BAD_FORMAT);
    if (!archive.Open()) return fail(archivePath, ERROR_BAD_FORMAT);
    if (progress) {
        // Without a notification the entries are not counted and total stays 0.
        const std::optional<std::int32_t> total = archive.CountEntries();
        if (!total) return fail(archivePath, ERROR_BAD_FORMAT);
        state.total = *total;
    }

    const std::wstring folder = WithTrailingBackslash(std::wstring(targetFolder));
    for (std::int32_t index = 0;; ++index) {
        // Only the first step uses MoveToFirst; every later one advances.
        const ZipReader::Step step = index == 0 ? archive.MoveToFirst() : archive.MoveToNext();
        if (step == ZipReader::Step::End) return finish(1);
        if (step == ZipReader::Step::Error) return fail(archivePath, ERROR_BAD_FORMAT);
        const std::optional<ZipEntry> entry = archive.CurrentEntry();
        if (!entry) return fail(archivePath, ERROR_BAD_FORMAT);
        // A name that is not valid in its encoding is refused, never
        // repaired into the name of some other file.
        const std::optional<std::wstring> name = DecodeArchiveName(entry->name, entry->utf8Name);
        const std::optional<std::wstring> relative = name ? EntryPathInsideTarget(*name) : std::nullopt;
        // When decoding failed there is no wide name, so the stored bytes read as program text are
        // reported instead.
        if (!relative) return fail(name.value_or(WideFromProgramText(entry->name)), ERROR_INVALID_NAME);
        const std::wstring path = folder + *relative;
        if (const std::uint32_t error = ExtractEntry(archive, *entry, path)) return fail(path, error);

        // done is the 0-based index, so with 3 entries the notifications see 0, 1 and 2, and the
        // closing `finish` call sees 3.
        state.done = index;
        state.currentPath = path;
        if (progress) progress(state);
        // A cancel returns 1 straight away, without the closing notification that `finish` gives.
        if (state.cancel) return 1;
    }
}

}  // namespace lirvo::runtime
