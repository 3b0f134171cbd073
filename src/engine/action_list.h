/*
 * Prepares child lists: drops nulls, works out how long the children take together, and copies
 * them. withoutNulls has to run first, as the others dereference each entry unchecked.
 */
#pragma once
// Helpers for the actions made of other actions (sequence, spawn).
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/action.h"

namespace velmora::action_list {

inline std::vector<std::shared_ptr<FiniteTimeAction>> withoutNulls(std::vector<std::shared_ptr<FiniteTimeAction>> actions) {
    std::erase_if(actions, [](const auto& a) { return a == nullptr; });
    return actions;
}

// Gives 0 for an empty list; lengths 1, 0 and 2 give 3.
inline float totalDuration(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions) {
    float total = 0.0f;
    for (const auto& a : actions) total += a->getDuration();
    return total;
}

// Lengths 1, 0 and 2 give 2.
inline float longestDuration(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions) {
    float longest = 0.0f;
    for (const auto& a : actions) longest = std::max(longest, a->getDuration());
    return longest;
}

// Order is kept, and each copy is a separate object.
inline std::vector<std::shared_ptr<FiniteTimeAction>> cloneAll(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions) {
    std::vector<std::shared_ptr<FiniteTimeAction>> copies;
    copies.reserve(actions.size());
    for (const auto& a : actions) copies.push_back(a->cloneFinite());
    return copies;
}

}  // namespace velmora::action_list
