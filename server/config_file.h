#pragma once
// The service's config file (installed as /etc/velmora/velmora-server.conf): one setting a
// line, "name = value", named as the command-line options without their dashes; '#' starts a
// comment. The settings become command-line options placed before the real ones, so every
// value gets the command line's own checks and a flag given at start-up overrides the file.
//
//   port = 8080
//   bind = 127.0.0.1
//   db = /var/lib/velmora/velmora-server.db
//   log-requests = yes
#include <optional>
#include <string>
#include <vector>

namespace velmora::server {

struct ConfigArguments {
    std::vector<std::string> arguments;
    // Set when the file cannot be read or a line is wrong: the message names the file and line.
    std::optional<std::string> error;
};

class ConfigFile {
public:
    // The options the text stands for; `source` names it in messages.
    static ConfigArguments parse(const std::string& text, const std::string& source);
    // When the arguments name "--config FILE", the file's options followed by the other
    // arguments; else the arguments unchanged.
    static ConfigArguments expand(const std::vector<std::string>& arguments);
};

}  // namespace velmora::server
