/*
 * Defines the process-wide variables and the one function that puts them back. Their starting
 * values are written twice, at the definition and in resetProcessState, so a new variable or a
 * changed default has to be edited in both places; otherwise a reset process differs from a
 * freshly started one.
 */
#include "model/process_state.h"

#include "model/global_data.h"

namespace velmora {

bool sound_swich = true;
bool music_swich = true;
bool shake_swich = true;
bool sound_effects = true;
bool g_isUserLogin = false;
std::string testUrl;
Point2 playerLastPosition{0, 0};
std::string run_app_begin_date;
std::string run_app_end_date;
std::string every_game_begin_date;
std::string every_game_end_date;
int posProp01_used_count = 0;
int posProp02_used_count = 0;
int posProp03_used_count = 0;
int posProp04_used_count = 0;
int posProp05_used_count = 0;
int pasProp01_used_count = 0;
int pasProp02_used_count = 0;
std::string g_app_download_url;
std::string g_app_download_ver;
std::string g_app_instal_filepath;
int64_t g_goldAddTime = 0;
int64_t g_goldGotCount = 0;
int g_lastGoldCount = -1;
bool g_isShowSignLayer = false;
int64_t g_lastEntryTime = 0;
int64_t g_signStartDay = 0;
int g_curSignDay = 1;
std::array<int, kSignCycleDays> g_signDays{};

// A plain pointer that owns nothing: the reset sets it to nullptr without deleting the object, so
// its lifetime is managed elsewhere.
GlobalData* globalData = nullptr;

void resetProcessState() {
    sound_swich = music_swich = shake_swich = true;
    sound_effects = true;
    g_isUserLogin = false;
    testUrl.clear();
    playerLastPosition = Point2{0, 0};
    run_app_begin_date.clear();
    run_app_end_date.clear();
    every_game_begin_date.clear();
    every_game_end_date.clear();
    posProp01_used_count = posProp02_used_count = posProp03_used_count = 0;
    posProp04_used_count = posProp05_used_count = 0;
    pasProp01_used_count = pasProp02_used_count = 0;
    g_app_download_url.clear();
    g_app_download_ver.clear();
    g_app_instal_filepath.clear();
    g_goldAddTime = 0;
    g_goldGotCount = 0;
    g_lastGoldCount = -1;
    g_isShowSignLayer = false;
    g_lastEntryTime = 0;
    g_signStartDay = 0;
    g_curSignDay = 1;
    // SIGN_STATE_UNSIGNED is 0, so this matches the zero-filled array of the definition;
    // renumbering that state would make the two differ.
    g_signDays.fill(SIGN_STATE_UNSIGNED);
    globalData = nullptr;
}

}  // namespace velmora
