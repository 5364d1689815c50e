/*
 * Clears away what interrupted saves left beside a file. The target's path is split into folder
 * and base name, the folder is opened once, and its entries are checked and removed through that
 * one descriptor. A folder that cannot be opened counts as nothing removed.
 */
#include "files/stale_temporaries.h"

#include "files/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int remove_stale_temporaries(const char* target) {
    char folder[PATH_MAX];
    const char* slash = std::strrchr(target, '/');
    const char* base = slash ? slash + 1 : target;
    size_t folder_len = slash ? static_cast<size_t>(slash - target) : 0;
    if (!*base || folder_len >= sizeof folder) return 0;
    if (slash) {
        std::memcpy(folder, target, folder_len ? folder_len : 1);  // "/NAME": the root folder
        folder[folder_len ? folder_len : 1] = 0;
    } else {
        std::strcpy(folder, ".");
    }
    int dir_fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) return 0;
    // From here on dir owns dir_fd and closedir closes it; only a failed fdopendir leaves the
    // closing to this function.
    DIR* dir = fdopendir(dir_fd);
    if (!dir) {
        close(dir_fd);
        return 0;
    }
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    int removed = 0;
    while (dirent* e = readdir(dir)) {
        if (!is_temporary_of(e->d_name, base)) continue;
        struct stat st;
        if (fstatat(dir_fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
        // With a limit of 600 seconds, a file written 599 seconds ago stays and one written 600
        // seconds ago goes.
        if (st.st_mtim.tv_sec + STALE_TEMPORARY_SECONDS > now.tv_sec) continue;  // a save may be writing it
        if (unlinkat(dir_fd, e->d_name, 0) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}
