#pragma once
// How an alien moves across the battle: falling (or climbing for the rise kind) along
// its direction, bouncing off the side edges and coming back in at the far edge.
namespace velmora::battle {

struct AlienPath {
    double x = 0, y = 0;
    double dirX = 1, dirY = 1;
};

class AlienMotion {
public:
    static constexpr double kTurnPerUpdate = 1;  // degrees, once per update whatever dt is

    // Screen size and the alien's bounding box (with scale and rotation).
    struct Frame {
        double screenW = 0, screenH = 0;
        double boxW = 0, boxH = 0;
    };

    // Falling: y drops along the direction; below the bottom it comes back at the top
    // edge at its old x.
    static AlienPath fall(const AlienPath& now, double dt, double speed, const Frame& f);
    // Climbing: once at the top (less half the unscaled height) it comes back at `entryY`.
    static AlienPath climb(const AlienPath& now, double dt, double speed, const Frame& f,
                           double unscaledHeight, double entryY);

    // Rotation after one update's turn, kept within 0 to 360.
    static double turned(double rotation);

    // The scale an alien is drawn at, from a draw of 1 to 100: 90 and up keep the draw
    // (0.90 to 1.00), 11 to 89 give 1.1, 10 and below give 1.01 to 1.10.
    static double scaleFromDraw(int drawOneToHundred);

    // An expanding alien grows by a tenth at each expansion moment until it reaches 2.
    static double grownScale(double scale);

private:
    static void bounceSides(AlienPath& next, const Frame& f);
};

}  // namespace velmora::battle
