#pragma once
// The game's shared texts, used exactly as written wherever a screen shows them.
namespace velmora {

// The main screen's retry-or-cancel box after a failed request.
inline constexpr const char* STR_NET_ERRO_RETRY_OR_NOT = "网络异常，是否重试";
// The box that sends the player to the app store for a newer version.
inline constexpr const char* STR_NEW_VERSION_TIPS = "找到新版本，更新请前往应用商店！";
// The short notice after a damaged save (profile or game-service database) was kept aside
// and play started afresh.
inline constexpr const char* STR_SAVED_PROGRESS_UNREADABLE = "存档无法读取，已重新开始";
// The game's title (window title too).
inline constexpr const char* STR_APP_NAME = "Velmora";

}  // namespace velmora
