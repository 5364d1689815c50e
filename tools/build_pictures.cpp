// Builds the picture file from its readable sources:
//   build_pictures [--preview DIR] MAP.txt SQUARES.txt TITLE.pbm ENDING.pbm OUT.cg2
// Picture 0 is the strategic map drawn from its coast and towns; pictures 1-15 (terrains and
// units) come from the squares file, where '@' is a set pixel and '.' a clear one, and a
// picture may be given as the inverse of an earlier one ("picture 13 invert 10"); picture
// 16 (title) and 17 (unification) are plain PBM files, 1 = set. With --preview every
// picture is also written to DIR as pictureNN.pbm for looking at.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "map_fill.h"
#include "source_text.h"
#include "strategic_map.h"

namespace {

constexpr int SQUARE_PICTURES = 15;  // pictures 1..15
constexpr int SQUARE_SIZE = 16;

// Reads the squares file line by line into pics[1] to pics[15]; pics[0] stays unused. A picture
// has no end mark, so its size is checked when the next header or the end of the file comes.
// refuse gives an exit status, and == 0 turns that into the false returned here.
bool read_squares(const std::string& path, Bitmap (&pics)[SQUARE_PICTURES + 1]) {
    SourceFile src;
    if (!read_source(path, src)) return refuse(path, 0, "cannot be read") == 0;
    bool given[SQUARE_PICTURES + 1] = {};
    int current = -1;
    int header_line = 0;
    // Checks the picture being left. Before the first header current is -1 and there is nothing to
    // check.
    auto finish = [&]() -> bool {
        if (current < 0) return true;
        const Bitmap& b = pics[current];
        if (b.width != SQUARE_SIZE || b.height != SQUARE_SIZE)
            return refuse(path, header_line,
                          "picture " + std::to_string(current) + " is " + std::to_string(b.width) +
                              " x " + std::to_string(b.height) + ", not 16 x 16") == 0;
        return true;
    };
    for (const SourceLine& line : src.lines) {
        std::vector<std::string> w = split_words(line.text);
        if (w[0] == "picture") {
            if (!finish()) return false;
            long n, from;
            if (w.size() < 2 || !parse_number(w[1], 1, SQUARE_PICTURES, n))
                return refuse(path, line.number, "picture number not in 1-15") == 0;
            if (given[n]) return refuse(path, line.number, "picture given twice") == 0;
            given[n] = true;
            current = static_cast<int>(n);
            header_line = line.number;
            pics[n] = Bitmap{};
            // Words after the number name the picture; "invert N" takes picture N inverted.
            size_t inv = 2;
            while (inv < w.size() && w[inv] != "invert") ++inv;
            if (inv < w.size()) {
                // given[n] was set just above, so a picture naming itself passes the given test
                // and needs from == n to be caught.
                if (inv + 1 >= w.size() || !parse_number(w[inv + 1], 1, SQUARE_PICTURES, from) ||
                    !given[from] || from == n)
                    return refuse(path, line.number, "invert names no earlier picture") == 0;
                // The copy brings all 16 rows of the source with it, finished and checked by now.
                // A pixel row written under an inverted picture would make a 17th and fail the
                // size check.
                pics[n] = pics[from];
                for (unsigned char& bit : pics[n].bits) bit = bit ? 0 : 1;
            }
            continue;
        }
        if (current < 0) return refuse(path, line.number, "picture rows before any header") == 0;
        Bitmap& b = pics[current];
        // The first row sets the width, so only rows after it are compared.
        if (b.height > 0 && static_cast<int>(line.text.size()) != b.width)
            return refuse(path, line.number, "rows of one picture must be equally long") == 0;
        for (char ch : line.text) {
            if (ch != '@' && ch != '.')
                return refuse(path, line.number, std::string("'") + ch + "' is neither '@' nor '.'") == 0;
            b.bits.push_back(ch == '@' ? 1 : 0);
        }
        b.width = static_cast<int>(line.text.size());
        ++b.height;
    }
    if (!finish()) return false;
    for (int n = 1; n <= SQUARE_PICTURES; ++n)
        if (!given[n]) return refuse(path, 0, "picture " + std::to_string(n) + " is missing") == 0;
    return true;
}

// Reads the whole file, then walks it with pos. Blanks and comments are skipped before every
// number and every pixel, so pixels may stand apart or run together, as write_preview puts them.
bool read_pbm(const std::string& path, Bitmap& b) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse(path, 0, "cannot be read") == 0;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t pos = 0;
    auto skip = [&]() {
        // A '#' comment is left at its newline, which the next round takes as a blank; the loop
        // ends when neither a blank nor a comment follows.
        for (;;) {
            while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
            if (pos < text.size() && text[pos] == '#') {
                while (pos < text.size() && text[pos] != '\n') ++pos;
            } else {
                return;
            }
        }
    };
    auto number = [&](long& v) {
        skip();
        size_t start = pos;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
        return parse_number(text.substr(start, pos - start), 1, 640, v);
    };
    skip();
    if (text.compare(pos, 2, "P1") != 0) return refuse(path, 0, "not a plain PBM (P1)") == 0;
    pos += 2;
    long w, h;
    if (!number(w) || !number(h)) return refuse(path, 0, "width and height must be 1-640") == 0;
    b.width = static_cast<int>(w);
    b.height = static_cast<int>(h);
    b.bits.clear();
    // Stops at w * h pixels; whatever follows the last one is not looked at.
    while (static_cast<long>(b.bits.size()) < w * h) {
        skip();
        if (pos >= text.size()) return refuse(path, 0, "ends before its last pixel") == 0;
        char ch = text[pos++];
        if (ch != '0' && ch != '1') return refuse(path, 0, std::string("pixel '") + ch + "' is not 0 or 1") == 0;
        b.bits.push_back(ch == '1' ? 1 : 0);
    }
    return true;
}

