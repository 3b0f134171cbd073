#pragma once
// The game's process-wide variables, all used on the main thread only. They start with the
// values below when the program loads; resetProcessState puts every one of them back, so
// each test starts from a fresh process.
#include <array>
#include <cstdint>
#include <string>

#include "model/rules.h"

namespace velmora {


// Switches: sound effects, background music, vibration. Loaded by the profile.
extern bool sound_swich;
extern bool music_swich;
extern bool shake_swich;
// The value behind getSoundEffects / setSoundEffects; the saved switch is sound_swich.
extern bool sound_effects;

extern bool g_isUserLogin;               // the main screen has logged in
extern std::string testUrl;              // the last log-upload address
extern Point2 playerLastPosition;        // the craft's start position

// Local "%c" date-times of the run-length and battle-length reports.
extern std::string run_app_begin_date;
extern std::string run_app_end_date;
extern std::string every_game_begin_date;
extern std::string every_game_end_date;

// Items picked up in the current battle, by kind: good 1 to 5, bad 6 and 7.
extern int posProp01_used_count;
extern int posProp02_used_count;
extern int posProp03_used_count;
extern int posProp04_used_count;
extern int posProp05_used_count;
extern int pasProp01_used_count;
extern int pasProp02_used_count;

// The newer package that the update check reports.
extern std::string g_app_download_url;
extern std::string g_app_download_ver;
extern std::string g_app_instal_filepath;

// Accrued gold: when it last counted and how much has gathered.
extern int64_t g_goldAddTime;
extern int64_t g_goldGotCount;
// The gold figure the main screen's counter starts from; -1 before any.
extern int g_lastGoldCount;

extern bool g_isShowSignLayer;   // the sign-in screen opens by itself after login
extern int64_t g_lastEntryTime;  // seconds of the previous start

// ---- the seven-day sign-in calendar
inline constexpr int SIGN_STATE_UNSIGNED = 0;  // not claimed
inline constexpr int SIGN_STATE_SIGNED = 1;    // claimed
inline constexpr int SIGN_STATE_LOST = 2;      // missed
inline constexpr int kSignCycleDays = 7;

extern int64_t g_signStartDay;                       // seconds at which the cycle began
extern int g_curSignDay;                             // today within the cycle, 1 to 7
extern std::array<int, kSignCycleDays> g_signDays;   // state of days 1 to 7 at 0 to 6
inline constexpr std::array<int, kSignCycleDays> g_signGoldCount = {800, 1200, 2000, 4800, 5600, 6800, 12888};

// Back to the values the program starts with (globalData included, set to nullptr).
void resetProcessState();

}  // namespace velmora
