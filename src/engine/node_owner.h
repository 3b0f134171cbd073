#pragma once
// The owner of an answer a node waits for: the node while it exists and is part of the
// scene the director runs. A screen that was replaced (or taken off the scene and kept by
// someone) gets nothing.
//
//   HttpRequest::create()->ownedBy(ownerOf(this)).startGetUserInfoRequest(...);
#include "engine/node.h"
#include "platform/answer_owner.h"

namespace velmora {

// node must be held by a shared_ptr (every node made by create() is).
AnswerOwner ownerOf(const Node* node);

// True while node is running inside the director's running scene.
bool isShownNow(const Node& node);

}  // namespace velmora
