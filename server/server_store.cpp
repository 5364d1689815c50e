/*
 * Keeps the lobby's data as plain files under one folder: it picks the folder, creates it, and
 * reads and writes the secret, the NATS address and a subfolder for each game. Nothing is cached,
 * so every call goes back to the disk. Writing goes through write_store_file and reading through
 * read_text, for which an absent file and an empty one look alike. prepare_store has to succeed
 * before store_game, whose mkdir makes only the last folder of its path. Which files exist tells a
 * game's state: options marks it whole, over marks it ended.
 */
#include "server/server_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "files/safe_write.h"
#include "online/link.h"

namespace {

// A folder that already exists counts as success and keeps its mode; a plain file of that name is
// a failure.
bool make_dir(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0) return true;
    struct stat st;
    // errno is tested before stat runs, since stat may overwrite it.
    return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p, each new folder 0700.
bool make_dirs(const std::string& path) {
    // Starts at 1 so that a leading slash gives no empty prefix: /a/b makes /a, then /a/b. An
    // empty path makes nothing and returns true, so prepare_store tests for it apart.
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
            if (!make_dir(path.substr(0, i))) return false;
    return true;
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A variable set to the empty string counts as unset, so the next choice is tried.
const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

}  // namespace

std::string default_store_dir() {
    if (const char* s = env("REDIZ_SERVER_STORE")) return s;
    if (const char* x = env("XDG_STATE_HOME"))
        if (x[0] == '/') return std::string(x) + "/rediz-server";
    const char* home = env("HOME");
    if (!home) {
        struct passwd* pw = getpwuid(getuid());
        if (pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
    }
    return home ? std::string(home) + "/.local/state/rediz-server" : "";
}

bool prepare_store(const std::string& dir, std::string* why) {
    if (dir.empty() || !make_dirs(dir) || !make_dir(dir + "/games")) {
        *why = "cannot make the store " + (dir.empty() ? std::string("(no home folder)") : dir);
        return false;
    }
    // make_dir leaves the mode of an existing folder alone, so it is narrowed here.
    chmod(dir.c_str(), 0700);
    return true;
}

std::string lobby_secret_path(const std::string& dir) { return dir + "/lobby.secret"; }
std::string game_dir(const std::string& dir, const std::string& game) { return dir + "/games/" + game; }

bool write_store_file(const std::string& path, const std::string& text) {
    // The store's files are the owner's alone: a new one is made 0600 before anything is in it.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // O_EXCL makes open fail on a file that already exists; that is no error here, as the chmod
    // and the write below serve both cases.
    if (fd >= 0) close(fd);
    chmod(path.c_str(), 0600);
    WriteChunk chunk = {text.data(), text.size()};
    return write_file_safely(path.c_str(), &chunk, 1) == 1;
}

bool ensure_lobby_secret(const std::string& dir, std::string* secret, std::string* why) {
    std::string path = lobby_secret_path(dir);
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        std::string text = read_text(path);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // Any permission bit for group or others refuses the file: 0644 & 077 is 044, while 0600 &
        // 077 is 0.
        if (text.empty() || (st.st_mode & 077)) {
            *why = path + " is empty or readable by others; remove it to have a new one drawn";
            return false;
        }
        *secret = text;
        return true;
    }
    std::string drawn;
    if (!draw_secret(&drawn)) {
        *why = "the system's random source gives nothing";
        return false;
    }
    // The secret is on disk before the caller gets it, so a failed write never hands out one that
    // the next run would not find.
    if (!write_store_file(path, drawn + "\n")) {
        *why = "cannot write " + path;
        return false;
    }
    *secret = drawn;
    return true;
}

bool store_game(const std::string& dir, const StoredGame& game, std::string* why) {
    std::string folder = game_dir(dir, game.id);
    // Plain mkdir instead of make_dir: an id whose folder exists is a failure, so an earlier game
    // is not overwritten.
    if (mkdir(folder.c_str(), 0700) != 0) {
        *why = "cannot make " + folder;
        return false;
    }
    std::string seats;
    for (const SeatUser& s : game.seats) seats += std::to_string(s.seat) + " " + s.hash + "\n";
    // The options last: a folder without them is a game whose creation did not finish.
    if (!write_store_file(folder + "/seats", seats) || !write_store_file(folder + "/options", game.options + "\n")) {
        *why = "cannot write the game's files in " + folder;
        // rmdir takes only an empty folder, so both files go first; unlink of one that was never
        // made simply fails.
        unlink((folder + "/seats").c_str());
        unlink((folder + "/options").c_str());
        rmdir(folder.c_str());
        return false;
    }
    return true;
}

std::vector<StoredGame> stored_games(const std::string& dir) {
    std::vector<StoredGame> games;
    DIR* d = opendir((dir + "/games").c_str());
    if (!d) return games;
    while (dirent* e = readdir(d)) {
        std::string id = e->d_name;
        // Skips "." and ".." along with any other entry that is not a game id.
        if (!is_lower_hex(id, link_game_digits)) continue;
        std::string folder = game_dir(dir, id);
        StoredGame g;
        g.id = id;
        g.options = read_text(folder + "/options");
        while (!g.options.empty() && g.options.back() == '\n') g.options.pop_back();
        if (g.options.empty()) continue;
        std::istringstream seats(read_text(folder + "/seats"));
        SeatUser s;
        s.game = id;
        // Reading stops at the first seat that is not a number; a pair whose seat is outside
        // 1..link_max_seats is dropped and reading goes on.
        while (seats >> s.seat >> s.hash)
            if (s.seat >= 1 && s.seat <= link_max_seats) g.seats.push_back(s);
        g.players = static_cast<int>(g.seats.size());
        struct stat st;
        g.over = stat((folder + "/over").c_str(), &st) == 0;
        games.push_back(g);
    }
    closedir(d);
    // readdir promises no order, so the ids are sorted to give the same list each time.
    std::sort(games.begin(), games.end(), [](const StoredGame& a, const StoredGame& b) { return a.id < b.id; });
    return games;
}

bool mark_game_over(const std::string& dir, const std::string& game) {
    // stored_games looks only at whether this file exists, so it needs no text.
    return write_store_file(game_dir(dir, game) + "/over", "");
}

std::string stored_nats_url(const std::string& dir) {
    std::string url = read_text(dir + "/nats.url");
    while (!url.empty() && (url.back() == '\n' || url.back() == '\r')) url.pop_back();
    return url;
}

bool store_nats_url(const std::string& dir, const std::string& url) {
    return write_store_file(dir + "/nats.url", url + "\n");
}
