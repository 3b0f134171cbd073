#pragma once
// The service's own log: one line per event on stderr (or a sink a test installs). Every
// line passes through scrubSecrets first, so a token that slips into a message — a query
// string, a JSON answer — is printed as "<hidden>" and never in clear.
#include <functional>
#include <string>
#include <string_view>

namespace velmora::server {

class ServerLog {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(const std::string& line)>;

    static void info(std::string_view message) { write(Level::Info, message); }
    static void warning(std::string_view message) { write(Level::Warning, message); }
    static void error(std::string_view message) { write(Level::Error, message); }
    static void write(Level level, std::string_view message);

    // Replaces where the lines go; an empty sink restores stderr. Returns the previous sink.
    static Sink setSink(Sink sink);

    // The text with the value of every "token=..." pair and every "token":"..." member
    // replaced by <hidden>.
    static std::string scrubSecrets(std::string_view text);
};

}  // namespace velmora::server
