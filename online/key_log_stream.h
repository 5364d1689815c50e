// A game's key log in JetStream: reading it whole and appending a record to it. Every
// append expects the sequence of the log's last record, so that of two processes that both
// think they own a game only the first append lands: the other is refused and must stop, and
// the log never holds a key that the game that wrote it did not take.
#pragma once

#include <nats/nats.h>

#include <cstdint>
#include <string>
#include <vector>

namespace online {

enum class AppendResult {
    appended,  // stored; `sequence` is its sequence in the stream
    refused,   // the log has moved on: another process owns the game
    failed,    // no answer (the server or the connection): whether it was stored is unknown
};

// Appends one record's line to the log on `subject`, expecting its last record to be the
// one at `last_sequence` (0: the log must be empty). `writer` names the process that
// appends (unique to it); the message id is made from it and the expected sequence, so that
// the same writer's retry after a lost answer is recognised by the server as the same append
// rather than stored twice, while another writer's append with the same expectation is not
// mistaken for it and is refused.
AppendResult append_record(jsCtx* js, const std::string& subject, const std::string& line, uint64_t last_sequence,
                           const std::string& writer, uint64_t& sequence, int wait_ms = 5000);

struct LogContents {
    std::vector<std::string> lines;
    uint64_t last_sequence = 0;  // the stream sequence of the last record, 0 when empty
};

// `failed` covers a log whose stream is not there: a game that was never created reads as an
// empty log only where the stream exists.
enum class ReadResult { read, failed };

// Reads every record on `subject`, in order, with the sequence to expect on the next append.
ReadResult read_log(jsCtx* js, const std::string& subject, LogContents& out, int wait_ms = 5000);

}  // namespace online
