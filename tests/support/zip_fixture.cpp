/*
 * Writes test ZIP archives through minizip, with each entry's name, time, attributes, method and
 * flag bit chosen by the test. Raw entries bypass compression, so damaged archives with a wrong
 * stated size or CRC can be built. DeflateRaw and Crc32 produce the matching raw data and
 * checksum, and SampleData gives repeatable compressible input.
 */
#include "tests/support/zip_fixture.h"

#include <cstdio>

#include <zip.h>
#include <zlib.h>

namespace lirvo::testing {

bool WriteZipFixture(const std::wstring& path, const std::vector<ZipFixtureEntry>& entries) {
    // The library's own open takes a narrow path: the file is opened by its
    // UTF-16 name instead, whatever the code page.
    zlib_filefunc64_def files{};
    fill_fopen64_filefunc(&files);
    // The lambda captures nothing, so it converts to the plain function pointer minizip expects;
    // `name` is the wide path.c_str() passed to zipOpen2_64 below.
    files.zopen64_file = [](voidpf, const void* name, int) -> voidpf {
        return ::_wfopen(static_cast<const wchar_t*>(name), L"wb");
    };
    zipFile archive = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &files);
    if (!archive) return false;
    bool ok = true;
    for (const ZipFixtureEntry& entry : entries) {
        zip_fileinfo info{};
        info.dosDate = entry.dosDateTime;
        info.external_fa = entry.attributes;
        const bool raw = entry.statedSize.has_value();
        // A raw entry is still marked as deflated, so a reader inflates data that the test
        // supplies; 0 is the stored method.
        const int method = (entry.deflate || raw) ? Z_DEFLATED : 0;
        // With raw set to 1 the bytes are written unchanged; once any step fails, `ok &&` skips
        // every later minizip call for the remaining entries.
        ok = ok && zipOpenNewFileInZip4_64(archive, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                           Z_DEFAULT_COMPRESSION, raw ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                           Z_DEFAULT_STRATEGY, nullptr, 0, 0, entry.utf8Name ? 1u << 11 : 0u,
                                           0) == ZIP_OK;
        if (!entry.data.empty())
            ok = ok && zipWriteInFileInZip(archive, entry.data.data(), static_cast<unsigned>(entry.data.size())) ==
                           ZIP_OK;
        if (raw) {
            // The stated size and CRC go into the headers whatever the data is; without a stated
            // CRC, 0 is written.
            ok = ok && zipCloseFileInZipRaw(archive, static_cast<uLong>(*entry.statedSize),
                                            entry.statedCrc.value_or(0)) == ZIP_OK;
        } else {
            ok = ok && zipCloseFileInZip(archive) == ZIP_OK;
        }
    }
    // zipClose runs first, so the archive is closed even when an entry failed.
    return zipClose(archive, nullptr) == ZIP_OK && ok;
}

ByteArray DeflateRaw(const ByteArray& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound sizes the buffer so one Z_FINISH call finishes the stream; the zlib results are
    // not checked.
    ByteArray out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::uint32_t Crc32(const ByteArray& bytes) {
    return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

ByteArray SampleData(std::size_t size, std::uint32_t seed) {
    ByteArray data(size);
    // The same size and seed always give the same bytes; seed 0 starts the state at 1.
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t index = 0; index < size; ++index) {
        state = state * 1103515245u + 12345u;
        // Mostly a small alphabet, so deflate has work to do.
        data[index] = static_cast<std::uint8_t>((state >> 16) % 23 + ((index % 97 == 0) ? 200 : 'a'));
    }
    return data;
}

}  // namespace lirvo::testing
