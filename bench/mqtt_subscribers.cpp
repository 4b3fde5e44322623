// SPDX-License-Identifier: GPL-3.0-or-later
// Subscribers for bench/mqtt_bench.py: COUNT clients of the broker at 127.0.0.1:PORT, each
// subscribed to FILTER, served by one thread. Prints "READY" once all are subscribed, then for
// each message the first client gets "MSG <CLOCK_MONOTONIC ns> <topic> <messages all clients
// got so far> <payload>" (the feed's JSON is one line); ends when stdin closes.
#include <mosquitto.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Seconds and nanoseconds folded into one count: 2 s and 5 ns give 2000000005.
long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Every client gets this same object as user data. The callbacks run inside the loop calls on this
// one thread, so the counters are touched from one thread only.
struct Bench {
    std::string filter;
    int subscribed = 0;
    long long received = 0;
    // Only this client's messages are printed. It is set once all clients are connected.
    mosquitto* first = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PORT FILTER COUNT\n", argv[0]);
        return 2;
    }
    const int port = std::atoi(argv[1]);
    Bench bench{argv[2]};
    const int count = std::atoi(argv[3]);
    mosquitto_lib_init();
    std::vector<mosquitto*> clients;
    for (int i = 0; i < count; ++i) {
        mosquitto* m = mosquitto_new(nullptr, true, &bench);
        // The lambdas capture nothing, so they convert to the plain function pointers libmosquitto
        // takes. The subscription follows only a successful connect.
        mosquitto_connect_callback_set(m, [](mosquitto* m, void* b, int rc) {
            if (rc == 0)
                mosquitto_subscribe(m, nullptr, static_cast<Bench*>(b)->filter.c_str(), 0);
        });
        // Counts subscription acknowledgements; READY waits until the count equals COUNT.
        mosquitto_subscribe_callback_set(m, [](mosquitto*, void* b, int, int, const int*) {
            ++static_cast<Bench*>(b)->subscribed;
        });
        mosquitto_message_callback_set(m, [](mosquitto* m, void* b, const mosquitto_message* msg) {
            auto* bench = static_cast<Bench*>(b);
            // Counts across all clients, so with 3 clients and 2 messages the second printed line
            // shows 6 at most.
            ++bench->received;
            if (m == bench->first) {
                std::printf("MSG %lld %s %lld %.*s\n", monotonicNs(), msg->topic, bench->received,
                            msg->payloadlen, static_cast<const char*>(msg->payload));
                std::fflush(stdout);
            }
        });
        if (mosquitto_connect(m, "127.0.0.1", port, 60) != MOSQ_ERR_SUCCESS) {
            std::fprintf(stderr, "client %d could not connect\n", i);
            return 1;
        }
        clients.push_back(m);
    }
    bench.first = clients.front();
    bool ready = false;
    long long lastMisc = 0;
    for (;;) {
        // fds[0] is stdin and fds[i + 1] belongs to clients[i]. The list is rebuilt on every pass
        // because want_write changes.
        std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
        for (mosquitto* m : clients)
            fds.push_back({mosquitto_socket(m),
                           static_cast<short>(POLLIN | (mosquitto_want_write(m) ? POLLOUT : 0)),
                           0});
        // A 100 ms time-out keeps the once-a-second keepalive step running when nothing arrives.
        if (poll(fds.data(), fds.size(), 100) < 0)
            return 1;
        if (fds[0].revents) {
            char buffer[64];
            // The input itself is ignored; only end of file or an error stops the loop.
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break;
        }
        for (std::size_t i = 0; i < clients.size(); ++i) {
            const short r = fds[i + 1].revents;
            // Hang-up and error also go to loop_read, so libmosquitto notices the broken
            // connection.
            if (r & (POLLIN | POLLHUP | POLLERR))
                mosquitto_loop_read(clients[i], 1);
            if (r & POLLOUT)
                mosquitto_loop_write(clients[i], 1);
        }
        // loop_misc does the keepalive pings and time-outs; once a second is well within the 60 s
        // keepalive.
        if (monotonicNs() - lastMisc > 1000000000LL) {
            lastMisc = monotonicNs();
            for (mosquitto* m : clients)
                mosquitto_loop_misc(m);
        }
        if (!ready && bench.subscribed == count) {
            ready = true;
            std::printf("READY\n");
            std::fflush(stdout);
        }
    }
    for (mosquitto* m : clients)
        mosquitto_destroy(m);
    return 0;
}
