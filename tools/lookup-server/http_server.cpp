#include "http_server.h"

#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <memory>
#include <thread>
#include <vector>

#include "guarded_server.h"
#include "search_text.h"

namespace kestro::lookup {

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void Send(httplib::Response& res, ServiceReply reply) {
    res.status = reply.status;
    // Moved rather than copied in (set_content would copy the body).
    res.body = std::move(reply.body);
    res.headers.erase("Content-Type");
    res.set_header("Content-Type", reply.contentType);
    for (const auto& [name, value] : reply.headers) res.set_header(name.c_str(), value);
}

// The host part of a Host header ("127.0.0.1", "[::1]", "localhost"), without its port.
std::string HostName(const std::string& host) {
    if (!host.empty() && host.front() == '[') return host.substr(0, host.find(']') + 1);
    return host.substr(0, host.find(':'));
}

// Stops a server, waiting a moment for its accept loop to start if it has not yet (stop() does
// nothing before it).
void StopOnceRunning(httplib::Server& server) {
    for (int i = 0; i < 1000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.stop();
}

}  // namespace

bool Serve(LookupService& service, const ListenOptions& options, const TlsContext* tls,
           const std::function<void(const std::string&)>& ready, int& failedPort) {
    // SIGINT and SIGTERM are taken by a thread of their own, which stops the server; blocked here
    // before the server's threads start, so that every one of them inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    ConnectionLimits limits;
    if (options.threads > 0) limits.threads = static_cast<std::size_t>(options.threads);
    limits.waiting = options.waitingConnections > 0 ? static_cast<std::size_t>(options.waitingConnections)
                                                    : 4 * limits.threads;
    limits.connectionsPerAddress = options.connectionsPerAddress;
    limits.stream.requestTime = std::chrono::seconds(options.requestSeconds);
    limits.keepAlive = std::chrono::seconds(options.keepAliveSeconds);
    const auto refusal = [](int status, const std::string& reason) { return LookupService::ErrorReply(status, reason).body; };

    std::string base = options.basePath;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (!base.empty() && base.front() != '/') base = "/" + base;
    const std::string lowerBase = Lower(base);
    const std::string bindHost = options.bind.find(':') != std::string::npos ? "[" + options.bind + "]" : options.bind;

    // One server per port: plain HTTP, HTTPS, or both side by side (each with its own workers).
    struct Listener {
        std::unique_ptr<GuardedServer> server;
        bool secure;
        int port;
    };
    std::vector<Listener> listeners;
    if (ServesPlain(options))
        listeners.push_back({std::make_unique<GuardedServer>(limits, refusal), false, options.port});
    if (ServesTls(options) && tls)
        listeners.push_back({std::make_unique<GuardedServer>(limits, refusal, tls->Context()), true,
                             options.tlsPort >= 0 ? options.tlsPort : options.port});
    // The HTTPS port, once bound, for the plain server's redirects of the account pages.
    int securePort = -1;

    const auto handlerFor = [&](bool secure) {
        return [&, secure](const httplib::Request& req, httplib::Response& res) {
            std::string path = Lower(req.path);
            if (path.compare(0, lowerBase.size(), lowerBase) != 0 ||
                (path.size() > lowerBase.size() && path[lowerBase.size()] != '/')) {
                Send(res, LookupService::ErrorReply(404, "No such page on this server."));
                return;
            }
            ServiceRequest request;
            request.page = path.substr(lowerBase.size());
            if (req.method == "POST") {
                // The library puts a posted form's fields among the query's values: the query alone is
                // read from the request line.
                const size_t question = req.target.find('?');
                httplib::Params query;
                if (question != std::string::npos) httplib::detail::parse_query_text(req.target.substr(question + 1), query);
                for (const auto& [key, value] : query) request.params.emplace_back(key, value);
            } else {
                for (const auto& [key, value] : req.params) request.params.emplace_back(key, value);
            }
            const std::string host = req.has_header("Host") ? req.get_header_value("Host") : bindHost;
            request.serverAddress = (secure ? "https://" : "http://") + host + base;
            request.secure = secure;
            if (!secure && securePort >= 0)
                request.secureAddress = "https://" + HostName(host) + ":" + std::to_string(securePort) + base;
            request.clientAddress = req.remote_addr;
            request.method = req.method;
            request.cookie = req.get_header_value("Cookie");
            request.origin = req.get_header_value("Origin");
            request.fetchSite = req.get_header_value("Sec-Fetch-Site");
            request.basePath = base;
            if (req.method == "POST" && req.is_multipart_form_data()) {
                // The message forms: their text goes as it is (the library takes at most 8 KB of a form
                // sent URL-encoded, a message's characters encoded so up to three times that).
                for (const auto& [name, field] : req.files) request.form.emplace_back(name, field.content);
            } else if (req.method == "POST" &&
                       req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
                httplib::Params form;
                httplib::detail::parse_query_text(req.body, form);
                for (const auto& [key, value] : form) request.form.emplace_back(key, value);
            }
            Send(res, service.Handle(request));
        };
    };
    // Whatever the library refuses before a page is reached (an address too long, another method, a
    // broken request line) still gets a reply the client can read.
    const httplib::Server::HandlerWithResponse onError = [](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        Send(res, LookupService::ErrorReply(res.status, "The request could not be read (HTTP status " +
                                                             std::to_string(res.status) + ")."));
        return httplib::Server::HandlerResponse::Handled;
    };

    for (Listener& l : listeners) {
        GuardedServer& server = *l.server;
        // The library's default options set SO_REUSEPORT, with which a second server binds a port
        // another one already listens on and the kernel splits the connections between the two.
        // SO_REUSEADDR alone still lets a restarted server bind at once (while the last one's
        // connections linger in TIME_WAIT), and a port that is listened on stays refused.
        server.set_socket_options([](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        server.Get(".*", handlerFor(l.secure));
        // The account's web pages take forms.
        server.Post(".*", handlerFor(l.secure));
        server.set_error_handler(onError);
        if (l.port == 0) {
            l.port = server.bind_to_any_port(options.bind);
            if (l.port < 0) {
                failedPort = 0;
                return false;
            }
        } else if (!server.bind_to_port(options.bind, l.port)) {
            failedPort = l.port;
            return false;
        }
        if (l.secure) securePort = l.port;
    }

    std::mutex endMutex;
    std::condition_variable endWake;
    bool ended = false;
    const auto allRunning = [&] {
        for (const Listener& l : listeners)
            if (!l.server->is_running()) return false;
        return true;
    };
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        std::unique_lock<std::mutex> lock(endMutex);
        // A signal can come between "Listening" and the start of the accept loops, when stop() does
        // nothing and a server would run on: wait until they run (or have ended for another reason).
        while (!allRunning() && !ended) endWake.wait_for(lock, std::chrono::milliseconds(1));
        if (ended) return;
        for (Listener& l : listeners) l.server->stop();
        // The servers end when their connections are done, and a client that keeps its connection
        // open between requests holds one for up to the keep-alive timeout. After a moment the
        // service writes what it holds and the process ends without waiting for them.
        if (endWake.wait_for(lock, std::chrono::seconds(1), [&] { return ended; })) return;
        lock.unlock();
        service.Stop();
        std::_Exit(0);
    });
    for (const Listener& l : listeners)
        ready((l.secure ? "https://" : "http://") + bindHost + ":" + std::to_string(l.port) + base);
    // Each server on a thread of its own; when one ends (a stop, or its socket failed), so do the others.
    std::vector<std::thread> running;
    for (std::size_t i = 1; i < listeners.size(); ++i)
        running.emplace_back([&, i] {
            listeners[i].server->listen_after_bind();
            StopOnceRunning(*listeners[0].server);
        });
    listeners[0].server->listen_after_bind();
    for (std::size_t i = 1; i < listeners.size(); ++i) StopOnceRunning(*listeners[i].server);
    for (std::thread& t : running) t.join();
    {
        std::lock_guard<std::mutex> lock(endMutex);
        ended = true;
    }
    endWake.notify_all();
    // Wake the stopper when the server ended for another reason.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return true;
}

}  // namespace kestro::lookup
