# Includes that climb the wrong way between the layers must not compile. Each case is a
# one-line source in a layer that includes a header the layer may not see; the test
# builds every case and passes only when each forbidden one fails for want of the header
# and each allowed one (the controls) compiles.
set(VELMORA_LAYER_CASES
  "forbidden|velmora_platform|engine/node.h"
  "forbidden|velmora_engine|model/global_data.h"
  "forbidden|velmora_model|engine/node.h"
  "forbidden|velmora_model|host/host_bridge.h"
  "forbidden|velmora_host|model/process_state.h"
  "forbidden|velmora_net|dialogs/dialog_layer.h"
  "forbidden|velmora_net|engine/node.h"
  "forbidden|velmora_sound|battle/game_layer.h"
  "forbidden|velmora_dialogs|battle/game_layer.h"
  "forbidden|velmora_shop|battle/game_layer.h"
  "forbidden|velmora_battle|shell/launch_options.h"
  "forbidden|velmora_server_lib|engine/node.h"
  "forbidden|velmora_server_lib|net/http_request.h"
  "allowed|velmora_model|model/rules.h"
  "allowed|velmora_net|host/host_bridge.h"
  "allowed|velmora_dialogs|net/http_request.h"
  "allowed|velmora_battle|dialogs/dialog_layer.h"
  "allowed|velmora_shell|server/game_server.h")

set(case_targets)
set(case_index 0)
foreach(entry IN LISTS VELMORA_LAYER_CASES)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 expect)
  list(GET parts 1 layer)
  list(GET parts 2 header)
  set(target layer_case_${case_index}_${expect})
  set(source ${CMAKE_BINARY_DIR}/layer_cases/${target}.cpp)
  file(WRITE ${source} "// ${layer} including ${header}: ${expect}\n#include \"${header}\"\n")
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${target} PRIVATE ${layer})
  list(APPEND case_targets "${expect}:${target}:${layer} including ${header}")
  math(EXPR case_index "${case_index} + 1")
endforeach()

add_test(NAME layers.WrongIncludesFailToBuild
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} "-DCASES=${case_targets}"
          -P ${CMAKE_SOURCE_DIR}/cmake/run_layer_checks.cmake)
# The cases build in this tree: keep other builds of it (and each other) out of the way.
set_tests_properties(layers.WrongIncludesFailToBuild PROPERTIES RUN_SERIAL TRUE TIMEOUT 600)
