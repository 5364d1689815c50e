#include "files/game_folder.h"

#include "files/safe_read.h"
#include "files/safe_write.h"
#include "files/shipped_scenarios.h"
#include "files/stale_temporaries.h"
#include "generated/rediz_config.h"
#include "text/text.h"

#include <errno.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

const char* const shipped_file_names[SHIPPED_FILE_COUNT] = {"rediz.cg2", "rediz.map", "REDIZ.INI"};

namespace {

// The shipped files are small; anything beyond this is not one of ours.
constexpr size_t SHIPPED_FILE_MAX = 64u << 20;

// A file's bytes, read whole with a bound.
struct FileBytes {
    char* data = nullptr;
    size_t size = 0;
};

void release(FileBytes* bytes) {
    std::free(bytes->data);
    bytes->data = nullptr;
    bytes->size = 0;
}

// Reads the regular file at path, of at most cap bytes; false when it is missing, not a
// regular file, unreadable or longer than cap.
bool read_whole(const char* path, size_t cap, FileBytes* out) {
    FileStamp stamp;
    if (look_at_file(path, &stamp) != READ_OK || stamp.size < 0 || static_cast<size_t>(stamp.size) > cap)
        return false;
    // One byte more than the file held when looked at: a file that grew in between is seen.
    size_t room = static_cast<size_t>(stamp.size) + 1;
    out->data = static_cast<char*>(std::malloc(room));
    if (!out->data) return false;
    if (read_file_bytes(path, out->data, room, &out->size) != READ_OK || out->size == room) {
        release(out);
        return false;
    }
    return true;
}

bool join(char* out, size_t cap, const char* folder, const char* name) {
    int n = std::snprintf(out, cap, "%s/%s", folder, name);
    return n >= 0 && static_cast<size_t>(n) < cap;
}

// The file in the folder holds exactly these bytes.
bool same_bytes(const char* path, const FileBytes& shipped) {
    FileBytes there;
    if (!read_whole(path, shipped.size, &there)) return false;
    bool same = there.size == shipped.size && std::memcmp(there.data, shipped.data, shipped.size) == 0;
    release(&there);
    return same;
}

// mkdir -p: every missing folder on the way, with the permissions the umask leaves.
bool make_folders(const char* folder) {
    char path[PATH_MAX];
    if (std::snprintf(path, sizeof path, "%s", folder) >= static_cast<int>(sizeof path)) return false;
    for (char* p = path + 1; *p; ++p) {
        if (*p != '/') continue;
        *p = 0;
        if (mkdir(path, 0777) != 0 && errno != EEXIST) return false;
        *p = '/';
    }
    struct stat st;
    if (mkdir(path, 0777) != 0 && errno != EEXIST) return false;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Puts the shipped file name in the folder unless the folder holds the same bytes. FOLDER_FAILED
// only when the folder is left without the file.
int16_t install_file(const char* data_dir, const char* folder, const char* name, const char* program) {
    char from[PATH_MAX], to[PATH_MAX];
    if (!join(from, sizeof from, data_dir, name) || !join(to, sizeof to, folder, name)) {
        std::fprintf(stderr, "%s: the path of %s is too long\n", program, name);
        return FOLDER_FAILED;
    }
    FileBytes shipped;
    if (!read_whole(from, SHIPPED_FILE_MAX, &shipped)) {
        std::fprintf(stderr, "%s: cannot read the shipped %s in %s\n", program, name, data_dir);
        return FOLDER_FAILED;
    }
    int16_t result = FOLDER_FILLED;
    if (!same_bytes(to, shipped)) {
        WriteChunk chunk = {shipped.data, shipped.size};
        int error = 0;
        if (!write_file_safely(to, &chunk, 1, nullptr, &error)) {
            if (look_at_file(to) == READ_OK) {
                std::fprintf(stderr, "%s: cannot update %s in %s (%s): the one there is used\n", program, name,
                             folder, std::strerror(error));
            } else {
                std::fprintf(stderr, "%s: cannot put %s in %s (%s)\n", program, name, folder, std::strerror(error));
                result = FOLDER_FAILED;
            }
        }
    }
    release(&shipped);
    return result;
}

// The folder that holds the running program.
bool program_folder(char* out, size_t cap) {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return false;
    exe[n] = 0;
    char* slash = std::strrchr(exe, '/');
    if (!slash) return false;
    *slash = 0;
    return std::snprintf(out, cap, "%s", exe[0] ? exe : "/") < static_cast<int>(cap);
}

}  // namespace

bool game_folder_path(char* out, size_t cap) {
    auto set = [](const char* name) -> const char* {
        const char* v = std::getenv(name);
        return v && *v ? v : nullptr;
    };
    int n;
    if (const char* own = set("REDIZ_HOME")) {
        n = std::snprintf(out, cap, "%s", own);
    } else if (const char* data = set("XDG_DATA_HOME"); data && data[0] == '/') {
        n = std::snprintf(out, cap, "%s/rediz", data);
    } else {
        const char* home = set("HOME");
        if (!home) {
            const passwd* pw = getpwuid(getuid());
            home = pw && pw->pw_dir && pw->pw_dir[0] ? pw->pw_dir : nullptr;
        }
        if (!home) return false;
        n = std::snprintf(out, cap, "%s/.local/share/rediz", home);
    }
    return n > 0 && static_cast<size_t>(n) < cap;
}

bool installed_data_dir(const char* data_from_bin, char* out, size_t cap) {
    char bin[PATH_MAX];
    if (!data_from_bin || !*data_from_bin || !program_folder(bin, sizeof bin)) return false;
    if (!join(out, cap, bin, data_from_bin)) return false;
    char path[PATH_MAX];
    for (const char* name : shipped_file_names)
        if (!join(path, sizeof path, out, name) || look_at_file(path) != READ_OK) return false;
    return true;
}

int16_t fill_game_folder(const char* data_dir, const char* folder, const char* program, const char* scenario_dir) {
    if (!make_folders(folder)) {
        std::fprintf(stderr, "%s: cannot make the game folder %s (%s)\n", program, folder, std::strerror(errno));
        return FOLDER_FAILED;
    }
    const char* scenario_from = scenario_dir ? scenario_dir : data_dir;
    for (const char* name : shipped_file_names) {
        char there[PATH_MAX];
        // What a kill in an earlier fill left beside the file (the first fill writes the most).
        if (join(there, sizeof there, folder, name)) remove_stale_temporaries(there);
        // The scenario is the author's to change (with the editor), so an existing one is kept.
        const bool scenario = std::strcmp(name, "REDIZ.INI") == 0;
        if (scenario && join(there, sizeof there, folder, name) && look_at_file(there) == READ_OK) continue;
        if (install_file(scenario ? scenario_from : data_dir, folder, name, program) != FOLDER_FILLED)
            return FOLDER_FAILED;
    }
    for (const char* name : {SCENARIO_ABOUT_FILE, SCENARIO_DIFFICULTY_FILE}) {
        char shipped[PATH_MAX], there[PATH_MAX];
        if (join(there, sizeof there, folder, name)) remove_stale_temporaries(there);
        if (join(shipped, sizeof shipped, scenario_from, name) && look_at_file(shipped) == READ_OK)
            install_file(scenario_from, folder, name, program);
    }
    if (access(folder, W_OK) != 0)
        std::fprintf(stderr, "%s: %s cannot be written: the game will not be able to save\n", program, folder);
    return FOLDER_FILLED;
}

namespace {

// The campaign of a scenario played where the shipped data is the current folder: its own
// folder there, given the current folder's pictures and battlefields.
int16_t enter_local_campaign(const char* scenario, const char* program) {
    char folder[PATH_MAX];
    if (!scenario_name_fits(scenario) ||
        std::snprintf(folder, sizeof folder, "%s/%s", SCENARIOS_FOLDER, scenario) >= static_cast<int>(sizeof folder))
        return 0;
    char ini[PATH_MAX];
    if (!join(ini, sizeof ini, folder, "REDIZ.INI") || look_at_file(ini) != READ_OK) {
        std::fprintf(stderr, "%s: there is no scenario '%s' here ('%s --scenarios' lists them)\n", program, scenario,
                     program);
        return 0;
    }
    if (fill_game_folder(".", folder, program, folder) != FOLDER_FILLED) return 0;
    if (chdir(folder) != 0) {
        std::fprintf(stderr, "%s: cannot enter the campaign folder %s (%s)\n", program, folder, std::strerror(errno));
        return 0;
    }
    return 1;
}

}  // namespace

bool shipped_data_folder(const char* data_dir, char* out, size_t cap) {
    char installed[PATH_MAX];
    if (!data_dir) data_dir = installed_data_dir(REDIZ_DATA_FROM_BIN, installed, sizeof installed) ? installed : nullptr;
    if (!data_dir) return std::snprintf(out, cap, ".") < static_cast<int>(cap);
    if (text_language == SOURCE_LANGUAGE) return std::snprintf(out, cap, "%s", data_dir) < static_cast<int>(cap);
    return join(out, cap, data_dir, language_codes[text_language]);
}

int16_t enter_game_folder(const char* data_dir, bool file_given, const char* program, const char* scenario) {
    const char* slash = std::strrchr(program, '/');
    if (slash) program = slash + 1;
    char installed[PATH_MAX];
    if (!data_dir) {
        if (file_given || !installed_data_dir(REDIZ_DATA_FROM_BIN, installed, sizeof installed))
            return scenario ? enter_local_campaign(scenario, program) : 1;
        data_dir = installed;
    }
    char folder[PATH_MAX];
    if (!game_folder_path(folder, sizeof folder)) {
        std::fprintf(stderr, "%s: no home folder is known: set REDIZ_HOME to the game folder\n", program);
        return 0;
    }
    // Another language's edition has a game folder of its own, LANG/ in the game folder
    // (REDIZ_HOME's too: one folder for both would play the other edition's scenario and
    // rewrite its pictures at every change of language), filled from the shipped data's
    // LANG/: its scenario's names and its title. Its saved game keeps the names it was saved
    // with.
    char language_data[PATH_MAX];
    if (text_language != SOURCE_LANGUAGE) {
        const char* code = language_codes[text_language];
        if (!join(language_data, sizeof language_data, data_dir, code)) return 0;
        data_dir = language_data;
        char shared[PATH_MAX];
        std::snprintf(shared, sizeof shared, "%s", folder);
        if (!join(folder, sizeof folder, shared, code)) return 0;
    }
    char scenario_dir[PATH_MAX] = "";
    if (scenario) {
        char shipped[PATH_MAX], ini[PATH_MAX];
        if (!scenario_name_fits(scenario) ||
            std::snprintf(shipped, sizeof shipped, "%s/%s", data_dir, SCENARIOS_FOLDER) >= static_cast<int>(sizeof shipped) ||
            !join(scenario_dir, sizeof scenario_dir, shipped, scenario) || !join(ini, sizeof ini, scenario_dir, "REDIZ.INI") ||
            look_at_file(ini) != READ_OK) {
            std::fprintf(stderr, "%s: no scenario '%s' is shipped ('%s --scenarios' lists them)\n", program, scenario,
                         program);
            return 0;
        }
        // Each scenario's campaign has a folder of its own, so that its saved game is its own.
        char campaigns[PATH_MAX];
        if (!join(campaigns, sizeof campaigns, folder, SCENARIOS_FOLDER) || !join(folder, sizeof folder, campaigns, scenario))
            return 0;
    }
    if (fill_game_folder(data_dir, folder, program, scenario ? scenario_dir : nullptr) != FOLDER_FILLED) return 0;
    if (chdir(folder) != 0) {
        std::fprintf(stderr, "%s: cannot enter the game folder %s (%s)\n", program, folder, std::strerror(errno));
        return 0;
    }
    return 1;
}
