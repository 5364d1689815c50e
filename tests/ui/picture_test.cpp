// The plane's pixel operations and the picture file's readers: widths and items, the shift
// across byte boundaries, clipping at the plane's edges, and the files a reader refuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "tests/support/foundation_fixture.h"
#include "ui/picture_file.h"
#include "frame/plane.h"
#include "frame/screen.h"

namespace {

// A 13 x 4 picture whose rows differ, so a shifted, lost or doubled pixel shows.
const Art sample = {{
    "#.##...#.#..#",
    ".#..###.#..##",
    "##.........#.",
    "#...........#",
}};

class Pictures : public ::testing::Test {
protected:
    // The headless host and the cleared plane come first, so a test starts with every pixel dark.
    // The folder carries the test's name, and path only names a file there: nothing exists at it
    // until write() or write_file() makes it.
    void SetUp() override {
        ASSERT_EQ(headless_host_open_script(""), 1);
        clear_plane();
        dir = fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        path = dir + "/pics.cg2";
    }
    // Replaces whatever stands at path, so a test that points path elsewhere sends later writes
    // there too.
    std::string write(const std::vector<Art>& pics, const std::string& tail = "") {
        write_file(path, encode_pictures(pics) + tail);
        return path;
    }
    std::string dir, path;
};

// Widens each row with pad on both sides, so a comparison also catches pixels drawn beside the
// picture.
std::vector<std::string> padded(const Art& a, int left, int right, char pad = '.') {
    std::vector<std::string> out;
    for (const std::string& r : a.rows) out.push_back(std::string(left, pad) + r + std::string(right, pad));
    return out;
}

TEST_F(Pictures, ToggleTwiceAndBoxesTouchEachPixelOnce) {
    plot_pixel(100, 50, PLOT_SET);
    // Pixel 99 starts clear and 100 set, so the toggle is tried in both directions.
    for (int x : {99, 100}) {
        int16_t before = test_pixel(x, 50);
        plot_pixel(x, 50, PLOT_TOGGLE);
        EXPECT_NE(test_pixel(x, 50) != 0, before != 0);
        plot_pixel(x, 50, PLOT_TOGGLE);
        EXPECT_EQ(test_pixel(x, 50) != 0, before != 0);
    }
    plot_pixel(100, 50, 7);  // any other mode clears
    EXPECT_EQ(test_pixel(100, 50), 0);

    draw_box(10, 10, 14, 13, PLOT_TOGGLE);  // a toggled corner touched twice would go dark
    EXPECT_EQ(plane_rows(9, 9, 7, 6), (std::vector<std::string>{
                                          ".......",
                                          ".#####.",
                                          ".#...#.",
                                          ".#...#.",
                                          ".#####.",
                                          ".......",
                                      }));
    // The first fill toggles the 3 x 2 inside of the outline and makes the 5 x 4 box solid; the
    // second toggles all of it dark. A pixel missed or touched twice by either call would stay
    // lit.
    fill_box(11, 11, 13, 12, PLOT_TOGGLE);
    fill_box(10, 10, 14, 13, PLOT_TOGGLE);
    EXPECT_EQ(plane_rows(10, 10, 5, 4), std::vector<std::string>(4, "....."));
}

TEST_F(Pictures, OperationsClipAtThePlaneEdges) {
    fill_box(-20, -20, 700, 300, PLOT_SET);
    for (int y = 0; y < PLANE_H; ++y)
        for (int x = 0; x < PLANE_W; x += 37) ASSERT_TRUE(lit(x, y));
    // These three points lie just outside the plane. If rows were simply laid end to end, (640, 0)
    // would be the same place as (0, 1), which is why that pixel is checked below.
    plot_pixel(-1, 0, PLOT_CLEAR);
    plot_pixel(640, 0, PLOT_CLEAR);
    plot_pixel(0, 200, PLOT_CLEAR);
    draw_box(630, 190, 700, 260, PLOT_CLEAR);
    EXPECT_TRUE(lit(639, 0));
    EXPECT_TRUE(lit(0, 1));
    // Only the box's left edge at x = 630 and top edge at y = 190 fall on the plane. (635, 191) is
    // inside the outline and must stay lit, so clipping may not pull the far edges in to the
    // border.
    EXPECT_FALSE(lit(630, 195));
    EXPECT_FALSE(lit(635, 190));
    EXPECT_TRUE(lit(635, 191));
    EXPECT_NE(test_pixel(-1, 5), 0) << "outside the plane counts as set";
    EXPECT_NE(test_pixel(640, 5), 0);
    EXPECT_NE(test_pixel(5, 200), 0);
}

TEST_F(Pictures, RowWidthsAndTheirItems) {
    // Picture 1 is found only when every row of picture 0 is skipped by its item count.
    for (int w : {1, 7, 8, 9, 15, 16, 17, 640}) {
        Art wide{{std::string(static_cast<size_t>(w), '#'), std::string(static_cast<size_t>(w), '.')}};
        write({wide, sample});
        int16_t buf[PICTURE_WORDS];
        ASSERT_EQ(load_picture(path.c_str(), 1, buf), 1) << w;
        EXPECT_EQ(buf[0], 13) << w;
        int16_t big[200];
        ASSERT_EQ(load_picture(path.c_str(), 0, big, 200), 1) << w;
        // A row is its width followed by one word for each 8 pixels begun, and a width of 0 ends
        // the picture. For w = 9 that is 2 items, so the second row's width is word 3 and the end
        // mark word 6; for w = 640 it is 80 items, with the end mark at word 162, inside the 200
        // given.
        int items = (w - 1) / 8 + 1;
        EXPECT_EQ(big[0], w);
        EXPECT_EQ(big[1 + items], w) << "second row's width after " << items << " items";
        EXPECT_EQ(big[2 + 2 * items], 0);
    }
}

TEST_F(Pictures, DrawnFromTheFileAtEveryShift) {
    write({Art{{"#"}}, sample});
    // The remainders by 8 are 0, 5, 7 and 0 again one byte further on. At 341 the 13 pixels cover
    // bits 5 to 17 and so touch three bytes, where at 336 they touch two.
    for (int x : {336, 341, 343, 344}) {
        clear_plane();
        ASSERT_EQ(draw_picture_file(path.c_str(), 1, x, 60), 1) << x;
        // The window takes in 8 columns on either side and one row above and below, 29 x 6 pixels
        // in all, so stray bits in the neighbouring bytes show as well.
        EXPECT_EQ(plane_rows(x - 8, 59, 13 + 16, 6),
                  [&] {
                      std::vector<std::string> e = padded(sample, 8, 8);
                      e.insert(e.begin(), std::string(29, '.'));
                      e.push_back(std::string(29, '.'));
                      return e;
                  }())
            << "x = " << x;
    }
}

TEST_F(Pictures, DrawingOrsAndNeverClears) {
    write({sample});
    fill_box(300, 20, 330, 30, PLOT_SET);
    // The picture lies wholly inside the lit box, so any of its clear pixels written as clear
    // would leave a hole.
    ASSERT_EQ(draw_picture_file(path.c_str(), 0, 305, 22), 1);
    for (int y = 20; y <= 30; ++y)
        for (int x = 300; x <= 330; ++x) ASSERT_TRUE(lit(x, y)) << x << "," << y;
}

TEST_F(Pictures, DrawingClipsAtTheEdges) {
    write({sample});
    // Five columns and two rows fall off the plane, so its corner shows the sample's rows 2 and 3
    // from column 5 on.
    ASSERT_EQ(draw_picture_file(path.c_str(), 0, -5, -2), 1);
    EXPECT_EQ(plane_rows(0, 0, 8, 2), (std::vector<std::string>{"......#.", ".......#"}));
    ASSERT_EQ(draw_picture_file(path.c_str(), 0, 634, 198), 1);
    EXPECT_EQ(plane_rows(634, 198, 6, 2), (std::vector<std::string>{"#.##..", ".#..##"}));
    // Row 0 of the sample has set pixels past its sixth column, which would turn up here if the
    // cut part ran on into the next row.
    EXPECT_EQ(plane_rows(0, 199, 8, 1), std::vector<std::string>{"........"}) << "wrapped onto the next row";
}

TEST_F(Pictures, BlitWritesExactlyItsWidthAndClips) {
    // A diagonal gives every row and column one set pixel, so a row or column that is lost,
    // doubled or swapped changes the result.
    Art square{{}};
    for (int y = 0; y < 16; ++y) {
        std::string r(16, '.');
        r[static_cast<size_t>(y)] = '#';
        square.rows.push_back(r);
    }
    write({square});
    int16_t buf[PICTURE_WORDS];
    ASSERT_EQ(load_picture(path.c_str(), 0, buf), 1);
    fill_box(320, 100, 360, 120, PLOT_SET);
    // Unlike drawing from the file, the blit replaces what is under it: the square's clear pixels
    // go dark on the lit box. x = 333 starts 5 bits into a byte, and the lit columns 332 and 349
    // and rows 101 and 118 must survive.
    blit_picture(buf, 333, 102);
    std::vector<std::string> expect;
    for (int y = 0; y < 16; ++y) expect.push_back("#" + square.rows[static_cast<size_t>(y)] + "#");
    EXPECT_EQ(plane_rows(332, 102, 18, 16), expect);
    EXPECT_EQ(plane_rows(332, 101, 18, 1), std::vector<std::string>{std::string(18, '#')});
    EXPECT_EQ(plane_rows(332, 118, 18, 1), std::vector<std::string>{std::string(18, '#')});

    clear_plane();
    fill_box(0, 0, 639, 199, PLOT_SET);
    blit_picture(buf, 630, 190);
    EXPECT_EQ(plane_rows(630, 190, 10, 1), std::vector<std::string>{"#........."});
    EXPECT_EQ(plane_rows(0, 191, 10, 1), std::vector<std::string>{"##########"}) << "wrapped onto the next row";
    // Picture row 3 lands on plane row 0 with its first 10 columns cut, and its one set pixel at
    // column 3 goes with them. The 6 columns left are clear, and the lit plane begins again at x =
    // 6.
    blit_picture(buf, -10, -3);
    EXPECT_EQ(plane_rows(0, 0, 16, 1), std::vector<std::string>{"......##########"});
}

TEST_F(Pictures, UnreadablePictures) {
    std::string good = encode_pictures({sample});
    // Appends a second picture of one row with the given width, a single item and the end mark, so
    // the doubtful row belongs to picture 1 and picture 0 stays good.
    auto with_width = [&](int w) {
        std::string s = good;
        put16(s, w);
        put16(s, 0xFF);
        put16(s, 0);
        return s;
    };
    Art tall{std::vector<std::string>(40, std::string(16, '#'))};  // 121 words
    // Loading and drawing have separate results because only loading is bound by the caller's
    // buffer: the tall picture is refused by one and drawn by the other. The sample takes 6 bytes
    // a row, so a cut at 9 falls inside its second row. The width 640 case keeps just the width
    // word of the added picture and supplies 160 bytes of items and 2 of end mark.
    struct Case {
        const char* name;
        std::string file;
        int picture;
        int load_result;
        int draw_result;
    } cases[] = {
        {"picture after the last", good, 1, 0, 0},
        {"width 641", with_width(641), 1, 0, 0},
        {"negative width", with_width(-8), 1, 0, 0},
        {"skipping a bad picture", with_width(700) + good, 2, 0, 0},
        {"cut inside a row", good.substr(0, 9), 0, 0, 0},
        {"cut before the end mark", good.substr(0, good.size() - 2), 0, 0, 0},
        {"larger than its buffer", encode_pictures({tall}), 0, 0, 1},
        {"empty file", "", 0, 0, 0},
        {"width 640", with_width(640).substr(0, good.size() + 2) + std::string(162, '\0'), 1, 1, 1},
    };
    for (const Case& c : cases) {
        write_file(path, c.file);
        int16_t buf[PICTURE_WORDS + 8];
        // A marker just past the size the reader may use; it must survive refused pictures as well
        // as loaded ones.
        buf[PICTURE_WORDS] = 0x7777;
        EXPECT_EQ(load_picture(path.c_str(), c.picture, buf), c.load_result) << c.name;
        EXPECT_EQ(buf[PICTURE_WORDS], 0x7777) << c.name << ": wrote past the buffer";
        EXPECT_EQ(draw_picture_file(path.c_str(), c.picture, 100, 100), c.draw_result) << c.name;
    }
    // The null buffer is fine here only because the missing file has to be noticed before anything
    // is stored.
    EXPECT_EQ(load_picture((dir + "/missing.cg2").c_str(), 0, nullptr), 0);
    EXPECT_EQ(draw_picture_file((dir + "/missing.cg2").c_str(), 0, 0, 0), 0);
}

TEST_F(Pictures, BufferBoundIsExact) {
    Art square{std::vector<std::string>(16, std::string(16, '#'))};  // 16 * 3 + 1 = 49 words
    write({square});
    int16_t buf[49];
    EXPECT_EQ(load_picture(path.c_str(), 0, buf, 49), 1);
    // One word short leaves no room for the end mark alone, and that must be enough to refuse the
    // picture.
    EXPECT_EQ(load_picture(path.c_str(), 0, buf, 48), 0);
}

TEST_F(Pictures, RowsDrawnBeforeACutStay) {
    // Each row is 3 words of 2 bytes, so 12 bytes end cleanly after the second row, with neither a
    // third row nor an end mark.
    write_file(path, encode_pictures({sample}).substr(0, 2 * 2 * 3));  // two whole rows
    // The call reports failure although both rows are already on the plane: a result of 0 does not
    // mean that nothing was drawn.
    EXPECT_EQ(draw_picture_file(path.c_str(), 0, 200, 10), 0);
    EXPECT_EQ(plane_rows(200, 10, 13, 2), (std::vector<std::string>{sample.rows[0], sample.rows[1]}));
}

// The file is kept in memory between reads; what is drawn must still follow the file on the
// disk whenever it is another file, or was modified, or is gone. Modification times are set an
// hour back, so that the kept bytes are trusted as a long-unchanged file's are.
TEST_F(Pictures, KeptFileFollowsTheFileOnTheDisk) {
    // The same 13 x 4 size as the sample, so both files have equal length and the size cannot give
    // a change away.
    const Art other = {{
        "##..#.#..#..#",
        "#....#.#...#.",
        ".##.#....###.",
        "....#..#.#..#",
    }};
    // Sets access and modification time alike. Dropping the nanoseconds lets two files aged within
    // the same second carry identical times. A failed assertion here leaves only the lambda, not
    // the test.
    auto age = [](const std::string& file, int seconds_back) {
        timespec t[2];
        clock_gettime(CLOCK_REALTIME, &t[0]);
        t[0].tv_sec -= seconds_back;
        t[0].tv_nsec = 0;
        t[1] = t[0];
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), t, 0), 0);
    };
    // Clears the plane first, since drawing only adds pixels and the previous picture would show
    // through. The row below the picture must stay dark too.
    auto shows = [&](const Art& art, int x, int y) {
        clear_plane();
        EXPECT_EQ(draw_picture_file(path.c_str(), 0, x, y), 1);
        return plane_rows(x, y, 13, 4) == art.rows && plane_rows(x, y + 4, 13, 1)[0] == std::string(13, '.');
    };
    write({sample});
    age(path, 3600);
    EXPECT_TRUE(shows(sample, 100, 50));
    EXPECT_TRUE(shows(sample, 100, 50)) << "the same picture drawn again from memory";
    EXPECT_TRUE(shows(sample, 203, 61)) << "at another place";
    int16_t buf[PICTURE_WORDS];
    ASSERT_EQ(load_picture(path.c_str(), 0, buf), 1);
    clear_plane();
    blit_picture(buf, 7, 9);
    EXPECT_EQ(plane_rows(7, 9, 13, 4), sample.rows);

    // Another file put in its place, of the same size and the same time.
    std::string fresh = dir + "/fresh.cg2";
    write_file(fresh, encode_pictures({other}));
    age(fresh, 3600);
    ASSERT_EQ(std::rename(fresh.c_str(), path.c_str()), 0);
    EXPECT_TRUE(shows(other, 100, 50)) << "a file renamed over the kept one";

    // The same file rewritten in place, same size, another time.
    write({sample});
    // The time moves backwards, from one hour ago to two, so a check for a newer file only would
    // miss the change; any difference has to count.
    age(path, 7200);
    EXPECT_TRUE(shows(sample, 100, 50)) << "a file rewritten in place";

    // Rewritten again without aging: a file changed moments ago is read every time.
    write({other});
    EXPECT_TRUE(shows(other, 100, 50));
    write({sample});
    EXPECT_TRUE(shows(sample, 100, 50)) << "a second change within the clock's step";

    // With the file gone both readers must fail, even though its picture was drawn a moment
    // before, and the plane must stay dark.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    clear_plane();
    EXPECT_EQ(draw_picture_file(path.c_str(), 0, 100, 50), 0);
    EXPECT_EQ(load_picture(path.c_str(), 0, buf), 0);
    EXPECT_EQ(plane_rows(100, 50, 13, 4), std::vector<std::string>(4, std::string(13, '.')));
}

