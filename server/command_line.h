// fizzserver's command line: serving, or one admin command on the same storage.
//
//   fizzserver [--port P] [--bind ADDR] [--data DIR] [--database URL] [--threads N]
//   fizzserver admin list|remove ID|news FILE|version N|updinfo FILE|update ZIP SIG
//              [--data DIR | --database URL]
//   fizzserver --help | --version
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "level_server.h"
#include "storage.h"

namespace fizz::server {

enum class Command { Serve, Admin, Help, Version };

struct CommandLine {
  Command command = Command::Serve;
  ServerConfig server;
  std::filesystem::path data = "fizzserver-data";
  std::string database;            // a postgresql:// URL; "" = SQLite under data
  std::vector<std::string> admin;  // the admin command and its arguments
};

// Nothing, with error set to one line, when the arguments are wrong.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string usageText();
// The storage the command line names.
std::unique_ptr<Storage> openStorage(const CommandLine& line);
// Runs an admin command: 0 done, 1 failed (said on err), 2 a wrong command.
int runAdmin(Storage& storage, const std::vector<std::string>& admin, std::ostream& out, std::ostream& err);

}  // namespace fizz::server
