// A game's key log on a three-node cluster with three replicas: whichever node is killed while
// the log is being written (the stream's leader or a follower), every append that was
// acknowledged is kept, none is stored twice, and the writer goes on; a node that comes back
// catches up, so that a second fault on another node loses nothing either.
#include <gtest/gtest.h>
#include <nats/nats.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "online/key_log.h"
#include "online/key_log_stream.h"
#include "online/nats_session.h"
#include "tests/support/run_program.h"
#include "tests/support/shell_tools.h"

namespace {

const std::string cluster_script = std::string(REDIZ_SOURCE_DIR) + "/tests/online/support/nats_cluster.sh";

// The script's first line of output, "" when it failed; its exit status in *status.
std::string run_script(const std::string& args, int* status) {
    std::string out = test_dir() + "/script.out";
    *status = run_shell(cluster_script + " " + args + " > '" + out + "' 2>> '" + test_dir() + "/script.err'");
    std::string text = read_file(out);
    return trimmed(text.substr(0, text.find('\n')));
}

struct Cluster {
    std::string dir;
    std::string urls;
    bool up = false;
    int start(const std::string& where) {
        dir = where;
        int status = 0;
        urls = run_script("start '" + dir + "' 300", &status);
        up = status == 0;
        return status;
    }
    bool kill_node(int n) {
        int status = 0;
        run_script("kill '" + dir + "' " + std::to_string(n), &status);
        return status == 0;
    }
    bool restart_node(int n) {
        int status = 0;
        run_script("restart '" + dir + "' " + std::to_string(n), &status);
        return status == 0;
    }
    ~Cluster() {
        int status = 0;
        if (up) run_script("stop '" + dir + "'", &status);
    }
};

struct Client {
    natsConnection* nc = nullptr;
    jsCtx* js = nullptr;
    bool open(const std::string& urls) {
        std::vector<std::string> list;
        if (!split_nats_urls(urls, &list)) return false;
        std::vector<const char*> servers;
        for (const std::string& url : list) servers.push_back(url.c_str());
        natsOptions* opts = nullptr;
        if (natsOptions_Create(&opts) != NATS_OK) return false;
        natsOptions_SetServers(opts, servers.data(), static_cast<int>(servers.size()));
        natsOptions_SetMaxReconnect(opts, -1);
        natsOptions_SetReconnectWait(opts, 100);
        natsStatus s = natsConnection_Connect(&nc, opts);
        natsOptions_Destroy(opts);
        if (s != NATS_OK) {
            std::fprintf(stderr, "cannot connect to %s: %s\n", urls.c_str(), natsStatus_GetText(s));
            return false;
        }
        return natsConnection_JetStream(&js, nc, nullptr) == NATS_OK;
    }
    ~Client() {
        if (js != nullptr) jsCtx_Destroy(js);
        if (nc != nullptr) natsConnection_Destroy(nc);
    }
};

bool add_replicated_stream(jsCtx* js) {
    jsStreamConfig config;
    jsStreamConfig_Init(&config);
    config.Name = "REDIZ_GAME";
    const char* subjects[] = {"rediz.*.log"};
    config.Subjects = subjects;
    config.SubjectsLen = 1;
    config.Storage = js_FileStorage;
    config.Replicas = 3;
    jsStreamInfo* info = nullptr;
    jsErrCode error = jsErrCode(0);
    natsStatus s = js_AddStream(&info, js, &config, nullptr, &error);
    jsStreamInfo_Destroy(info);
    return s == NATS_OK;
}

// The stream's leader ("n1".."n3" → 1..3), 0 while it has none; *current: every replica is
// caught up with it.
int stream_leader(jsCtx* js, bool* current) {
    jsStreamInfo* info = nullptr;
    jsErrCode error = jsErrCode(0);
    int leader = 0;
    *current = false;
    if (js_GetStreamInfo(&info, js, "REDIZ_GAME", nullptr, &error) == NATS_OK && info->Cluster != nullptr &&
        info->Cluster->Leader != nullptr && std::sscanf(info->Cluster->Leader, "n%d", &leader) == 1) {
        *current = info->Cluster->ReplicasLen == 2;
        for (int i = 0; i < info->Cluster->ReplicasLen; ++i)
            if (!info->Cluster->Replicas[i]->Current || info->Cluster->Replicas[i]->Offline) *current = false;
    }
    jsStreamInfo_Destroy(info);
    return leader;
}

// Appends as one writer does through a fault: an append with no answer is sent again with
// the same expectation until it is answered (at most 30 s), so that it is stored once.
online::AppendResult append_through_faults(jsCtx* js, const std::string& subject, const std::string& line,
                                           uint64_t* last) {
    uint64_t sequence = 0;
    for (int attempt = 0; attempt < 300; ++attempt) {
        online::AppendResult r = online::append_record(js, subject, line, *last, "writer", sequence, 1000);
        if (r == online::AppendResult::appended) *last = sequence;
        if (r != online::AppendResult::failed) return r;
        usleep(100 * 1000);
    }
    return online::AppendResult::failed;
}

struct NodeFault {
    const char* name;
    bool leader;  // the stream's leader first, else a follower
};

class ClusterLog : public testing::TestWithParam<NodeFault> {};

TEST_P(ClusterLog, KillingAnyOneNodeLosesNoRecord) {
    if (!have_program("nats-server") || !have_program("curl")) GTEST_SKIP() << "no nats-server or curl here";
    Cluster cluster;
    int status = cluster.start(fresh_dir("cluster"));
    if (status == 77) GTEST_SKIP() << read_file(test_dir() + "/script.err");
    ASSERT_EQ(status, 0) << read_file(test_dir() + "/script.err");
    Client client;
    ASSERT_TRUE(client.open(cluster.urls)) << cluster.urls;
    ASSERT_TRUE(wait_for([&] { return add_replicated_stream(client.js); }, 100));

    const std::string subject = online::log_subject("0123456789ab");
    std::vector<std::string> written;
    uint64_t last = 0;
    int first_fault = 0, second_fault = 0;
    for (int i = 0; i < 60; ++i) {
        if (i == 20 || i == 40) {
            bool current = false;
            int leader = 0;
            // The second fault waits until the node that came back has caught up: a fault
            // before that would be two at once, which three replicas do not promise to survive.
            ASSERT_TRUE(
                wait_for([&] { return (leader = stream_leader(client.js, &current)) != 0 && current; }, 300))
                << "the stream has no leader with its replicas current";
            int victim = GetParam().leader ? leader : leader % 3 + 1;
            if (i == 40 && victim == first_fault) victim = victim % 3 + 1;
            ASSERT_TRUE(cluster.kill_node(victim));
            (i == 20 ? first_fault : second_fault) = victim;
        }
        if (i == 30) {
            ASSERT_TRUE(cluster.restart_node(first_fault));
        }
        std::string line = online::format_record(online::key_record(1 + i % 2, 0x1c0d + i));
        ASSERT_EQ(append_through_faults(client.js, subject, line, &last), online::AppendResult::appended)
            << "append " << i << " after killing node " << first_fault;
        written.push_back(line);
    }
    ASSERT_TRUE(cluster.restart_node(second_fault));

    // Read back through each node alone: every record once, in order.
    for (int n = 1; n <= 3; ++n) {
        Client reader;
        std::string url = run_script("url '" + cluster.dir + "' " + std::to_string(n), &status);
        ASSERT_TRUE(reader.open(url)) << url;
        online::LogContents log;
        ASSERT_TRUE(wait_for(
            [&] {
                return online::read_log(reader.js, subject, log) == online::ReadResult::read &&
                       log.lines.size() == written.size();
            },
            100))
            << "node " << n << " reads " << log.lines.size() << " records";
        EXPECT_EQ(log.lines, written) << "through node " << n;
        EXPECT_EQ(log.last_sequence, last);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ClusterLog,
                         testing::Values(NodeFault{"leader", true}, NodeFault{"follower", false}),
                         [](const testing::TestParamInfo<NodeFault>& fault) {
                             return std::string(fault.param.name);
                         });

}  // namespace
