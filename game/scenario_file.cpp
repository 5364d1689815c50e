// The initial-values file: reading and writing the two tables, the checks that keep a broken
// file from sending either program outside its tables, and the game's corrections on reading.
#include "game/scenario_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "files/written.h"

namespace {

// Shared by read_tables and read_scenario, so a call overwrites what the one before left here.
Country scratch_countries[COUNTRY_COUNT];
Busho scratch_bushos[BUSHO_SLOTS];
char last_error[160];

// With an item size of 1, fwrite returns bytes, which write_file_safely compares with the chunk's
// size.
size_t stdio_write(const void* data, size_t size, FILE* f) { return std::fwrite(data, 1, size, f); }

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Makes a finished rename survive a crash: the folder entry is flushed too (best effort).
void sync_folder_of(const char* path) {
    char folder[1024];
    const char* slash = std::strrchr(path, '/');
    if (!slash) {
        std::snprintf(folder, sizeof folder, ".");
    } else {
        size_t len = static_cast<size_t>(slash - path);
        if (len == 0) len = 1;  // the root folder
        // Gives up silently: the new file is already in place by now, and only the extra flush is
        // lost.
        if (len >= sizeof folder) return;
        std::memcpy(folder, path, len);
        folder[len] = 0;
    }
    int fd = open(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

// Every chunk goes through this pointer; a replacement must return the number of bytes written,
// and fewer than asked makes the whole write fail.
FileWriteFn file_write = stdio_write;

// Writes a neighbouring ".tmp" file and renames it over the target, so path holds either the old
// contents or all of the new. not_opened stays true only when the temporary file could not be
// opened, which tells that failure from a later one.
int16_t write_file_safely(const char* path, const WriteChunk* chunks, int count, bool* not_opened) {
    if (not_opened) *not_opened = true;
    char temp[1024];
    if (std::snprintf(temp, sizeof temp, "%s.tmp", path) >= static_cast<int>(sizeof temp)) return 0;
    FILE* f = std::fopen(temp, "wb");
    if (!f) return 0;
    if (not_opened) *not_opened = false;
    bool ok = true;
    for (int i = 0; ok && i < count; ++i)
        ok = file_write(chunks[i].data, chunks[i].size, f) == chunks[i].size;
    // fflush empties the C library's buffer and fsync then sends the data to the disk. Both must
    // come before the rename, or a crash could leave the new name on an incomplete file.
    if (ok) ok = std::fflush(f) == 0;
    if (ok) ok = fsync(fileno(f)) == 0;
    // Closed after a failure as well, and an error reported only at closing still stops the
    // rename.
    if (std::fclose(f) != 0) ok = false;
    if (ok) ok = std::rename(temp, path) == 0;
    if (!ok) {
        std::remove(temp);
        return 0;
    }
    sync_folder_of(path);
    if (host_file_written_hook) host_file_written_hook(path);
    return 1;
}

int16_t read_tables(const char* path, Country* cs, Busho* bs) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    // Read into scratch tables first, so that a short file leaves the caller's tables whole.
    bool ok = std::fread(scratch_countries, 1, SCENARIO_COUNTRIES_BYTES, f) ==
                  static_cast<size_t>(SCENARIO_COUNTRIES_BYTES) &&
              std::fread(scratch_bushos, 1, SCENARIO_BUSHOS_BYTES, f) ==
                  static_cast<size_t>(SCENARIO_BUSHOS_BYTES);
    std::fclose(f);
    if (!ok) return 0;
    // read_scenario passes the scratch tables themselves, and memcpy may not copy an area onto
    // itself.
    if (cs != scratch_countries) std::memcpy(cs, scratch_countries, sizeof scratch_countries);
    if (bs != scratch_bushos) std::memcpy(bs, scratch_bushos, sizeof scratch_bushos);
    return 1;
}

// Stops at the first fault and describes it in msg, which is emptied when all is well. A cap of 0
// or less writes no text and leaves only the result.
int16_t check_tables(const Country* cs, const Busho* bs, char* msg, int cap) {
    size_t size = cap > 0 ? static_cast<size_t>(cap) : 0;
    for (int i = 0; i < BUSHO_MAX; ++i) {
        const Busho& b = bs[i];
        if (b.country == COUNTRY_NONE) continue;  // a free slot: nothing of it is used
        if (!(b.country >= 0 && b.country < COUNTRY_COUNT) && b.country != COUNTRY_EXILED) {
            std::snprintf(msg, size, "武将 %d の国が範囲外です (country=%d)", i, b.country);
            return 0;
        }
        if (b.rank < RANK_DAIMYO || b.rank > RANK_GENERAL) {
            std::snprintf(msg, size, "武将 %d の身分が範囲外です (rank=%d)", i, b.rank);
            return 0;
        }
        if (b.unit_type < UNIT_CAVALRY || b.unit_type > UNIT_GUN) {
            std::snprintf(msg, size, "武将 %d の編成が範囲外です (unit_type=%d)", i, b.unit_type);
            return 0;
        }
        if (b.rank == RANK_DAIMYO && b.country >= 0 && b.country < COUNTRY_COUNT &&
            b.charisma < 1) {
            std::snprintf(msg, size, "武将 %d (大名) の魅力が 1 未満です (charisma=%d)", i,
                          b.charisma);
            return 0;
        }
    }
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        const Country& k = cs[c];
        // Comes before the charisma test, which uses the ruler as an index.
        if (k.ruler < 0 || k.ruler >= BUSHO_MAX) {
            std::snprintf(msg, size, "国 %d の大名が範囲外です (ruler=%d)", c + 1, k.ruler);
            return 0;
        }
        // The riot draw divides by loyalty / 10 plus the ruler's charisma.
        if (bs[k.ruler].charisma < 1) {
            std::snprintf(msg, size, "国 %d の大名 (武将 %d) の魅力が 1 未満です (charisma=%d)",
                          c + 1, k.ruler, bs[k.ruler].charisma);
            return 0;
        }
        // Bounded, since a full field has no closing zero. Two digits make a neighbour: "0712" is
        // 7 and 12, and a single character left over is ignored.
        int len = static_cast<int>(strnlen(k.neighbors, sizeof k.neighbors));
        int pairs = len / 2;
        for (int p = 0; p < pairs; ++p) {
            char hi = k.neighbors[2 * p], lo = k.neighbors[2 * p + 1];
            // Anything but two digits becomes 0, which the range test refuses.
            int n = is_digit(hi) && is_digit(lo) ? (hi - '0') * 10 + (lo - '0') : 0;
            if (n < 1 || n > COUNTRY_COUNT) {
                std::snprintf(msg, size, "国 %d の隣国 %d 番目が 01-30 ではありません (neighbors)",
                              c + 1, p + 1);
                return 0;
            }
        }
        int letters = static_cast<int>(strnlen(k.entry_sides, sizeof k.entry_sides));
        // Each neighbour needs its own entry side, so three pairs need at least three letters.
        if (letters < pairs) {
            std::snprintf(msg, size, "国 %d の進入方向が隣国より少ないです (entry_sides=%d, neighbors=%d)",
                          c + 1, letters, pairs);
            return 0;
        }
    }
    if (size) msg[0] = 0;
    return 1;
}

int16_t write_tables(const char* path, const Country* cs, const Busho* bs, bool* not_opened) {
    const WriteChunk chunks[] = {
        {cs, SCENARIO_COUNTRIES_BYTES},
        {bs, SCENARIO_BUSHOS_BYTES},
    };
    return write_file_safely(path, chunks, 2, not_opened);
}

// Corrects and checks the scratch tables and copies them to the live ones only at the end, so a
// refusal changes nothing in the game. A file that cannot be read leaves last_error empty.
int16_t read_scenario(const char* path) {
    last_error[0] = 0;
    if (!read_tables(path, scratch_countries, scratch_bushos)) return 0;
    Country* cs = scratch_countries;
    Busho* bs = scratch_bushos;
    for (int i = 0; i < BUSHO_MAX; ++i) {
        // The generals' table decides who rules: a daimyo standing in a country replaces the ruler
        // named in the file, and of two in one country the later number wins.
        if (bs[i].rank == RANK_DAIMYO && bs[i].country >= 0 && bs[i].country < COUNTRY_COUNT)
            cs[bs[i].country].ruler = static_cast<int16_t>(i);
        bs[i].action = bs[i].politics;
    }
    // Clans that hold a second country under a castle lord (shown numbers: country := owner).
    static const int ties[6][2] = {{5, 9}, {4, 2}, {7, 8}, {27, 20}, {26, 24}, {30, 24}};
    // Follows the loop above because it copies the rulers set there: {5, 9} gives country 5 the
    // ruler of country 9.
    for (const auto& t : ties) cs[t[0] - 1].ruler = cs[t[1] - 1].ruler;
    // Checked after the corrections, since they change rulers that the check must see.
    if (!check_tables(cs, bs, last_error, sizeof last_error)) return 0;
    std::memcpy(countries, cs, sizeof countries);
    std::memcpy(bushos, bs, sizeof bushos);
    return 1;
}

const char* scenario_error() { return last_error; }
