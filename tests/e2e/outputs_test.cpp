// The files the programs write for their user (--dump, --trace, --record, the reports' --csv
// and --plot): a pipe, a FIFO someone reads and standard output take them as a shell user
// expects, a FIFO nobody reads is refused at once, and no file is lost to them: one that is
// there stays whole until the new one is complete, the scenario a report plays is never one,
// and a link another user planted is not followed.
#include <gtest/gtest.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {

struct PipedRun {
    int status = -1;
    std::string out;  // what came through the pipe (standard output, or the FIFO)
    std::string err;
};

// Runs REDIZ_BIN in dir with standard output a pipe, or, with fifo given, with the test
// reading that FIFO (opened before the program starts, so that it has a reader).
PipedRun run_piped(const std::string& dir, const std::vector<std::string>& options, const std::string& fifo = "") {
    PipedRun r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    int reader = fds[0];
    if (!fifo.empty()) reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    std::vector<std::string> argv_s = {REDIZ_BIN, "--host=headless", "--seed=5"};
    argv_s.insert(argv_s.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string err = dir + "/.piped.err";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(fds[1], 1);
        dup2(e, 2);
        close(fds[0]);
        if (reader != fds[0]) close(reader);
        alarm(60);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    // Reads until the program has ended and nothing more comes.
    bool ended = false;
    int status = 0;
    for (;;) {
        pollfd p = {reader, POLLIN, 0};
        poll(&p, 1, 20);
        char buf[4096];
        ssize_t n = read(reader, buf, sizeof buf);
        if (n > 0) {
            r.out.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (ended) break;
        ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (reader != fds[0]) close(reader);
    close(fds[0]);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.err = read_file(err);
    return r;
}

TEST(Outputs, PipesFifosAndStandardOutputTakeThemAsAShellUserExpects) {
    struct Case {
        const char* name;
        std::vector<std::string> options;  // "FIFO" stands for a FIFO in the folder
        bool read_fifo;                    // the test reads the FIFO (else nobody does)
        int status;
        const char* out;  // in what came through the pipe or the FIFO
        const char* err;
    } cases[] = {
        {"trace into a pipe by /dev/stdout", {"--keys=keys", "--dump=/dev/null", "--trace=/dev/stdout"}, false, 3,
         "== key 2: 1\n", ""},
        {"trace into a pipe by -", {"--keys=keys", "--dump=/dev/null", "--trace=-"}, false, 3, "== key 1: x\n", ""},
        {"record into a FIFO read", {"--keys=keys", "--dump=/dev/null", "--record=FIFO"}, true, 3, "x1\n", ""},
        {"trace into a FIFO read", {"--keys=keys", "--dump=/dev/null", "--trace=FIFO"}, true, 3, "== key 3: END", ""},
        {"dump into a FIFO read", {"--keys=keys", "--dump=FIFO"}, true, 3, u8"コンピュータの性格は", ""},
        {"trace into a FIFO nobody reads", {"--keys=keys", "--trace=FIFO"}, false, 2, "",
         "cannot write the trace file"},
        {"balance table into a pipe", {"--autoplay=2", "--runs=2", "--csv=/dev/stdout"}, false, 0,
         "game,seed,year,clan,countries,soldiers\n", ""},
        {"balance plot into a FIFO read", {"--autoplay=2", "--runs=2", "--plot=FIFO"}, true, 0, "</svg>", ""},
        {"balance table into a FIFO nobody reads", {"--autoplay=2", "--runs=2", "--csv=FIFO"}, false, 1, "",
         "a FIFO that nobody reads"},
        {"playability table into a FIFO nobody reads",
         {"--playability=2", "--runs=1", "--strategies=none", "--csv=FIFO"}, false, 1, "", "a FIFO that nobody reads"},
        {"playability table into a pipe", {"--playability=2", "--runs=1", "--strategies=none", "--csv=/dev/stdout"},
         false, 0, "game,seed,strategy,clan,year", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir("outputs-pipes");
        write_fixture_data(dir);
        write_file(dir + "/keys", "x1");
        std::string fifo = dir + "/fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        std::vector<std::string> options = c.options;
        for (std::string& o : options)
            if (o.size() > 4 && o.compare(o.size() - 4, 4, "FIFO") == 0) o.replace(o.size() - 4, 4, fifo);
        PipedRun r = run_piped(dir, options, c.read_fifo ? fifo : "");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

TEST(Outputs, AFileThereStaysWholeUntilTheNewOneIsComplete) {
    // Replaying a script while recording over it: the keys are all read first, and the
    // record takes the file's place at the end.
    std::string dir = fresh_dir("outputs-record-over-keys");
    write_fixture_data(dir);
    write_file(dir + "/play.keys", "x1");
    HeadlessRun run;
    run.dir = dir;
    run.options = {"--seed=5", "--keys=" + dir + "/play.keys", "--record=" + dir + "/play.keys"};
    RunResult r = run_headless(run);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.screen.find(u8"コンピュータの性格は"), std::string::npos) << r.screen;
    EXPECT_EQ(read_file(dir + "/play.keys"), "# seed 5\nx1\n");

    // A report asked to write over the scenario it plays refuses before it plays, and the
    // scenario stays as it was.
    struct Case {
        std::vector<std::string> options;
    } cases[] = {
        {{"--autoplay=2", "--runs=2", "--csv=REDIZ.INI"}},
        {{"--autoplay=2", "--runs=2", "--plot=./REDIZ.INI"}},
        {{"--playability=2", "--runs=1", "--strategies=none", "--csv=REDIZ.INI"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.back());
        std::string d = fresh_dir("outputs-over-scenario");
        write_fixture_data(d);
        std::string scenario = read_file(d + "/REDIZ.INI");
        HeadlessRun report;
        report.dir = d;
        report.options = c.options;
        report.guard_seconds = 60;
        RunResult rr = run_headless(report);
        EXPECT_EQ(rr.status, 1) << rr.err;
        EXPECT_NE(rr.err.find("the scenario"), std::string::npos) << rr.err;
        EXPECT_EQ(read_file(d + "/REDIZ.INI"), scenario);
        EXPECT_EQ(names_in(d), (std::vector<std::string>{".run.err", ".run.keys", ".run.out", "REDIZ.INI", "rediz.cg2",
                                                         "rediz.map"}));
    }
}

// In a folder where anyone may add names, a link another user left at an output's name
// leads nowhere: the player's file it points to stays as it was.
TEST(Outputs, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to leave a link of another user";
    const char* options[] = {"--trace=", "--record=", "--dump=", "--csv=", "--plot="};
    for (const char* option : options) {
        SCOPED_TRACE(option);
        std::string dir = fresh_dir("outputs-shared"), shared = fresh_dir("outputs-sticky");
        write_fixture_data(dir);
        ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
        std::string victim = dir + "/precious", link = shared + "/out";
        write_file(victim, "the player's own file");
        ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), 4302, 4302), 0);
        HeadlessRun run;
        run.dir = dir;
        run.keys = "x1";
        run.options = {"--seed=5", option + link};
        if (std::string(option) == "--csv=" || std::string(option) == "--plot=")
            run.options.insert(run.options.begin(), {"--autoplay=2", "--runs=1"});
        run.guard_seconds = 60;
        RunResult r = run_headless(run);
        EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
        EXPECT_EQ(read_file(victim), "the player's own file");
    }
}

}  // namespace
