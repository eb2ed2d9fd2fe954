// A scripted HTTP server on 127.0.0.1 for the updater's tests: each path answers in one of
// the ways a server can behave or misbehave. Every connection has a thread of its own (a
// stalled answer must not hold up the next request) and every answer ends by itself
// within a few seconds, or as soon as the client hangs up or the server is destroyed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace updatetest {

enum class Answer {
  Whole,        // 200 with its Content-Length
  NoLength,     // 200 without Content-Length, the body, then the connection closes
  Short,        // announces the body's length, sends half of it, closes
  Stall,        // announces the length, sends half, then sends nothing more
  Endless,      // no Content-Length, bytes until the client gives up
  HugeEndless,  // announces 10 GiB, bytes until the client gives up
};

struct Reply {
  Answer answer = Answer::Whole;
  std::string body;
};

class TestServer {
 public:
  explicit TestServer(std::map<std::string, Reply> replies) : replies_(std::move(replies)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~TestServer() {
    stop_ = true;
    thread_.join();
    for (auto& t : connections_) t.join();
    ::close(fd_);
  }
  std::string base() const { return std::string("http://127.0.0.1:") + std::to_string(port_) + "/"; }
  std::vector<std::string> paths() const {
    std::lock_guard<std::mutex> lock(m_);
    return paths_;
  }

 private:
  using Clock = std::chrono::steady_clock;

  void serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c >= 0) connections_.emplace_back([this, c] { answer(c); });
    }
  }

  bool sendAll(int c, const std::string& s) {
    return ::send(c, s.data(), s.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(s.size());
  }

  void answer(int c) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    std::string path = request.size() > 5 ? request.substr(5, request.find(' ', 5) - 5) : "";
    {
      std::lock_guard<std::mutex> lock(m_);
      paths_.push_back(path);
    }
    const auto it = replies_.find(path);
    if (it == replies_.end()) {
      sendAll(c, "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
      ::close(c);
      return;
    }
    const std::string& body = it->second.body;
    const std::string ok = "HTTP/1.0 200 OK\r\n";
    const std::string length = std::string("Content-Length: ") + std::to_string(body.size()) + "\r\n\r\n";
    const auto until = Clock::now() + std::chrono::seconds(10);
    switch (it->second.answer) {
      case Answer::Whole:
        sendAll(c, ok + length + body);
        break;
      case Answer::NoLength:
        sendAll(c, ok + "\r\n" + body);
        break;
      case Answer::Short:
        sendAll(c, ok + length + body.substr(0, body.size() / 2));
        break;
      case Answer::Stall:
        sendAll(c, ok + length + body.substr(0, body.size() / 2));
        while (!stop_ && Clock::now() < until) {
          pollfd p{c, POLLIN, 0};
          if (::poll(&p, 1, 20) > 0 && ::recv(c, buf, sizeof buf, 0) <= 0) break;  // the client gave up
        }
        break;
      case Answer::Endless:
      case Answer::HugeEndless: {
        sendAll(c, it->second.answer == Answer::Endless ? ok + "\r\n"
                                                        : ok + "Content-Length: 10737418240\r\n\r\n");
        const std::string chunk(64 * 1024, 'z');
        while (!stop_ && Clock::now() < until && sendAll(c, chunk)) {
        }
        break;
      }
    }
    ::close(c);
  }

  std::map<std::string, Reply> replies_;
  int fd_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex m_;
  std::vector<std::string> paths_;
  std::vector<std::thread> connections_;  // touched by the accepting thread only, joined after it
  std::thread thread_;
};

}  // namespace updatetest
