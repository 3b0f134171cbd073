#pragma once
// The hub's gold counter: the label in the gold box, its short form and its count-up.
//
// A count that did not grow is shown at once in the short form ("12.3 k"). A count that
// grew is counted up from g_lastGoldCount in three to five pulses: the label swells to
// twice its size and back, the add-gold sound plays (when sound effects are on) and the
// running value, in plain digits, grows by one step; after the last pulse the target is
// shown in the short form. The whole count-up is one action tagged kGoldCountActionTag.
#include <memory>
#include <string>
#include <vector>

namespace velmora {
class Label;
}

namespace velmora::hub {

// "%d" below 1000; from 1000 the whole thousands, a point, the hundreds digit and " k".
std::string goldShortText(long long count);

// The running values a count-up from `from` to `to` shows, one per pulse.
std::vector<long long> countUpValues(long long from, long long to);

class GoldCounter {
public:
    static constexpr float kFirstWait = 0.01f;
    static constexpr float kPulseWait = 0.01f;
    static constexpr float kSwellSeconds = 0.2f;
    static constexpr float kSwellScale = 2.0f;

    explicit GoldCounter(std::shared_ptr<Label> label) : label_(std::move(label)) {}

    // setGoldCountLabel: at once when count is not above g_lastGoldCount, else the count-up.
    void setGoldCountLabel(long long count);
    // setGoldNumberEx01: the count-up from `from` to `to`.
    void setGoldNumberEx01(long long from, long long to);
    // stopGoldCountAction.
    void stopGoldCountAction();

    const std::shared_ptr<Label>& label() const { return label_; }

private:
    std::shared_ptr<Label> label_;
};

}  // namespace velmora::hub
