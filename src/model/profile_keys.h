#pragma once
// The names under which the profile lives in the key-value store. They are the store's
// file format: never rename one.
namespace velmora::profile_keys {

inline constexpr const char* kIsExisted = "isExisted";
inline constexpr const char* kAP = "AP";
inline constexpr const char* kGold = "Gold";
inline constexpr const char* kCurLevel = "CurLevel";
inline constexpr const char* kMWeaponLevel = "MWeaponLevel";
inline constexpr const char* kSWeapon01Amount = "SWeapon01Amount";
inline constexpr const char* kSWeapon02Amount = "SWeapon02Amount";
inline constexpr const char* kSWeapon03Amount = "SWeapon03Amount";
inline constexpr const char* kPlayerPlaneKind = "playerPlaneKind";
inline constexpr const char* kIsFirstIn = "isFirstIn";
inline constexpr const char* kSoundSwich = "sound_swich";
inline constexpr const char* kMusicSwich = "music_swich";
inline constexpr const char* kShakeSwich = "shake_swich";
inline constexpr const char* kIsNeedBind = "isNeedBind";
inline constexpr const char* kBindLocalUuid = "bindLocalUuid";
inline constexpr const char* kGoldAddTime = "g_goldAddTime";
inline constexpr const char* kGoldGotCount = "g_goldGotCount";
inline constexpr const char* kLastEntryTime = "g_lastEntryTime";

// A gold package the host was paid for whose credit the game service has not answered
// yet: its gold and the X-Request-Id it went out under, so a later start sends the very
// same credit again and the service counts it once.
inline constexpr const char* kOwedPackageGold = "owedPackageGold";
inline constexpr const char* kOwedPackageRequestId = "owedPackageRequestId";

// A sign-in claim sent whose answer never came (the game was closed while it was out): when
// it was sent, the day of the cycle, and the claim's X-Request-Id. The same claim
// goes again under that id, so a lost answer is never credited twice.
inline constexpr const char* kUnansweredSignSentAt = "unansweredSignSentAt";
inline constexpr const char* kUnansweredSignDay = "unansweredSignDay";
inline constexpr const char* kUnansweredSignRequestId = "unansweredSignRequestId";

// The sign-in calendar; the day states are "day_1" to "day_7".
inline constexpr const char* kSignStartDay = "signStartDay";
inline constexpr const char* kCurSignDay = "curSignDay";
inline constexpr const char* kSignDayPrefix = "day_";

// The first-run values.
inline constexpr int kFirstRunAP = 60;
inline constexpr int kFirstRunGold = 60;

}  // namespace velmora::profile_keys
