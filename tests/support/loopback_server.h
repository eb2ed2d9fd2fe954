// A small HTTP server on 127.0.0.1 for the online tests: each connection's request line
// picks an answer by the path of its target (absolute or not); unknown paths get a 404.
// Every request line is kept, in order.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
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
      // "GET http://host:port/path HTTP/1.0": the path after the authority.
      std::string target = request.substr(4, request.find(' ', 4) - 4);
      if (const size_t scheme = target.find("://"); scheme != std::string::npos)
        target = target.substr(target.find('/', scheme + 3));
      std::string path = target.substr(1);
      {
        std::lock_guard<std::mutex> lock(m_);
        paths_.push_back(path);
      }
      const auto it = bodies_.find(path);
      std::string answer = it == bodies_.end() ? std::string("HTTP/1.0 404 Not Found\r\n\r\n")
                                               : "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(it->second.size()) +
                                                     "\r\n\r\n" + it->second;
      ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(c);
    }
  }
  std::map<std::string, std::string> bodies_;
  int fd_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex m_;
  std::vector<std::string> paths_;
  std::thread thread_;
};

}  // namespace fizz::test
