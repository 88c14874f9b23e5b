// The front end's command line, read in one place: the command, its program or `all`,
// its target and its options, each checked for form before anything runs.
#pragma once
#include "commands/arguments.h"
#include "frontend/count.h"

#include <string>
#include <vector>

enum class Command { run, tour, present, watch, frames, export_pages, count, help, version };

struct Request {
  Command command = Command::help;
  Arguments arguments;  // program or all (run, present, export), target (export), options
  CountChoice count;    // count's table and options
};

struct Parsed {
  bool ok = false;
  Request request;
  std::string error;  // one line, without the "graphsheets: " in front, when not ok
};

// `name` is the front end as the user typed it (for the usage it quotes); `words` the
// arguments after it.
Parsed parse_command_line(const std::string& name, const std::vector<std::string>& words);

// Every command, one line each, ending with the list of programs.
std::string help_text(const std::string& name);
// The name to quote in help and usage: "./graphsheets" as typed in a checkout,
// otherwise the executable's own name without its folder.
std::string typed_name(const char* argv0);
