// The seven-day sign-in calendar as the profile keeps it.
#include <string>

#include "model/global_data.h"
#include "model/process_state.h"
#include "model/profile_keys.h"
#include "model/sign_calendar.h"

namespace velmora {

namespace k = profile_keys;

namespace {

std::string dayKey(int day) { return std::string(k::kSignDayPrefix) + std::to_string(day); }

}  // namespace

void GlobalData::initSignData() {
    g_signStartDay = clock_.nowSeconds();
    g_curSignDay = 1;
    g_signDays.fill(SIGN_STATE_UNSIGNED);
}

void GlobalData::loadSignData() {
    const int64_t now = clock_.nowSeconds();
    g_signStartDay = store_.getInt(k::kSignStartDay, now);
    g_curSignDay = static_cast<int>(store_.getInt(k::kCurSignDay, 1));
    for (int day = 1; day <= kSignCycleDays; ++day) {
        g_signDays[day - 1] = static_cast<int>(store_.getInt(dayKey(day), SIGN_STATE_UNSIGNED));
    }

    // A clock set back before the cycle's first date keeps the calendar as it was: the
    // month-borrowing count would read it as weeks later and throw the cycle away.
    if (localDateBefore(clock_, now, g_signStartDay)) return;
    const int passed = getDayPass(now, g_signStartDay);
    if (passed >= kSignCycleDays) {
        initSignData();
        saveSignData();
    } else if (passed >= 1) {
        // A clock set back within the cycle never moves today backwards: the stored today
        // was claimed when it was saved, and an earlier day must not open again.
        if (passed + 1 < g_curSignDay) return;
        // Days before today that nobody claimed are missed; written with the next save.
        g_curSignDay = passed + 1;
        for (int day = 1; day < g_curSignDay; ++day) {
            if (g_signDays[day - 1] == SIGN_STATE_UNSIGNED) g_signDays[day - 1] = SIGN_STATE_LOST;
        }
    }
}

void GlobalData::saveSignData() {
    store_.setInt(k::kSignStartDay, g_signStartDay);
    store_.setInt(k::kCurSignDay, g_curSignDay);
    for (int day = 1; day <= kSignCycleDays; ++day) store_.setInt(dayKey(day), g_signDays[day - 1]);
    store_.flush();
}

void GlobalData::signCurDay() {
    if (g_curSignDay >= 1 && g_curSignDay <= kSignCycleDays) g_signDays[g_curSignDay - 1] = SIGN_STATE_SIGNED;
    saveSignData();
}

std::optional<UnansweredSignClaim> GlobalData::unansweredSignClaim() const {
    std::string id = store_.getString(k::kUnansweredSignRequestId);
    if (id.empty()) return std::nullopt;
    return UnansweredSignClaim{store_.getInt(k::kUnansweredSignSentAt, 0),
                               static_cast<int>(store_.getInt(k::kUnansweredSignDay, 0)), std::move(id)};
}

void GlobalData::saveUnansweredSignClaim(const UnansweredSignClaim& claim) {
    store_.setInt(k::kUnansweredSignSentAt, claim.sentAt);
    store_.setInt(k::kUnansweredSignDay, claim.day);
    store_.setString(k::kUnansweredSignRequestId, claim.requestId);
    store_.flush();
}

void GlobalData::clearUnansweredSignClaim() {
    if (store_.getString(k::kUnansweredSignRequestId).empty()) return;
    store_.setString(k::kUnansweredSignRequestId, "");
    store_.flush();
}

int GlobalData::getDayPass(int64_t now, int64_t earlier) const { return signDayPass(clock_, now, earlier); }

}  // namespace velmora
