/*
 * Formats gold amounts and plays the label's count-up as a single tagged sequence. The value to
 * count from is g_lastGoldCount, which is only read here, so it must hold the old amount before a
 * new one is shown.
 */
#include "hub/gold_counter.h"

#include "engine/actions.h"
#include "engine/label.h"
#include "hub/hub_constants.h"
#include "model/int_part.h"
#include "model/process_state.h"
#include "sound/music.h"

namespace velmora::hub {

std::string goldShortText(long long count) {
    if (count < 1000) return std::to_string(count);
    long long thousands = getIntPart(static_cast<double>(count) / 1000.0);
    // The remainder gives the digit after the point: 12345 leaves 345, hence 3 and "12.3 k".
    long long hundreds = getIntPart(static_cast<double>(count % 1000) / 100.0);
    return std::to_string(thousands) + "." + std::to_string(hundreds) + " k";
}

std::vector<long long> countUpValues(long long from, long long to) {
    long long difference = to - from;
    long long step = difference;
    long long pulses = 1;
    // A growth of 1 to 3 is shown in one pulse. Above that the rounded-down step sets the count: 5
    // gives five pulses of 1, 8 gives four of 2, and 10 gives three of 3, ending 1 short of the
    // target.
    if (difference > 3) {
        step = difference / 3;
        pulses = difference / step;
    }
    std::vector<long long> shown;
    long long running = from;
    for (long long i = 0; i < pulses; ++i) {
        if (running < to) running += step;
        shown.push_back(running);
    }
    return shown;
}

void GoldCounter::setGoldCountLabel(long long count) {
    if (count <= g_lastGoldCount) {
        // A count-up still running would otherwise overwrite this text with its later values.
        stopGoldCountAction();
        label_->setString(goldShortText(count));
        return;
    }
    setGoldNumberEx01(g_lastGoldCount, count);
}

void GoldCounter::setGoldNumberEx01(long long from, long long to) {
    stopGoldCountAction();
    // A count-up stopped in mid-swell leaves the label enlarged, so the scale is reset.
    label_->setScale(1.0f);
    // The callbacks hold the label weakly, so a pending sequence does not keep it alive.
    std::weak_ptr<Label> weak = label_;
    std::vector<std::shared_ptr<FiniteTimeAction>> steps{DelayTime::create(kFirstWait)};
    for (long long value : countUpValues(from, to)) {
        steps.push_back(DelayTime::create(kPulseWait));
        steps.push_back(ScaleTo::create(kSwellSeconds, kSwellScale));
        steps.push_back(ScaleTo::create(kSwellSeconds, 1.0f));
        // chagenum: the sound of each pulse, then its running value.
        steps.push_back(CallFunc::create([weak, value] {
            if (sound_swich && g_music) g_music->playAddGold();
            if (auto label = weak.lock()) label->setString(std::to_string(value));
        }));
    }
    steps.push_back(DelayTime::create(kPulseWait));
    // Sets the exact target, which the pulses may not have reached because of the rounding.
    steps.push_back(CallFunc::create([weak, to] {
        if (auto label = weak.lock()) label->setString(goldShortText(to));
    }));
    auto sequence = Sequence::create(steps);
    // The tag lets stopGoldCountAction end this sequence without touching the label's other
    // actions.
    sequence->setTag(kGoldCountActionTag);
    label_->runAction(sequence);
}

void GoldCounter::stopGoldCountAction() { label_->stopAllActionsByTag(kGoldCountActionTag); }

}  // namespace velmora::hub