// A file too large to keep in memory is read whole for each call: the pictures after a huge
// one are found, and a picture read from it matches the same picture from a small file.
TEST_F(Pictures, AFileTooLargeToKeepIsReadWhole) {
    Art huge;
    // A row of 640 pixels is a width word and 80 items, 162 bytes, so the rows alone come to
    // 324000 bytes against the 262144 checked below.
    huge.rows.assign(2000, std::string(640, '#'));  // 2000 rows of 162 bytes: past the kept size
    std::string small_path = write({sample});
    // Both buffers start zeroed because the comparison covers their full size, including the words
    // after the end mark that a load need not write.
    int16_t small_buf[PICTURE_WORDS] = {};
    ASSERT_EQ(load_picture(small_path.c_str(), 0, small_buf), 1);
    path = dir + "/large.cg2";
    write({sample, huge, sample});
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    ASSERT_GT(st.st_size, 256 * 1024);
    // Picture 0 stands before the huge one and picture 2 after it, so the second is reached only
    // by stepping over all 2000 rows.
    for (int n : {0, 2}) {
        SCOPED_TRACE(n);
        int16_t buf[PICTURE_WORDS] = {};
        ASSERT_EQ(load_picture(path.c_str(), n, buf), 1);
        EXPECT_EQ(std::memcmp(buf, small_buf, sizeof buf), 0);
        clear_plane();
        EXPECT_EQ(draw_picture_file(path.c_str(), n, 30, 20), 1);
        EXPECT_EQ(plane_rows(30, 20, 13, 4), sample.rows);
    }
    EXPECT_EQ(draw_picture_file(path.c_str(), 3, 30, 20), 0);
}

}  // namespace
