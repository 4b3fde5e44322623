// SPDX-License-Identifier: GPL-3.0-or-later
#include "web_server.h"

#include "feed_json.h"
#include "page_files.h"

#include <libwebsockets.h>

#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace zorvat {

namespace {

// A message framed once for every client: lws writes the frame header into the room before it.
using Frame = std::shared_ptr<std::string>;

Frame frameOf(QByteArrayView bytes) {
    auto f = std::make_shared<std::string>(LWS_PRE, '\0');
    f->append(bytes.data(), static_cast<std::size_t>(bytes.size()));
    return f;
}

// The largest message a client may send: a ping is a few dozen bytes.
constexpr std::size_t kClientMessageMax = 256;
constexpr std::size_t kHttpChunk = 16 * 1024;

// One feed client, on the server's thread.
struct Client {
    lws* wsi;
    std::deque<Frame> queue;
    // The last change it has, in the snapshot it started from or a message after it.
    std::uint64_t seen = 0;
    bool dropped = false;
};

// One HTTP reply being written.
struct Reply {
    QByteArray body;
    qsizetype sent = 0;
};

// What lws keeps per connection: the one or the other, never both.
struct Session {
    Client* client;
    Reply* reply;
};

int serve(lws* wsi, lws_callback_reasons reason, void* user, void* in, std::size_t len);

const lws_protocols kProtocols[] = {
    {"feed", serve, sizeof(Session), kClientMessageMax, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

// Enough descriptors for every client the server admits, where the system allows it.
void allowDescriptors(long wanted) {
#ifndef _WIN32
    rlimit r{};
    const auto want = static_cast<rlim_t>(wanted);
    if (getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < want) {
        r.rlim_cur = std::min(want, r.rlim_max);
        setrlimit(RLIMIT_NOFILE, &r);
    }
#else
    (void)wanted;
#endif
}

} // namespace

struct WebServer::Service {
    const std::map<std::string, PageFile> pages = builtInPages();
    std::atomic<int> viewers{0};

    // Handed over by the user-interface thread.
    std::mutex mutex;
    QByteArray latest;
    std::uint64_t latestChange = 0; // each hand-over is a change, numbered
    std::vector<std::pair<std::uint64_t, Frame>> pending;
    bool resync = false; // pending overflowed: every client gets the snapshot instead

    // The server's thread's own.
    WebServerOptions options;
    lws_context* context = nullptr;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread thread;
    std::set<Client*> clients;

    static Service& of(lws* wsi) {
        return *static_cast<Service*>(lws_context_user(lws_get_context(wsi)));
    }

    QByteArray snapshotNow() {
        std::lock_guard lock(mutex);
        return latest;
    }

    int http(lws* wsi, Session& session, const char* path) {
        // Whatever else comes (a body) is never read: the answer ends the connection.
        if (lws_hdr_total_length(wsi, WSI_TOKEN_GET_URI) <= 0) {
            lws_return_http_status(wsi, HTTP_STATUS_METHOD_NOT_ALLOWED, nullptr);
            return -1;
        }
        QByteArray body;
        const char* mime = "application/json";
        if (std::strcmp(path, "/stav.json") == 0) {
            body = snapshotNow();
        } else if (const auto it = pages.find(path); it != pages.end()) {
            body = it->second.body;
            mime = it->second.mime;
        } else {
            return status(wsi, HTTP_STATUS_NOT_FOUND);
        }
        unsigned char headers[LWS_PRE + 512];
        unsigned char* start = headers + LWS_PRE;
        unsigned char* p = start;
        unsigned char* end = headers + sizeof headers - 1;
        static const char noStore[] = "no-store";
        static const char noSniff[] = "nosniff";
        if (lws_add_http_common_headers(wsi, HTTP_STATUS_OK, mime,
                                        static_cast<lws_filepos_t>(body.size()), &p, end) ||
            lws_add_http_header_by_name(
                wsi, reinterpret_cast<const unsigned char*>("cache-control:"),
                reinterpret_cast<const unsigned char*>(noStore), sizeof noStore - 1, &p, end) ||
            lws_add_http_header_by_name(
                wsi, reinterpret_cast<const unsigned char*>("x-content-type-options:"),
                reinterpret_cast<const unsigned char*>(noSniff), sizeof noSniff - 1, &p, end) ||
            lws_finalize_write_http_header(wsi, start, &p, end))
            return -1;
        delete session.reply;
        session.reply = new Reply{std::move(body)};
        lws_callback_on_writable(wsi);
        return 0;
    }

    static int status(lws* wsi, unsigned code) {
        if (lws_return_http_status(wsi, code, nullptr))
            return -1;
        return lws_http_transaction_completed(wsi) ? -1 : 0;
    }

    int writeHttp(lws* wsi, Session& session) {
        Reply* r = session.reply;
        if (!r)
            return 0;
        const std::size_t left = static_cast<std::size_t>(r->body.size() - r->sent);
        const std::size_t n = std::min(left, kHttpChunk);
        std::string buffer(LWS_PRE + n, '\0');
        std::memcpy(buffer.data() + LWS_PRE, r->body.constData() + r->sent, n);
        const bool last = n == left;
        if (lws_write(wsi, reinterpret_cast<unsigned char*>(buffer.data()) + LWS_PRE, n,
                      last ? LWS_WRITE_HTTP_FINAL : LWS_WRITE_HTTP) < static_cast<int>(n))
            return -1;
        r->sent += static_cast<qsizetype>(n);
        if (!last) {
            lws_callback_on_writable(wsi);
            return 0;
        }
        delete r;
        session.reply = nullptr;
        return lws_http_transaction_completed(wsi) ? -1 : 0;
    }

    // Only the feed's path upgrades, and only while there is room.
    bool admit(lws* wsi) const {
        char uri[16] = {};
        if (lws_hdr_copy(wsi, uri, sizeof uri, WSI_TOKEN_GET_URI) < 0 ||
            std::strcmp(uri, "/feed") != 0)
            return false;
        return static_cast<int>(clients.size()) < options.maxClients;
    }

    // The snapshot first; of the messages still on their way, only those after it follow.
    void joined(lws* wsi, Session& session) {
        auto* c = new Client{wsi, {}};
        {
            std::lock_guard lock(mutex);
            c->queue.push_back(frameOf(latest));
            c->seen = latestChange;
        }
        session.client = c;
        clients.insert(c);
        viewers.store(static_cast<int>(clients.size()));
        lws_callback_on_writable(wsi);
    }

    void left(Session& session) {
        if (!session.client)
            return;
        clients.erase(session.client);
        delete session.client;
        session.client = nullptr;
        viewers.store(static_cast<int>(clients.size()));
    }

    // A client that cannot keep up is let go: the others never wait for it, and it comes back
    // to the snapshot.
    void queue(Client& c, Frame f) {
        if (c.dropped)
            return;
        if (static_cast<int>(c.queue.size()) >= options.queueLimit) {
            c.dropped = true;
            c.queue.clear();
            lws_set_timeout(c.wsi, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
            return;
        }
        c.queue.push_back(std::move(f));
        lws_callback_on_writable(c.wsi);
    }

    int writeFeed(Session& session) {
        Client* c = session.client;
        if (!c || c->dropped || c->queue.empty())
            return 0;
        const Frame f = c->queue.front();
        c->queue.pop_front();
        const std::size_t n = f->size() - LWS_PRE;
        if (lws_write(c->wsi, reinterpret_cast<unsigned char*>(f->data()) + LWS_PRE, n,
                      LWS_WRITE_TEXT) < static_cast<int>(n))
            return -1;
        if (!c->queue.empty())
            lws_callback_on_writable(c->wsi);
        return 0;
    }

    // A ping gets its pong; anything else is ignored, anything too big ends the connection.
    int received(lws* wsi, Session& session, const void* in, std::size_t len) {
        if (!lws_is_first_fragment(wsi) || !lws_is_final_fragment(wsi) ||
            lws_remaining_packet_payload(wsi) > 0 || len > kClientMessageMax)
            return -1;
        if (!session.client || lws_frame_is_binary(wsi))
            return 0;
        if (const auto pong =
                answerTo(QByteArrayView(static_cast<const char*>(in), static_cast<qsizetype>(len)),
                         QDateTime::currentMSecsSinceEpoch()))
            queue(*session.client, frameOf(*pong));
        return 0;
    }

    // On the server's thread, woken by the user-interface thread.
    void takeOver() {
        std::vector<std::pair<std::uint64_t, Frame>> frames;
        {
            std::lock_guard lock(mutex);
            frames.swap(pending);
            if (std::exchange(resync, false))
                frames = {{latestChange, frameOf(latest)}};
        }
        for (const auto& [change, f] : frames)
            for (Client* c : std::vector<Client*>(clients.begin(), clients.end()))
                if (change > c->seen) {
                    c->seen = change;
                    queue(*c, f);
                }
    }

    void run() {
        while (!stopping.load())
            lws_service(context, 0);
    }
};

namespace {

int serve(lws* wsi, lws_callback_reasons reason, void* user, void* in, std::size_t len) {
    auto* session = static_cast<Session*>(user);
    switch (reason) {
    case LWS_CALLBACK_HTTP:
        return WebServer::Service::of(wsi).http(wsi, *session, static_cast<const char*>(in));
    case LWS_CALLBACK_HTTP_WRITEABLE:
        return WebServer::Service::of(wsi).writeHttp(wsi, *session);
    case LWS_CALLBACK_CLOSED_HTTP:
        if (session) {
            delete session->reply;
            session->reply = nullptr;
        }
        break;
    case LWS_CALLBACK_FILTER_PROTOCOL_CONNECTION:
        return WebServer::Service::of(wsi).admit(wsi) ? 0 : -1;
    case LWS_CALLBACK_ESTABLISHED:
        WebServer::Service::of(wsi).joined(wsi, *session);
        return 0;
    case LWS_CALLBACK_SERVER_WRITEABLE:
        return WebServer::Service::of(wsi).writeFeed(*session);
    case LWS_CALLBACK_RECEIVE:
        return WebServer::Service::of(wsi).received(wsi, *session, in, len);
    case LWS_CALLBACK_CLOSED:
        WebServer::Service::of(wsi).left(*session);
        return 0;
    case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
        if (lws_context* c = lws_get_context(wsi))
            static_cast<WebServer::Service*>(lws_context_user(c))->takeOver();
        return 0;
    default:
        break;
    }
    return lws_callback_http_dummy(wsi, reason, user, in, len);
}

} // namespace

WebServer::WebServer() : s_(std::make_unique<Service>()) {
    // What goes wrong reaches the timekeeper as our own message, or is a client's fault.
    lws_set_log_level(0, nullptr);
}

WebServer::~WebServer() {
    stop();
}

std::optional<QString> WebServer::start(const WebServerOptions& options) {
    stop();
    s_->options = options;
    allowDescriptors(options.maxClients + 256L);

    lws_context_creation_info context{};
    context.options = LWS_SERVER_OPTION_EXPLICIT_VHOSTS;
    context.user = s_.get();
    context.fd_limit_per_thread = static_cast<unsigned>(options.maxClients) + 128;
    // Headers: a few kB each, taken as requests come and held only briefly, so that clients
    // that send half a request hold up nobody until they time out.
    context.max_http_header_data = 4096;
    context.max_http_header_pool =
        static_cast<unsigned short>(std::min(options.maxClients + 64, 4096));
    s_->context = lws_create_context(&context);
    if (!s_->context)
        return QStringLiteral("Tabuli v síti se nepodařilo spustit.");

    // A feed client that stops answering the server's pings is let go.
    static const lws_retry_bo_t idle = {nullptr, 0, 0, 30, 60, 0};
    lws_context_creation_info vhost{};
    vhost.port = options.port;
    vhost.protocols = kProtocols;
    vhost.options = LWS_SERVER_OPTION_FAIL_UPON_UNABLE_TO_BIND |
                    (options.localOnly ? LWS_SERVER_OPTION_DISABLE_IPV6 : 0);
    vhost.iface = options.localOnly ? "127.0.0.1" : nullptr;
    vhost.timeout_secs = 10;
    vhost.timeout_secs_ah_idle = 5;
    vhost.keepalive_timeout = 5;
    vhost.retry_and_idle_policy = &idle;
    vhost.server_string = "Zorvat";
    lws_vhost* v = lws_create_vhost(s_->context, &vhost);
    if (!v) {
        lws_context_destroy(s_->context);
        s_->context = nullptr;
        return QStringLiteral("Port %1 je obsazený jiným programem, tabule v síti neběží. "
                              "Zvolte jiný port.")
            .arg(options.port);
    }
    s_->port = lws_get_vhost_listen_port(v);
    s_->stopping = false;
    {
        std::lock_guard lock(s_->mutex);
        s_->pending.clear();
        s_->resync = false;
    }
    s_->thread = std::thread([s = s_.get()] { s->run(); });
    return std::nullopt;
}

void WebServer::stop() {
    if (!s_->context)
        return;
    s_->stopping = true;
    lws_cancel_service(s_->context);
    s_->thread.join();
    lws_context_destroy(s_->context);
    s_->context = nullptr;
    s_->port = 0;
    s_->clients.clear();
    s_->viewers = 0;
}

bool WebServer::running() const {
    return s_->context != nullptr;
}

int WebServer::port() const {
    return s_->port;
}

int WebServer::viewers() const {
    return s_->viewers.load();
}

void WebServer::board(const QByteArray& message, const QByteArray& snapshot) {
    handOver(&message, snapshot);
}

void WebServer::results(const QByteArray& message, const QByteArray& snapshot) {
    handOver(&message, snapshot);
}

void WebServer::snapshot(const QByteArray& snapshot) {
    handOver(nullptr, snapshot);
}

// A server thread that has not taken the last ones yet gets the snapshot in their place; a
// stopped server keeps only the snapshot.
void WebServer::handOver(const QByteArray* message, const QByteArray& snapshot) {
    const bool serving = s_->context != nullptr;
    {
        std::lock_guard lock(s_->mutex);
        s_->latest = snapshot;
        ++s_->latestChange;
        if (!serving) {
            s_->pending.clear();
        } else if (!message || static_cast<int>(s_->pending.size()) >= s_->options.queueLimit) {
            s_->pending.clear();
            s_->resync = true;
        } else {
            s_->pending.emplace_back(s_->latestChange, frameOf(*message));
        }
    }
    if (serving)
        lws_cancel_service(s_->context);
}

} // namespace zorvat
