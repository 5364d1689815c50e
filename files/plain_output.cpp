#include "files/plain_output.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/safe_read.h"

std::FILE* open_plain_output(const char* path, bool append, int16_t* kind) {
    // Looked at before it is opened, so that no device or FIFO is ever opened; opened without
    // waiting, in case another kind of file took the name in between, and looked at again
    // before anything of it is emptied.
    *kind = look_at_file(path);
    if (*kind != READ_OK && *kind != READ_CANNOT_OPEN) return nullptr;
    int fd = open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0), 0666);
    *kind = READ_CANNOT_OPEN;
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fstat(fd, &st) == 0)
            *kind = S_ISDIR(st.st_mode) ? READ_DIRECTORY : S_ISFIFO(st.st_mode) ? READ_FIFO
                  : S_ISSOCK(st.st_mode) ? READ_SOCKET : READ_DEVICE;
        close(fd);
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    if ((!append && ftruncate(fd, 0) != 0) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* f = fdopen(fd, append ? "a" : "w");
    if (!f) {
        close(fd);
        return nullptr;
    }
    *kind = READ_OK;
    return f;
}
