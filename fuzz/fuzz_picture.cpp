// The picture file through its three readers: loading into a preload buffer and into a large
// one, blitting what was loaded, and drawing straight from the file, at places inside the
// plane, across its edges and outside it.
#include "fuzz/fuzz_target.h"
#include "ui/picture_file.h"

namespace {
constexpr int BIG_WORDS = 1 << 15;
int16_t small_buffer[PICTURE_WORDS];
int16_t big_buffer[BIG_WORDS];
const int places[][2] = {{0, 0}, {100, 50}, {-7, -3}, {635, 197}, {-700, 10}, {700, 300}};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_prepare_plane();
    long n_bytes = static_cast<long>(size);
    const int pictures[] = {0, 1, 16, static_cast<int>(size % 19), -1};
    for (int n : pictures) {
        if (load_picture_bytes(data, n_bytes, n, small_buffer))
            for (const auto& p : places) blit_picture(small_buffer, p[0], p[1]);
        if (load_picture_bytes(data, n_bytes, n, big_buffer, BIG_WORDS))
            for (const auto& p : places) blit_picture(big_buffer, p[0], p[1]);
        for (const auto& p : places) draw_picture_bytes(data, n_bytes, n, p[0], p[1]);
    }
    load_picture_bytes(data, n_bytes, 1, small_buffer, 0);
    load_picture_bytes(data, n_bytes, 1, small_buffer, 1);
    return 0;
}
