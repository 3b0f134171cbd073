#pragma once
// A box that can tell where its frame is, so the hub can close it when a touch lands
// outside the frame and leave it open when the touch lands inside.
#include "engine/geometry.h"

namespace velmora {

class FramedBox {
public:
    virtual ~FramedBox() = default;
    // The frame's bounding box in the box's parent's space (screen points for a box laid
    // on a full-screen layer); an empty rectangle for a box without a frame.
    virtual Rect getBoundSize() const = 0;
};

}  // namespace velmora
