#pragma once

#include <cstdio>
#include <string>

namespace velmora::art {

// A frame of a numbered series: prefix, two digits from 01, ".png" ("a_explode01.png").
inline std::string numbered(const std::string& prefix, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return prefix + buf + ".png";
}

}  // namespace velmora::art
