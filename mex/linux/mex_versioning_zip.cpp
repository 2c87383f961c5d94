// Writes the versioning archive of the Linux MEX file: a zip holding the directory
// "mexVersioning/" and the deflated "mexVersioning/manifest.json", whose key
// "bundle.symbolic_name" is a fresh random UUID. Runs at every link of the file, so each build
// names itself anew.
//
//   fsx_mex_versioning <archive.zip>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kApiVersion = 730;
constexpr const char* kRelease = "R2025b";
constexpr const char* kDirectoryName = "mexVersioning/";
constexpr const char* kManifestName = "mexVersioning/manifest.json";

// A version 4 (random) UUID in its usual text form.
std::string randomUuid() {
    std::random_device device;
    std::uniform_int_distribution<int> byte(0, 255);
    unsigned char u[16];
    for (unsigned char& b : u) b = static_cast<unsigned char>(byte(device));
    u[6] = static_cast<unsigned char>((u[6] & 0x0F) | 0x40);  // version 4
    u[8] = static_cast<unsigned char>((u[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string text;
    char hex[3];
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        std::snprintf(hex, sizeof hex, "%02x", u[i]);
        text += hex;
    }
    return text;
}

std::string manifestJson(const std::string& uuid) {
    std::string json;
    json += "{\n";
    // One key with a dot in its name, beside the nested object mw.mex.
    json += "  \"bundle.symbolic_name\": \"" + uuid + "\",\n";
    json += "  \"mw\": {\n";
    json += "    \"mex\": {\n";
    json += "      \"apiVersion\": " + std::to_string(kApiVersion) + ",\n";
    json += "      \"release\": \"" + std::string(kRelease) + "\",\n";
    json += "      \"threadpoolSafe\": 0\n";
    json += "    }\n";
    json += "  }\n";
    json += "}\n";
    return json;
}

// Raw deflate (no zlib header), as zip stores it. Empty on failure.
Bytes deflateRaw(const std::string& text) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    Bytes out(deflateBound(&stream, static_cast<uLong>(text.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return status == Z_STREAM_END ? out : Bytes{};
}

void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// The build time in the MS-DOS form zip keeps.
struct DosTime {
    std::uint32_t time = 0;
    std::uint32_t date = 0;
};

DosTime dosNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int year = local.tm_year + 1900 < 1980 ? 1980 : local.tm_year + 1900;
    return {static_cast<std::uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                       (local.tm_sec / 2)),
            static_cast<std::uint32_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) |
                                       local.tm_mday)};
}

struct Entry {
    std::string name;
    std::uint32_t method = 0;  // 0 stored, 8 deflated
    std::uint32_t crc = 0;
    std::uint32_t size = 0;
    Bytes data;  // as stored
    std::uint32_t externalAttributes = 0;
    std::uint32_t offset = 0;
};

constexpr std::uint32_t kVersionNeeded = 20;              // 2.0: deflate and directories
constexpr std::uint32_t kVersionMadeBy = (3u << 8) | 20;  // Unix, 2.0
constexpr std::uint32_t kDirectoryAttributes = (040755u << 16) | 0x10;
constexpr std::uint32_t kFileAttributes = 0100644u << 16;

Bytes zipArchive(std::vector<Entry> entries) {
    const DosTime stamp = dosNow();
    Bytes out;
    for (Entry& e : entries) {
        e.offset = static_cast<std::uint32_t>(out.size());
        put32(out, 0x04034b50);
        put16(out, kVersionNeeded);
        put16(out, 0);  // flags
        put16(out, e.method);
        put16(out, stamp.time);
        put16(out, stamp.date);
        put32(out, e.crc);
        put32(out, static_cast<std::uint32_t>(e.data.size()));
        put32(out, e.size);
        put16(out, static_cast<std::uint32_t>(e.name.size()));
        put16(out, 0);  // extra field
        putText(out, e.name);
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    const std::uint32_t directoryOffset = static_cast<std::uint32_t>(out.size());
    for (const Entry& e : entries) {
        put32(out, 0x02014b50);
        put16(out, kVersionMadeBy);
        put16(out, kVersionNeeded);
        put16(out, 0);
        put16(out, e.method);
        put16(out, stamp.time);
        put16(out, stamp.date);
        put32(out, e.crc);
        put32(out, static_cast<std::uint32_t>(e.data.size()));
        put32(out, e.size);
        put16(out, static_cast<std::uint32_t>(e.name.size()));
        put16(out, 0);  // extra field
        put16(out, 0);  // comment
        put16(out, 0);  // disk
        put16(out, 0);  // internal attributes
        put32(out, e.externalAttributes);
        put32(out, e.offset);
        putText(out, e.name);
    }
    const std::uint32_t directorySize = static_cast<std::uint32_t>(out.size()) - directoryOffset;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, directorySize);
    put32(out, directoryOffset);
    put16(out, 0);  // comment
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <archive.zip>\n", argv[0]);
        return 2;
    }
    const std::string manifest = manifestJson(randomUuid());
    Bytes deflated = deflateRaw(manifest);
    if (deflated.empty()) {
        std::fprintf(stderr, "%s: deflate failed\n", argv[0]);
        return 1;
    }
    Entry directory{kDirectoryName, 0, 0, 0, {}, kDirectoryAttributes, 0};
    Entry file{kManifestName,
               8,
               static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(manifest.data()),
                                                static_cast<uInt>(manifest.size()))),
               static_cast<std::uint32_t>(manifest.size()),
               std::move(deflated),
               kFileAttributes,
               0};
    const Bytes archive = zipArchive({directory, file});

    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(archive.data(), 1, archive.size(), out) == archive.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
