// Small HTTP servers on 127.0.0.1 for the online tests.
//
// LoopbackServer: each connection's request line picks an answer by the path of its target
// (absolute or not); unknown paths get a 404. A request's body is read by its Content-Length
// before the answer goes. Every request line is kept, in order, and every whole request.
// Raw answers are sent byte for byte as given (garbage, refusals); while the server is held,
// answers wait until it is released.
//
// SilentServer: a listening socket that never answers: a request to it stays in flight
// until its own limits end it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fizz::test {

class LoopbackServer {
 public:
  // path -> body; each answered as a whole 200 answer with its length.
  explicit LoopbackServer(std::map<std::string, std::string> bodies) : bodies_(std::move(bodies)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::vector<std::string> paths() const {
    std::lock_guard<std::mutex> lock(m_);
    return paths_;
  }
  // Every request as it came: the request line, the headers and the body.
  std::vector<std::string> requests() const {
    std::lock_guard<std::mutex> lock(m_);
    return requests_;
  }
  // From now on path is answered with exactly these bytes.
  void answerRaw(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> lock(m_);
    raw_[path] = std::move(bytes);
  }
  // Answers wait while held.
  void hold() { held_ = true; }
  void release() { held_ = false; }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      std::string request;
      char buf[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      // The body, when the headers give its length.
      const size_t blank = request.find("\r\n\r\n");
      const size_t length = blank == std::string::npos ? 0 : contentLength(request.substr(0, blank));
      while (blank != std::string::npos && request.size() < blank + 4 + length) {
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      // "GET http://host:port/path HTTP/1.0": the path after the authority.
      const size_t space = request.find(' ');
      std::string target = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
      if (const size_t scheme = target.find("://"); scheme != std::string::npos)
        target = target.substr(target.find('/', scheme + 3));
      std::string path = target.substr(1);
      {
        std::lock_guard<std::mutex> lock(m_);
        paths_.push_back(path);
        requests_.push_back(request);
      }
      while (held_ && !stop_) ::poll(nullptr, 0, 5);
      std::string answer;
      {
        std::lock_guard<std::mutex> lock(m_);
        if (const auto raw = raw_.find(path); raw != raw_.end()) answer = raw->second;
      }
      if (answer.empty()) {
        const auto it = bodies_.find(path);
        answer = it == bodies_.end() ? std::string("HTTP/1.0 404 Not Found\r\n\r\n")
                                     : "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(it->second.size()) +
                                           "\r\n\r\n" + it->second;
      }
      ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(c);
    }
  }
  static size_t contentLength(const std::string& headers) {
    const size_t at = headers.find("\r\nContent-Length: ");
    return at == std::string::npos ? 0 : std::strtoul(headers.c_str() + at + 18, nullptr, 10);
  }
  std::map<std::string, std::string> bodies_, raw_;
  int fd_ = -1, port_ = 0;
  std::atomic<bool> stop_{false}, held_{false};
  mutable std::mutex m_;
  std::vector<std::string> paths_, requests_;
  std::thread thread_;
};

class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  std::string base() const { return std::string("http://127.0.0.1:") + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1, port_ = 0;
};

}  // namespace fizz::test
