// sjis_literals, the copy of a source that compilers without an execution character set
// build: what it rewrites, what it leaves alone, and what it refuses, with where.
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {

// The status stays -1 if the converter did not exit by itself, for instance when a signal ended
// it.
struct Converted {
    int status = -1;
    std::string copy;  // the copy without its first line
    std::string err;
};

// Runs the converter on source as a file of its own. The directory is made once and shared by all
// calls, so each call overwrites the files of the one before.
Converted convert(const std::string& source) {
    static const std::string dir = fresh_dir("sjis-literals");
    std::string in = dir + "/source.cpp", out = dir + "/copy.cpp", err = dir + "/err";
    write_file(in, source);
    // Without this a refused source would show the copy left by an earlier call, and the check
    // that no copy is left would fail.
    std::remove(out.c_str());
    std::string cmd = std::string(SJIS_LITERALS_BIN) + " '" + in + "' '" + out + "' 2>'" + err + "'";
    int status = std::system(cmd.c_str());
    Converted c;
    // system returns a wait status, not the exit code; the code can be read from it only after a
    // normal exit.
    c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    c.err = read_file(err);
    std::string copy = read_file(out);
    if (!copy.empty()) {
        // The line directive makes a compiler report errors in the original file and with its line
        // numbers. It is checked here and cut off, so the tests compare only the source text
        // itself.
        std::string first = "#line 1 \"" + in + "\"\n";
        EXPECT_EQ(copy.substr(0, first.size()), first) << "the copy names its original";
        c.copy = copy.substr(copy.find('\n') + 1);
    }
    return c;
}

// Non-ASCII characters become octal escapes of their Shift-JIS bytes: 一 is 0x88 0xEA, hence
// \210\352. An octal escape ends after three digits, so the A that follows in the first case stays
// a letter; a hexadecimal one would swallow it. The digit separators in 1'000 must not be taken
// for the start of a character literal.
TEST(SjisLiterals, RewritesOnlyNarrowLiterals) {
    struct Case {
        const char* source;
        const char* copy;
    } cases[] = {
        {u8"s = \"一A\";", u8"s = \"\\210\\352A\";"},
        {u8"c = 'ｱ';", u8"c = '\\261';"},
        {u8"s = \"\\\"漢\\\\\";", u8"s = \"\\\"\\212\\277\\\\\";"},
        {u8"s = \"\\u3042\\x41\";", u8"s = \"\\202\\240\\x41\";"},
        {u8"s = \"一\"_text;", u8"s = \"\\210\\352\"_text;"},
        {u8"n = 1'000 + '漢';", u8"n = 1'000 + '\\212\\277';"},
        {u8"n = 0x1'F'E; c = '一';", u8"n = 0x1'F'E; c = '\\210\\352';"},
        {u8"#define NAME \"武\"", u8"#define NAME \"\\225\\220\""},
        {u8"s = u8\"一\" u\"一\" U\"一\" L\"一\" u8'a' u'一' U'一' L'一';",
         u8"s = u8\"一\" u\"一\" U\"一\" L\"一\" u8'a' u'一' U'一' L'一';"},
        {u8"s = u8R\"x(一)x\" LR\"(一)\";", u8"s = u8R\"x(一)x\" LR\"(一)\";"},
        {u8"s = R\"(a\"b)\" \"一\";", u8"s = R\"(a\"b)\" \"\\210\\352\";"},
        {u8"// \"一\" 'and' \"二\"\n/* \"三\" */ x;", u8"// \"一\" 'and' \"二\"\n/* \"三\" */ x;"},
        {u8"#include \"一.h\"\n#error \"二\" isn't ready", u8"#include \"一.h\"\n#error \"二\" isn't ready"},
        {u8"#  include <a'一.h>\ns = \"一\";", u8"#  include <a'一.h>\ns = \"\\210\\352\";"},
        {u8"名前 = \"名\";", u8"名前 = \"\\226\\274\";"},
    };
    for (const Case& c : cases) {
        Converted r = convert(std::string(c.source) + "\n");
        EXPECT_EQ(r.status, 0) << c.source << "\n" << r.err;
        EXPECT_EQ(r.copy, std::string(c.copy) + "\n") << c.source;
    }
}

TEST(SjisLiterals, RefusesWhatCannotBeWrittenAndSaysWhere) {
    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {u8"a;\nb;\ns = \"€\";\n", u8":3: error: '€' has no Shift-JIS (CP932) form"},
        {"a;\ns = \"\\U0001F600\";\n", ":2: error: '\xf0\x9f\x98\x80' has no Shift-JIS (CP932) form"},
        {u8"a;\ns = R\"(\n日\n)\";\n", u8":2: error: a narrow raw string holds non-ASCII text"},
        {"s = \"\xff\";\n", ":1: error: the text is not UTF-8"},
    };
    for (const Case& c : cases) {
        Converted r = convert(c.source);
        EXPECT_EQ(r.status, 1) << c.source;
        EXPECT_NE(r.err.find("source.cpp" + std::string(c.message)), std::string::npos) << r.err;
        EXPECT_EQ(r.copy, "") << "no copy is left for the build to compile";
    }
}

TEST(SjisLiterals, LineNumbersStayTheOriginals) {
    Converted r = convert(u8"a\\\nb /* 一\n二 */ \"三\"\n// x \\\n\"四\"\nR\"(\n)\" \"五\"\n");
    EXPECT_EQ(r.copy, u8"a\\\nb /* 一\n二 */ \"\\216\\117\"\n// x \\\n\"四\"\nR\"(\n)\" \"\\214\\334\"\n");
}

// Global because nftw passes its callback no pointer of the caller's.
std::vector<std::string> headers;

int note_header(const char* path, const struct stat*, int kind, struct FTW*) {
    size_t n = std::strlen(path);
    // The length test keeps path + n - 2 inside the string. "/build" is looked for anywhere in the
    // path, so files whose own name starts with build are left out too.
    if (kind == FTW_F && n > 2 && std::strcmp(path + n - 2, ".h") == 0 && !std::strstr(path, "/build"))
        headers.push_back(path);
    // Any other value would stop the walk.
    return 0;
}

// Only sources are copied for other compilers: a header's narrow literal with non-ASCII text
// would stay UTF-8 there while GCC writes Shift-JIS.
TEST(SjisLiterals, NoHeaderHasTextForTheConverter) {
    headers.clear();
    nftw(REDIZ_SOURCE_DIR, note_header, 16, FTW_PHYS);
    // Keeps the test from passing on an empty or wrong directory, where the loop would have
    // nothing to check.
    ASSERT_GT(headers.size(), 20u);
    for (const std::string& h : headers) {
        std::string source = read_file(h);
        Converted r = convert(source);
        EXPECT_EQ(r.status, 0) << h << "\n" << r.err;
        // Compared inside EXPECT_TRUE so that a failure prints the header's name and not two
        // copies of its text.
        EXPECT_TRUE(r.copy == source) << h << " has a narrow literal with non-ASCII text";
    }
}

}  // namespace
