/*
 * Opens and closes connections to NATS. An open splits and checks the address list, fills the
 * libnats options, connects, and adds a JetStream context on request. The lobby's variant first
 * reads its password from a file, then takes the same path. The session is written only after
 * every stage has succeeded, so a failed open leaves it as it was.
 */
#include "online/nats_session.h"

#include <sys/stat.h>

#include <fstream>

bool split_nats_urls(const std::string& urls, std::vector<std::string>* out) {
    std::vector<std::string> list;
    size_t pos = 0;
    while (true) {
        size_t comma = urls.find(',', pos);
        std::string url = urls.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        // An empty list, a doubled comma and a trailing comma all end here: after "a," pos equals
        // the length, where substr still gives an empty text instead of throwing.
        if (url.empty()) return false;
        for (char c : url)
            if (c <= ' ' || c > '~') return false;
        if (url.find("://") == std::string::npos) url.insert(0, "nats://");
        list.push_back(url);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    *out = list;
    return true;
}

bool read_lobby_secret(const std::string& path, std::string* secret, std::string* why) {
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0) {
        if (why) *why = "the lobby's secret file " + (path.empty() ? std::string("(not named)") : path) + " is missing";
        return false;
    }
    // The mask covers all group and other bits: 0600 and 0400 pass, while 0640 leaves 040 and is
    // refused.
    if (!S_ISREG(st.st_mode) || (st.st_mode & 077) != 0) {
        if (why) *why = "the lobby's secret file " + path + " must be a plain file only its owner can read (mode 0600)";
        return false;
    }
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line) || line.empty()) {
        if (why) *why = "the lobby's secret file " + path + " cannot be read or is empty";
        return false;
    }
    // getline drops only the line feed, so a file with CRLF line ends would leave a carriage
    // return in the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    *secret = line;
    return true;
}

namespace {

std::string status_text(natsStatus s) {
    // libnats keeps the last error per thread, so this has to run on the thread whose call failed,
    // before further libnats calls.
    const char* last = nats_GetLastError(nullptr);
    std::string text = natsStatus_GetText(s);
    if (last && *last && text != last) text += std::string(" (") + last + ")";
    return text;
}

}  // namespace

NatsOpenResult nats_open(NatsSession* session, const std::string& urls, const std::string& user,
                         const std::string& password, const NatsConnectOptions& options, std::string* why) {
    std::vector<std::string> list;
    if (!split_nats_urls(urls, &list)) {
        if (why) *why = "not a list of NATS server addresses: '" + urls + "'";
        return nats_bad_urls;
    }
    // These pointers borrow the strings in list, which must stay unchanged while they are in use.
    std::vector<const char*> servers;
    servers.reserve(list.size());
    for (const std::string& url : list) servers.push_back(url.c_str());

    natsOptions* opts = nullptr;
    natsStatus s = natsOptions_Create(&opts);
    // From here each step runs only while s is NATS_OK, so the first failure skips the rest, the
    // connect included, and its status reaches the error branch below.
    if (s == NATS_OK) s = natsOptions_SetServers(opts, servers.data(), static_cast<int>(servers.size()));
    if (s == NATS_OK) s = natsOptions_SetUserInfo(opts, user.c_str(), password.c_str());
    if (s == NATS_OK) s = natsOptions_SetTimeout(opts, options.timeout_ms);
    if (s == NATS_OK) s = natsOptions_SetName(opts, options.name);
    // The servers in the order given: the first is the one nearest.
    if (s == NATS_OK) s = natsOptions_SetNoRandomize(opts, true);
    if (s == NATS_OK && options.on_error)
        s = natsOptions_SetErrorHandler(opts, options.on_error, options.on_error_closure);
    if (s == NATS_OK && options.keep_trying) {
        // -1 sets no limit on reconnect attempts, with 250 ms between them.
        s = natsOptions_SetMaxReconnect(opts, -1);
        if (s == NATS_OK) s = natsOptions_SetReconnectWait(opts, 250);
    } else if (s == NATS_OK) {
        s = natsOptions_SetMaxReconnect(opts, 5);
    }
    natsConnection* conn = nullptr;
    if (s == NATS_OK) s = natsConnection_Connect(&conn, opts);
    natsOptions_Destroy(opts);
    if (s != NATS_OK) {
        NatsOpenResult result = nats_failed;
        if (s == NATS_NO_SERVER) result = nats_unreachable;
        if (s == NATS_CONNECTION_AUTH_FAILED || s == NATS_NOT_PERMITTED) result = nats_refused;
        if (why) {
            if (result == nats_unreachable) *why = "no NATS server answers at " + urls;
            else if (result == nats_refused) *why = "the NATS server at " + urls + " refused user " + user;
            else *why = "cannot connect to " + urls + ": " + status_text(s);
        }
        natsConnection_Destroy(conn);
        return result;
    }
    jsCtx* js = nullptr;
    if (options.want_jetstream) {
        jsOptions jo;
        s = jsOptions_Init(&jo);
        if (s == NATS_OK) s = natsConnection_JetStream(&js, conn, &jo);
        if (s != NATS_OK) {
            if (why) *why = "no JetStream on " + urls + ": " + status_text(s);
            natsConnection_Destroy(conn);
            return nats_failed;
        }
    }
    session->conn = conn;
    session->js = js;
    return nats_opened;
}

NatsOpenResult nats_open_lobby(NatsSession* session, const std::string& urls, const std::string& secret_path,
                               const NatsConnectOptions& options, std::string* why) {
    std::string secret;
    if (!read_lobby_secret(secret_path, &secret, why)) return nats_bad_secret_file;
    return nats_open(session, urls, lobby_user, secret, options, why);
}

void nats_close(NatsSession* session, int timeout_ms) {
    if (session->conn) natsConnection_FlushTimeout(session->conn, timeout_ms);
    // The context goes before the connection it was made from. Nulling both pointers lets a second
    // close skip the flush and destroy only nulls, which libnats accepts.
    jsCtx_Destroy(session->js);
    natsConnection_Destroy(session->conn);
    session->js = nullptr;
    session->conn = nullptr;
}

void nats_library_close() { nats_CloseAndWait(2000); }
