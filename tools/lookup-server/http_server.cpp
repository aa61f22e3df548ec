#include "http_server.h"

#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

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

}  // namespace

bool Serve(LookupService& service, const ListenOptions& options, const std::function<void(const std::string&)>& ready) {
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
    GuardedServer server(limits, [](int status, const std::string& reason) {
        return LookupService::ErrorReply(status, reason).body;
    });
    // The library's default options set SO_REUSEPORT, with which a second server binds a port another
    // one already listens on and the kernel splits the connections between the two. SO_REUSEADDR
    // alone still lets a restarted server bind at once (while the last one's connections linger in
    // TIME_WAIT), and a port that is listened on stays refused.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    std::string base = options.basePath;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (!base.empty() && base.front() != '/') base = "/" + base;
    const std::string lowerBase = Lower(base);

    const auto handler = [&](const httplib::Request& req, httplib::Response& res) {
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
        request.serverAddress = "http://" + req.get_header_value("Host") + base;
        request.clientAddress = req.remote_addr;
        request.method = req.method;
        request.cookie = req.get_header_value("Cookie");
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
    server.Get(".*", handler);
    // The account's web pages take forms.
    server.Post(".*", handler);
    // Whatever the library refuses before a page is reached (an address too long, another method, a
    // broken request line) still gets a reply the client can read.
    const httplib::Server::HandlerWithResponse onError = [](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        Send(res, LookupService::ErrorReply(res.status, "The request could not be read (HTTP status " +
                                                             std::to_string(res.status) + ")."));
        return httplib::Server::HandlerResponse::Handled;
    };
    server.set_error_handler(onError);

    int port = options.port;
    if (port == 0) {
        port = server.bind_to_any_port(options.bind);
        if (port < 0) return false;
    } else if (!server.bind_to_port(options.bind, port)) {
        return false;
    }

    std::mutex endMutex;
    std::condition_variable endWake;
    bool ended = false;
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        std::unique_lock<std::mutex> lock(endMutex);
        // A signal can come between "Listening" and the start of the accept loop, when stop() does
        // nothing and the server would run on: wait until it runs (or has ended for another reason).
        while (!server.is_running() && !ended) endWake.wait_for(lock, std::chrono::milliseconds(1));
        if (ended) return;
        server.stop();
        // The server ends when its connections are done, and a client that keeps its connection open
        // between requests holds one for up to the keep-alive timeout. After a moment the service
        // writes what it holds and the process ends without waiting for them.
        if (endWake.wait_for(lock, std::chrono::seconds(1), [&] { return ended; })) return;
        lock.unlock();
        service.Stop();
        std::_Exit(0);
    });
    const std::string host = options.bind.find(':') != std::string::npos ? "[" + options.bind + "]" : options.bind;
    ready("http://" + host + ":" + std::to_string(port) + base);
    server.listen_after_bind();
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
