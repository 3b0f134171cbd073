#include "platform/line_breaks.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace velmora {
namespace {

enum class Kind { Space, Opening, Closing, Alnum, Other };

Kind kindOf(uint32_t c) {
    if (c == ' ' || c == 0x3000) return Kind::Space;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return Kind::Alnum;
    switch (c) {
        case '(': case '[': case '{': case 0xFF08: case 0x300C: case 0x300E: case 0x300A: case 0x3008:
        case 0x3010: case 0x201C: case 0x2018:
            return Kind::Opening;
        case ',': case '.': case '!': case '?': case ';': case ':': case ')': case ']': case '}': case '~':
        case '%': case 0xFF0C: case 0x3002: case 0xFF01: case 0xFF1F: case 0x3001: case 0xFF1B: case 0xFF1A:
        case 0xFF09: case 0x300D: case 0x300F: case 0x300B: case 0x3009: case 0x3011: case 0x201D: case 0x2019:
        case 0xFF5E: case 0x2026:
            return Kind::Closing;
        default: return Kind::Other;
    }
}

// What breaking between a and b costs: nothing after a space or a closing mark, a little
// where the script changes, more between two characters of a word-less script (they may
// be one word), and a forbidden break (inside a number or a Latin word, before a closing
// mark, after an opening one) costs so much it is taken only when nothing else fits.
constexpr double kForbidden = 1e6;
double breakCost(uint32_t a, uint32_t b) {
    const Kind before = kindOf(a), after = kindOf(b);
    if (after == Kind::Closing || after == Kind::Space || before == Kind::Opening) return kForbidden;
    if (before == Kind::Space || before == Kind::Closing) return 0;
    if (before == Kind::Alnum && after == Kind::Alnum) return kForbidden;
    if (before == Kind::Alnum || after == Kind::Alnum) return 5;
    return 30;
}

// Every line costs this much, so no break is taken that adds a line; then a line's empty
// share costs up to this much (squared), the last line's too, which evens the lines of a
// paragraph out: a centred box does not end on a stub.
constexpr double kPerLine = 1e4;
constexpr double kRagged = 100;

struct Codepoints {
    std::vector<uint32_t> values;
    std::vector<size_t> offsets;  // byte offset of each, and the text's length last
};

Codepoints decode(const std::string& text) {
    Codepoints out;
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 1;
        uint32_t c = length == 1 ? byte : byte & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.values.push_back(c);
        out.offsets.push_back(i);
        i += length;
    }
    out.offsets.push_back(text.size());
    return out;
}

std::string breakParagraph(const std::string& text, int width, const TextWidth& widthOf) {
    if (text.empty() || widthOf(text) <= width) return text;
    const Codepoints cp = decode(text);
    const size_t n = cp.values.size();
    auto piece = [&](size_t from, size_t to) { return text.substr(cp.offsets[from], cp.offsets[to] - cp.offsets[from]); };
    // Where the next line starts after a break before b: past the spaces.
    auto nextStart = [&](size_t b) {
        while (b < n && kindOf(cp.values[b]) == Kind::Space) ++b;
        return b;
    };
    // A line from start up to end, without the spaces it ends on.
    auto trimmedEnd = [&](size_t start, size_t end) {
        while (end > start && kindOf(cp.values[end - 1]) == Kind::Space) --end;
        return end;
    };

    constexpr double kNone = std::numeric_limits<double>::infinity();
    std::vector<double> best(n + 1, kNone);
    std::vector<size_t> from(n + 1, 0);
    best[0] = 0;
    for (size_t start = 0; start < n; ++start) {
        if (best[start] == kNone) continue;
        for (size_t end = start + 1; end <= n; ++end) {
            const size_t last = trimmedEnd(start, end);
            const int w = last > start ? widthOf(piece(start, last)) : 0;
            // One character always makes a line, however narrow the width.
            if (w > width && end > start + 1) break;
            if (end < n && kindOf(cp.values[end]) == Kind::Space) continue;  // break after the spaces
            const double empty = width > 0 ? static_cast<double>(width - w) / width : 0;
            double cost = best[start] + kPerLine + kRagged * empty * empty;
            if (end < n) cost += breakCost(cp.values[end - 1], cp.values[end]);
            const size_t next = nextStart(end);
            if (cost < best[next]) {
                best[next] = cost;
                from[next] = start;
            }
        }
    }
    // Walk back from the end, then write the lines in order.
    std::vector<size_t> starts;
    for (size_t at = n; at > 0; at = from[at]) starts.insert(starts.begin(), from[at]);
    std::string out;
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : n;
        if (k > 0) out += '\n';
        out += piece(starts[k], trimmedEnd(starts[k], end));
    }
    return out;
}

}  // namespace

std::string breakLines(const std::string& text, int width, const TextWidth& widthOf) {
    if (width <= 0) return text;
    std::string out;
    size_t at = 0;
    for (;;) {
        const size_t end = text.find('\n', at);
        out += breakParagraph(text.substr(at, end == std::string::npos ? std::string::npos : end - at), width, widthOf);
        if (end == std::string::npos) return out;
        out += '\n';
        at = end + 1;
    }
}

}  // namespace velmora
