#pragma once
// Log lines of the client never carry the player's token. URLs and bodies are built a
// second time for the log with kTokenMask in the token's place; answers, which the service
// writes, are cleaned of every "token" member and of the token's value before they are
// written. The log's own secret filter stays behind both as a last guard.
#include <string>
#include <vector>

namespace velmora::net {

inline constexpr const char* kTokenMask = "***";

// An answer body as it may be logged: a JSON body with every member named "token" (at any
// depth) masked and every string equal to the known token masked; any other text with the
// known token, plain or URL-encoded, masked.
std::string tokenlessAnswer(const std::string& body, const std::string& knownToken);

// Text with every occurrence of the token, plain or URL-encoded, masked.
std::string withoutToken(std::string text, const std::string& token);

// The login key (IMSI or device UUID) lets anyone who has it log in as the player, and the
// IMEI and MAC address name the device: like the device facts' own lines, the client's
// lines show only their last kIdentityShown characters.
inline constexpr size_t kIdentityShown = 4;
// Shorter values are no identities and are left alone, so a line is never garbled.
inline constexpr size_t kShortestIdentity = 6;
std::string maskedIdentity(const std::string& value);
// Text with every identity, plain or URL-encoded, masked.
std::string withoutIdentities(std::string text, const std::vector<std::string>& identities);

}  // namespace velmora::net
