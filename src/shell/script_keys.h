#pragma once
// Script key names and the game's keys: "enter" and "center" are one key, the centre of
// the remote, so a recording writes it as "center".
#include "platform/key_code.h"
#include "shell/script.h"

namespace velmora::shell {

KeyCode keyOfScriptKey(ScriptKey key);
ScriptKey scriptKeyOf(KeyCode key);

}  // namespace velmora::shell
