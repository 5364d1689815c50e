// The programs' icon, drawn from the title picture:
//   make_icon TITLE.pbm X Y SIDE SIZE OUT.png
// The square of SIDE pixels at X, Y of the plain PBM (parts outside it count as unlit) is
// scaled to SIZE x SIZE, each icon pixel lit by the share of lit title pixels it covers, on a
// rounded square of the game's night blue. The PNG's compression is deflate's fixed code with
// runs of one byte only, which is all a picture of flat colours needs, so no library is needed.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "source_text.h"

namespace {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<unsigned char> bits;  // 1 = lit
    bool lit(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               bits[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

bool read_title(const std::string& path, Bitmap& b) {
    SourceFile file;
    if (!read_source(path, file)) return refuse(path, 0, "cannot be read") == 0;
    std::string words;
    for (const SourceLine& line : file.lines) words += line.text + " ";
    std::vector<std::string> w = split_words(words);
    long width, height;
    if (w.size() < 3 || w[0] != "P1" || !parse_number(w[1], 1, 640, width) || !parse_number(w[2], 1, 640, height))
        return refuse(path, 0, "not a plain PBM (P1) of 1-640 pixels a side") == 0;
    b.width = static_cast<int>(width);
    b.height = static_cast<int>(height);
    for (size_t i = 3; i < w.size(); ++i)
        for (char ch : w[i]) {
            if (ch != '0' && ch != '1') return refuse(path, 0, std::string("pixel '") + ch + "' is not 0 or 1") == 0;
            b.bits.push_back(ch == '1');
        }
    if (static_cast<long>(b.bits.size()) != width * height) return refuse(path, 0, "wrong number of pixels") == 0;
    return true;
}

uint32_t crc32(const unsigned char* p, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32(body.data(), body.size()));
}

// Deflate's bits go out from the low end of each byte; a Huffman code from its high bit.
struct BitWriter {
    std::vector<unsigned char>& out;
    uint32_t bits = 0;
    int count = 0;
    void put(uint32_t value, int n) {
        bits |= value << count;
        count += n;
        while (count >= 8) {
            out.push_back(static_cast<unsigned char>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    void code(uint32_t value, int n) {
        uint32_t reversed = 0;
        for (int i = 0; i < n; ++i) reversed |= ((value >> i) & 1u) << (n - 1 - i);
        put(reversed, n);
    }
    void flush() {
        if (count > 0) out.push_back(static_cast<unsigned char>(bits));
        bits = 0;
        count = 0;
    }
};

// A symbol of deflate's fixed Huffman code (0-255 bytes, 256 the end, 257-285 lengths).
void fixed_symbol(BitWriter& w, int symbol) {
    if (symbol < 144) w.code(0x30 + symbol, 8);
    else if (symbol < 256) w.code(0x190 + symbol - 144, 9);
    else if (symbol < 280) w.code(symbol - 256, 7);
    else w.code(0xC0 + symbol - 280, 8);
}

// A repeat of the byte before, length 3-258, at distance 1.
void repeat_previous(BitWriter& w, int length) {
    static const int base[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59,
                               67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                4, 4, 4, 4, 5, 5, 5, 5, 0};
    int k = 28;
    while (base[k] > length) --k;
    fixed_symbol(w, 257 + k);
    w.put(static_cast<uint32_t>(length - base[k]), extra[k]);
    w.code(0, 5);  // distance code 0: distance 1
}

// The rows, each led by its filter byte, as a zlib stream: one block of the fixed code in
// which a run of one byte is a repeat of the byte before. With the rows filtered by the
// difference to the pixel on the left, the icon's flat colours are long runs of zeros.
std::vector<unsigned char> zlib_runs(const std::vector<unsigned char>& raw) {
    std::vector<unsigned char> z = {0x78, 0x01};
    BitWriter w{z};
    w.put(1, 1);  // the last block
    w.put(1, 2);  // of the fixed code
    for (size_t i = 0; i < raw.size();) {
        fixed_symbol(w, raw[i]);
        size_t run = 0;
        while (i + 1 + run < raw.size() && raw[i + 1 + run] == raw[i] && run < 258) ++run;
        if (run >= 3) repeat_previous(w, static_cast<int>(run));
        else run = 0;
        i += 1 + run;
    }
    fixed_symbol(w, 256);
    w.flush();
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, b << 16 | a);
    return z;
}

}  // namespace

int main(int argc, char** argv) {
    long x0, y0, side, size;
    if (argc != 7 || !parse_number(argv[2], -640, 640, x0) || !parse_number(argv[3], -640, 640, y0) ||
        !parse_number(argv[4], 1, 640, side) || !parse_number(argv[5], 1, 1024, size)) {
        std::fprintf(stderr, "usage: make_icon TITLE.pbm X Y SIDE SIZE OUT.png\n");
        return 2;
    }
    Bitmap title;
    if (!read_title(argv[1], title)) return 1;

    const unsigned char night[3] = {0x1d, 0x2b, 0x53}, moon[3] = {0xf4, 0xe4, 0xb0};
    const int n = static_cast<int>(size);
    const double radius = n * 0.18;
    std::vector<unsigned char> raw;
    for (int y = 0; y < n; ++y) {
        raw.push_back(0);
        for (int x = 0; x < n; ++x) {
            // The share of lit title pixels under this icon pixel, sampled 4 x 4 times.
            int lit = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    double tx = x0 + (x + (sx + 0.5) / 4) * side / n, ty = y0 + (y + (sy + 0.5) / 4) * side / n;
                    lit += title.lit(static_cast<int>(tx), static_cast<int>(ty));
                }
            // Outside the rounded corners the icon is clear.
            double cx = x + 0.5 < radius ? radius : x + 0.5 > n - radius ? n - radius : x + 0.5;
            double cy = y + 0.5 < radius ? radius : y + 0.5 > n - radius ? n - radius : y + 0.5;
            double d2 = (x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy);
            for (int c = 0; c < 3; ++c) raw.push_back(static_cast<unsigned char>(night[c] + (moon[c] - night[c]) * lit / 16));
            raw.push_back(d2 > radius * radius ? 0 : 255);
        }
    }
    // Each row by the difference to the pixel on its left (PNG's filter 1).
    const size_t stride = 1 + 4 * static_cast<size_t>(n);
    for (size_t row = 0; row < raw.size(); row += stride) {
        raw[row] = 1;
        for (size_t i = stride - 1; i > 4; --i) raw[row + i] = static_cast<unsigned char>(raw[row + i] - raw[row + i - 4]);
    }
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    put32(header, static_cast<uint32_t>(n));
    put32(header, static_cast<uint32_t>(n));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib_runs(raw));
    chunk(png, "IEND", {});
    FILE* f = std::fopen(argv[6], "wb");
    bool written = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (f && std::fclose(f) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[6]);
        return 1;
    }
    return 0;
}