// Appends one picture as little-endian 16-bit words: for each row its width, then one word for
// every 8 pixels begun, and a closing 0 where another width would stand. A 16 x 16 picture takes
// 16 * (1 + 2) + 1 = 49 words.
void append_picture(std::vector<unsigned char>& file, const Bitmap& b) {
    auto word = [&](int v) {
        file.push_back(static_cast<unsigned char>(v & 0xff));
        file.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
    };
    for (int y = 0; y < b.height; ++y) {
        word(b.width);
        for (int x0 = 0; x0 < b.width; x0 += 8) {
            int byte = 0;
            // The leftmost pixel goes to bit 0x80. Stopping at the width leaves the spare bits of
            // the last byte 0: in a row 10 wide the second byte uses only 0x80 and 0x40.
            for (int k = 0; k < 8 && x0 + k < b.width; ++k)
                if (b.bits[y * b.width + x0 + k]) byte |= 0x80 >> k;
            word(byte);
        }
    }
    word(0);
}

void write_preview(const std::string& dir, int n, const Bitmap& b) {
    char name[32];
    // The name brings its own slash, so dir needs none at its end.
    std::snprintf(name, sizeof name, "/picture%02d.pbm", n);
    std::ofstream out(dir + name);
    out << "P1\n" << b.width << " " << b.height << "\n";
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) out << (b.bits[y * b.width + x] ? '1' : '0');
        out << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string preview;
    if (args.size() >= 2 && args[0] == "--preview") {
        preview = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: build_pictures [--preview DIR] MAP SQUARES TITLE ENDING OUT\n");
        return 2;
    }
    Bitmap pictures[18];
    Bitmap squares[SQUARE_PICTURES + 1];
    if (!draw_strategic_map(args[0], pictures[0])) {
        // A map that failed but has a size is still previewed, so the drawing can be looked at;
        // the build stops all the same.
        if (!preview.empty() && pictures[0].width > 0) write_preview(preview, 0, pictures[0]);
        return 1;
    }
    if (!read_squares(args[1], squares)) return 1;
    for (int n = 1; n <= SQUARE_PICTURES; ++n) pictures[n] = squares[n];
    if (!read_pbm(args[2], pictures[16]) || !read_pbm(args[3], pictures[17])) return 1;
    // Picture 16 is drawn at (100, 50) and must stay above the title questions' row;
    // picture 17 at (300, 55) must stay on the screen.
    if (pictures[16].width > 540 || pictures[16].height > 126)
        return refuse(args[2], 0, "the title picture is larger than 540 x 126");
    // The limits follow from the corner: 300 + 340 = 640 and 55 + 145 = 200, as 100 + 540 = 640
    // above.
    if (pictures[17].width > 340 || pictures[17].height > 145)
        return refuse(args[3], 0, "the unification picture is larger than 340 x 145");

    std::vector<unsigned char> file;
    // The file has no index, so a picture's number is only its place in this order.
    for (int n = 0; n < 18; ++n) {
        append_picture(file, pictures[n]);
        if (!preview.empty()) write_preview(preview, n, pictures[n]);
    }
    // Every input has been accepted by now, so a refused one leaves an earlier output in place.
    std::ofstream out(args[4], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out) return refuse(args[4], 0, "cannot be written");
    return 0;
}
