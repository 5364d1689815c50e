// Many games side by side, each in a process of its own forked from the caller: a game keeps
// its whole state in process-wide tables and ends by leaving the program, so a process per
// game is the one way to play several at once without touching the game. A game's process
// reports through a pipe in messages of one fixed size; the caller's process reads them as
// the games go.
#pragma once
#include <cstddef>

// The cores of the machine (at least 1).
int machine_cores();

// Runs jobs 0..count-1, at most `parallel` at a time. In a job's process, start(job, fd)
// plays the game, writing messages of message_size bytes (at most what a pipe writes in one
// piece) to fd, and never returns. In the caller's process, message(job, bytes) is called for
// each message as it comes, and finished(job, ok) once the job's process has ended: ok when
// it left with status 0. A job's process ends with the caller's (killed included), so that no
// game plays on when its report is gone. Returns false when not a single process could be
// started.
bool run_game_processes(int count, int parallel, size_t message_size, void (*start)(int job, int fd),
                        void (*message)(int job, const void* bytes), void (*finished)(int job, bool ok));
