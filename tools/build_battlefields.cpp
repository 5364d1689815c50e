// Builds the battlefield file from the readable grids:
//   build_battlefields BATTLEFIELDS.txt OUT.MAP
// The source names its symbols first ("legend SYMBOL CODE NAME", one line for each of the
// nine terrain codes), then for every country 1-30 a "field N" and a "castle N" header, each
// followed by 8 rows of 16 symbols, north row first, west column first.
#include <cstdio>
#include <fstream>
#include <string>

#include "source_text.h"

namespace {

constexpr int MAP_COLS = 16;
constexpr int MAP_ROWS = 8;
constexpr int TERRAIN_CODES = 9;

// The index order is the file's layout, since main writes the array out whole: country, field
// before castle, row, column. That makes 30 * 2 * 8 * 16 = 7680 bytes, with the castle of country
// 2 at 256 + 128 = 384.
unsigned char records[30][2][MAP_ROWS][MAP_COLS];
bool seen[30][2];
int code_of[256];

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: build_battlefields SOURCE OUT\n");
        return 2;
    }
    const std::string path = argv[1];
    SourceFile src;
    if (!read_source(path, src)) return refuse(path, 0, "cannot be read");
    // -1 marks a byte that is no symbol. The static array starts as zeros, which would turn every
    // unknown symbol into terrain 0.
    for (int& c : code_of) c = -1;
    bool code_named[TERRAIN_CODES] = {};

    size_t i = 0;
    for (; i < src.lines.size(); ++i) {
        const SourceLine& line = src.lines[i];
        std::vector<std::string> w = split_words(line.text);
        // The first line that is not a legend line ends the legend and stays at i for the map
        // loop, which refuses any later legend line as a wrong header.
        if (w[0] != "legend") break;
        long code;
        if (w.size() < 3 || w[1].size() != 1)
            return refuse(path, line.number, "a legend line is: legend SYMBOL CODE NAME");
        if (!parse_number(w[2], 0, TERRAIN_CODES - 1, code))
            return refuse(path, line.number, "terrain code '" + w[2] + "' not in 0-8");
        unsigned char sym = static_cast<unsigned char>(w[1][0]);
        // Checking both ways keeps the legend one to one: nine codes, each with its own symbol.
        if (code_of[sym] >= 0 || code_named[code])
            return refuse(path, line.number, "symbol or code given twice in the legend");
        code_of[sym] = static_cast<int>(code);
        code_named[code] = true;
    }
    for (int c = 0; c < TERRAIN_CODES; ++c)
        if (!code_named[c])
            return refuse(path, 0, "the legend has no symbol for terrain code " + std::to_string(c));

    while (i < src.lines.size()) {
        const SourceLine& head = src.lines[i];
        std::vector<std::string> w = split_words(head.text);
        int map;
        if (w[0] == "field") map = 0;
        else if (w[0] == "castle") map = 1;
        else return refuse(path, head.number, "expected 'field N' or 'castle N', found '" + w[0] + "'");
        long country;
        if (w.size() < 2 || !parse_number(w[1], 1, 30, country))
            return refuse(path, head.number, "the header needs a country number 1-30");
        if (seen[country - 1][map]) return refuse(path, head.number, "this map is given twice");
        // Marked at the header, so maps may come in any order; the gaps are looked for after the
        // last line.
        seen[country - 1][map] = true;
        ++i;
        // y and i advance together, so the loop leaves i on the line after the 8th row, where the
        // next header must stand.
        for (int y = 0; y < MAP_ROWS; ++y, ++i) {
            if (i >= src.lines.size())
                return refuse(path, head.number, "the map ends before its 8th row");
            const SourceLine& row = src.lines[i];
            // size() counts bytes, and a legend symbol is one byte, so 16 bytes are 16 squares.
            if (row.text.size() != MAP_COLS)
                return refuse(path, row.number,
                              "a row has 16 squares, this one " + std::to_string(row.text.size()));
            for (int x = 0; x < MAP_COLS; ++x) {
                int code = code_of[static_cast<unsigned char>(row.text[x])];
                if (code < 0)
                    return refuse(path, row.number,
                                  std::string("symbol '") + row.text[x] + "' is not in the legend");
                records[country - 1][map][y][x] = static_cast<unsigned char>(code);
            }
        }
    }
    for (int c = 0; c < 30; ++c)
        for (int m = 0; m < 2; ++m)
            if (!seen[c][m])
                return refuse(path, 0, std::string("no ") + (m ? "castle" : "field") +
                                           " map for country " + std::to_string(c + 1));

    // Opened only now, so a source that is refused leaves an earlier output file as it was.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(records), sizeof records);
    if (!out) return refuse(argv[2], 0, "cannot be written");
    return 0;
}
