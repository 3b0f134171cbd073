/*
 * Paints planes and sub-weapons as vector shapes onto a Canvas. `plane` shrinks the caller's
 * rectangle into a Box, picks a Livery by kind, runs the matching hull painter and then lays the
 * sub-weapon over the hull with `fitted`. Hull points are shares of the Box, so one outline serves
 * icons and full-size art alike, and `weapon` reuses the same missile, beam and spinner painters
 * without a hull. No state is kept between calls, but the order of painting matters: later shapes
 * cover the ends and seams of earlier ones.
 */
#include "craft_painter.h"

#include <cmath>
#include <vector>

#include "widgets.h"

namespace velmora::art {
namespace {
constexpr double kPi = 3.14159265358979323846;

// Four colours per plane: hull gradients mostly run from `light` to `main`, `dark` draws the
// outlines and `canopy` tints the cockpit glass.
struct Livery {
  Rgba light, main, dark, canopy;
};

// Indexed by kind - 1, so the row order must match the switch in `plane`.
const Livery kLiveries[5] = {
    {hex(0xb3f3ff), hex(0x2196f3), hex(0x0b2a66), hex(0xfff176)},  // arrow
    {hex(0xd8ffb0), hex(0x43c61e), hex(0x14430a), hex(0x80deea)},  // delta
    {hex(0xffd6a8), hex(0xff6d00), hex(0x5a1e00), hex(0x80deea)},  // three-hull
    {hex(0xe6d0ff), hex(0x8e44ff), hex(0x2c0b66), hex(0x69f0ae)},  // ring
    {hex(0xfff6cc), hex(0xffb300), hex(0x6b3d00), hex(0xff80ab)},  // star
};

// Maps unit coordinates (0..1 across, 0..1 down) into the plane's box.
struct Box {
  double x, y, w, h;
  // Across and down scale separately, so an outline stretches with the box. For a box at x 10 and
  // 200 wide, u = 0.25 gives 10 + 0.25 * 200 = 60.
  Point at(double u, double v) const { return {x + u * w, y + v * h}; }
  std::vector<Point> pts(const std::vector<Point>& unit) const {
    std::vector<Point> out;
    for (const auto& p : unit) out.push_back(at(p.x, p.y));
    return out;
  }
};

// Outlines thicken with the hull but never drop below 2 pixels: a box 106.72 wide gives about
// 2.99, while one under about 71 wide gets the floor.
double line_width(const Box& b) { return std::max(2.0, b.w * 0.028); }

// `half` lists only the right side of the hull, from nose to tail with u at 0.5 or more, and is
// mirrored about the centre line u = 0.5. The gradient spans the whole box rather than the
// outline, so a short part such as the ring's nose pod gets only the upper part of it.
void body(Canvas& c, const Box& b, const std::vector<Point>& half, const Livery& l) {
  c.polygon(b.pts(Canvas::mirrored(half, 0.5)));
  // The final true keeps the path alive, so the stroke below can outline the same shape.
  c.fill_vertical(l.light, l.main, b.y, b.y + b.h, true);
  c.stroke(l.dark, line_width(b));
}

// `rx` and `ry` are shares of the box's width and height. The gradient's centre sits up and to the
// left of the ellipse's centre, which puts the white highlight there.
void canopy(Canvas& c, const Box& b, double v, double rx, double ry, const Livery& l) {
  Point p = b.at(0.5, v);
  c.ellipse(p.x, p.y, b.w * rx, b.h * ry);
  c.fill_radial(pal::white, l.canopy, p.x - b.w * rx * 0.3, p.y - b.h * ry * 0.4, b.w * rx * 2,
                true);
  c.stroke(l.dark, line_width(b) * 0.8);
}

// The radius follows the width alone, so the nozzle stays a circle in a tall or wide box. The
// halo, 2.2 times as wide, goes down first and the white disc covers its middle.
void engine_glow(Canvas& c, const Box& b, double u, double v, double r) {
  Point p = b.at(u, v);
  c.light(p.x, p.y, b.w * r * 2.2, pal::cyan.with_alpha(0.8));
  c.circle(p.x, p.y, b.w * r);
  c.fill(pal::white);
}

void arrow(Canvas& c, const Box& b, const Livery& l) {
  body(c, b, {{0.5, 0.02}, {0.58, 0.3}, {0.6, 0.45}, {0.97, 0.78}, {0.95, 0.88}, {0.6, 0.8},
              {0.66, 0.97}, {0.5, 0.92}}, l);
  // A darker spine laid on the finished hull; the canopy comes after it and covers part of it.
  c.polygon(b.pts(Canvas::mirrored({{0.5, 0.12}, {0.55, 0.32}, {0.55, 0.7}, {0.5, 0.78}}, 0.5)));
  c.fill(l.main.darker(0.25));
  canopy(c, b, 0.34, 0.06, 0.1, l);
  engine_glow(c, b, 0.42, 0.9, 0.04);
  engine_glow(c, b, 0.58, 0.9, 0.04);
}

void delta(Canvas& c, const Box& b, const Livery& l) {
  body(c, b, {{0.5, 0.0}, {0.56, 0.22}, {0.99, 0.82}, {0.99, 0.93}, {0.62, 0.86}, {0.56, 0.97},
              {0.5, 0.97}}, l);
  // Canards.
  for (double s : {-1.0, 1.0}) {
    // `s` flips the offsets from the centre line, so one set of points yields both sides: the root
    // is at u 0.45 or 0.55 and the tip at 0.3 or 0.7.
    c.polygon(b.pts({{0.5 + s * 0.05, 0.3}, {0.5 + s * 0.2, 0.38}, {0.5 + s * 0.05, 0.42}}));
    c.fill(l.main.darker(0.2), true);
    c.stroke(l.dark, line_width(b) * 0.8);
  }
  c.polygon(b.pts({{0.2, 0.78}, {0.8, 0.78}, {0.5, 0.3}}));
  c.fill(l.light.with_alpha(0.35));
  canopy(c, b, 0.38, 0.055, 0.11, l);
  engine_glow(c, b, 0.5, 0.92, 0.05);
}

void three_hull(Canvas& c, const Box& b, const Livery& l) {
  // Cross wing first, then the side pods and the centre hull over it.
  c.polygon(b.pts({{0.12, 0.5}, {0.88, 0.5}, {0.88, 0.66}, {0.12, 0.66}}));
  // The gradient is limited to the wing's own band, 0.5 to 0.66 of the height; over the full box
  // the wing would show hardly any shading.
  c.fill_vertical(l.main, l.main.darker(0.3), b.y + 0.5 * b.h, b.y + 0.66 * b.h, true);
  c.stroke(l.dark, line_width(b));
  // The pods are placed evenly about the centre line, each 0.09 wide on either side, so they span
  // 0.05 to 0.23 and 0.77 to 0.95.
  for (double u : {0.14, 0.86}) {
    c.polygon(b.pts({{u, 0.18}, {u + 0.09, 0.4}, {u + 0.08, 0.92}, {u - 0.08, 0.92},
                     {u - 0.09, 0.4}}));
    c.fill_vertical(l.light, l.main, b.y, b.y + b.h, true);
    c.stroke(l.dark, line_width(b));
    engine_glow(c, b, u, 0.92, 0.035);
  }
  body(c, b, {{0.5, 0.0}, {0.6, 0.2}, {0.62, 0.84}, {0.56, 0.98}, {0.5, 0.98}}, l);
  canopy(c, b, 0.3, 0.06, 0.1, l);
  engine_glow(c, b, 0.5, 0.95, 0.04);
}

void ring(Canvas& c, const Box& b, const Livery& l) {
  Point centre = b.at(0.5, 0.54);
  double r = b.w * 0.4;
  // Four fins on the ring.
  for (int i = 0; i < 4; ++i) {
    // Each fin is drawn pointing up and turned about the ring's centre. Without the save and
    // restore the translations and turns would add up from one pass to the next.
    c.save();
    c.translate(centre.x, centre.y);
    c.rotate_deg(45 + i * 90);
    // The fin's base lies at 0.9 r, inside the ring's radius, so the disc painted after the loop
    // hides the joint.
    c.polygon({{-r * 0.18, -r * 0.9}, {0, -r * 1.22}, {r * 0.18, -r * 0.9}});
    c.fill(l.main.darker(0.2), true);
    c.stroke(l.dark, line_width(b));
    c.restore();
  }
  c.circle(centre.x, centre.y, r);
  c.fill_radial(l.light, l.main, centre.x - r * 0.3, centre.y - r * 0.4, r * 1.4, true);
  c.stroke(l.dark, line_width(b));
  c.circle(centre.x, centre.y, r * 0.62);
  c.fill(l.dark.with_alpha(0.85), true);
  c.stroke(l.light.with_alpha(0.8), line_width(b) * 0.7);
  // Nose pod pointing up.
  body(c, b, {{0.5, 0.0}, {0.6, 0.18}, {0.6, 0.5}, {0.5, 0.56}}, l);
  canopy(c, b, 0.54, 0.12, 0.11, l);
  engine_glow(c, b, 0.5, 0.9, 0.045);
}

void star_ship(Canvas& c, const Box& b, const Livery& l) {
  Point centre = b.at(0.5, 0.52);
  double r = b.w * 0.47;
  // Five blades bent clockwise around a core (its shots bend the same way).
  for (int i = 0; i < 5; ++i) {
    c.save();
    c.translate(centre.x, centre.y);
    c.rotate_deg(i * 72);
    c.polygon({{-r * 0.17, -r * 0.2}, {-r * 0.05, -r * 0.95}, {r * 0.28, -r * 0.72},
               {r * 0.17, -r * 0.2}});
    // The gradient runs in the turned coordinates, so each blade is lightest toward its own tip
    // whichever way it points.
    c.fill_vertical(l.light, l.main, -r, 0, true);
    c.stroke(l.dark, line_width(b));
    c.restore();
  }
  // The core's radius of 0.36 r covers the blades' inner corners, which lie about 0.26 r from the
  // centre.
  c.circle(centre.x, centre.y, r * 0.36);
  c.fill_radial(pal::white, l.main, centre.x - r * 0.1, centre.y - r * 0.15, r * 0.5, true);
  c.stroke(l.dark, line_width(b));
  c.circle(centre.x, centre.y, r * 0.16);
  c.fill(l.canopy, true);
  c.stroke(l.dark, line_width(b) * 0.7);
}

// The missile is built along its own vertical axis with the nose at -len / 2 and the tail at len /
// 2, then turned about its middle; a positive angle leans the nose to the right. At 116 by 124 a
// fitted missile is about 39.6 long and 8.7 wide, with the tail fins spreading to twice that
// width.
void missile_shape(Canvas& c, double cx, double cy, double len, double angle_deg) {
  c.save();
  c.translate(cx, cy);
  c.rotate_deg(angle_deg);
  double w = len * 0.22;
  c.light(0, len * 0.58, w * 1.4, hex(0xff8a1f, 0.8));
  c.polygon({{0, -len / 2}, {w / 2, -len * 0.28}, {w / 2, len * 0.38}, {w, len / 2},
             {-w, len / 2}, {-w / 2, len * 0.38}, {-w / 2, -len * 0.28}});
  c.fill_vertical(hex(0xffffff), hex(0xb0bec5), -len / 2, len / 2, true);
  c.stroke(hex(0x263238), std::max(1.5, len * 0.04));
  c.polygon({{0, -len / 2}, {w / 2, -len * 0.28}, {-w / 2, -len * 0.28}});
  c.fill(hex(0xff3b3b));
  c.rounded_rect(-w / 2, len * 0.05, w, len * 0.08, 1);
  c.fill(hex(0xff3b3b));
  c.restore();
}

// The blades are one shape turned by quarter turns. The hub goes on last to cover the middle where
// they meet.
void spinner_shape(Canvas& c, double cx, double cy, double r) {
  c.light(cx, cy, r * 1.5, hex(0xffd23f, 0.6));
  for (int i = 0; i < 4; ++i) {
    c.save();
    c.translate(cx, cy);
    c.rotate_deg(i * 90);
    c.polygon({{0, -r * 0.25}, {r * 0.35, -r}, {r * 0.3, -r * 0.2}});
    c.fill_vertical(hex(0xfff59d), hex(0xff8a1f), -r, 0, true);
    c.stroke(hex(0x5a2d00), std::max(1.2, r * 0.08));
    c.restore();
  }
  c.circle(cx, cy, r * 0.3);
  c.fill(hex(0xffffff), true);
  c.stroke(hex(0x5a2d00), std::max(1.2, r * 0.08));
}

void beam_emitter(Canvas& c, double cx, double cy, double r) {
  c.light(cx, cy, r * 2.2, pal::cyan.with_alpha(0.9));
  c.circle(cx, cy, r);
  c.fill_radial(pal::white, pal::cyan, cx, cy, r, true);
  c.stroke(hex(0x003a50), std::max(1.2, r * 0.2));
}

// Must run after the hull, since the weapon sits on top of it. A `sub` outside 1 to 3, such as 0
// for none, draws nothing.
void fitted(Canvas& c, const Box& b, int sub) {
  if (sub == 1) {
    missile_shape(c, b.at(0.27, 0.62).x, b.at(0.27, 0.62).y, b.h * 0.34, 0);
    missile_shape(c, b.at(0.73, 0.62).x, b.at(0.73, 0.62).y, b.h * 0.34, 0);
  } else if (sub == 2) {
    Point n = b.at(0.5, 0.1);
    cairo_t* cr = c.cr();
    for (double s : {-1.0, 1.0}) {
      // Raw cairo calls add to the current path, so each beam starts a fresh one and leftovers
      // from earlier shapes are not stroked again.
      cairo_new_path(cr);
      cairo_move_to(cr, n.x, n.y + b.h * 0.05);
      cairo_line_to(cr, n.x + s * b.w * 0.22, n.y + b.h * 0.5);
      c.glow_stroke(pal::cyan, 2, 3);
    }
    // Painted after both beams so that it covers their shared starting point.
    beam_emitter(c, n.x, n.y + b.h * 0.04, b.w * 0.075);
  } else if (sub == 3) {
    spinner_shape(c, b.at(0.1, 0.7).x, b.at(0.1, 0.7).y, b.w * 0.11);
    spinner_shape(c, b.at(0.9, 0.7).x, b.at(0.9, 0.7).y, b.w * 0.11);
  }
}
}  // namespace

// Kind counts from 1, so the lowest row index is 0; a kind of 5 reads row 4.
Rgba CraftPainter::accent(int kind) { return kLiveries[(kind - 1) % 5].main; }

void CraftPainter::plane(Canvas& c, int kind, int sub, double x, double y, double w, double h) {
  // The sub-weapon glow needs a little room, so the hull keeps a small margin.
  Box b{x + w * 0.04, y + h * 0.03, w * 0.92, h * 0.94};
  const Livery& l = kLiveries[(kind - 1) % 5];
  switch (kind) {
    case 1: arrow(c, b, l); break;
    case 2: delta(c, b, l); break;
    case 3: three_hull(c, b, l); break;
    case 4: ring(c, b, l); break;
    default: star_ship(c, b, l); break;
  }
  fitted(c, b, sub);
}

// Sizes are shares of `s`, so the drawing scales as a whole. A `sub` other than 1 or 2 is drawn as
// the spinner.
void CraftPainter::weapon(Canvas& c, int sub, double cx, double cy, double s) {
  if (sub == 1) {
    missile_shape(c, cx - s * 0.16, cy + s * 0.04, s * 0.72, 28);
    missile_shape(c, cx + s * 0.2, cy - s * 0.04, s * 0.6, 28);
  } else if (sub == 2) {
    c.rounded_rect(cx - s * 0.1, cy - s * 0.46, s * 0.2, s * 0.62, s * 0.1);
    c.fill_vertical(pal::white, pal::cyan.with_alpha(0.2), cy - s * 0.46, cy + s * 0.16);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - s * 0.46);
    cairo_line_to(cr, cx, cy + s * 0.1);
    c.glow_stroke(pal::cyan, s * 0.05, s * 0.06);
    // The base starts at 0.12 s while the beam's column runs down to 0.16 s, so the overlap hides
    // the column's lower end.
    c.rounded_rect(cx - s * 0.24, cy + s * 0.12, s * 0.48, s * 0.26, s * 0.08);
    c.fill_vertical(hex(0xb0bec5), hex(0x37474f), cy + s * 0.12, cy + s * 0.38, true);
    c.stroke(hex(0x102027), s * 0.02);
    beam_emitter(c, cx, cy + s * 0.12, s * 0.09);
  } else {
    spinner_shape(c, cx, cy, s * 0.4);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 3; ++i) {
      cairo_new_path(cr);
      // Each arc spans 81 degrees and starts 0.7 radians further round than the last, on a
      // slightly larger radius. The new path matters here, because cairo joins an arc to any
      // current point with a straight line.
      cairo_arc(cr, cx, cy, s * (0.44 + i * 0.04), -0.2 * kPi + i * 0.7, 0.25 * kPi + i * 0.7);
      c.stroke(pal::focus_hot.with_alpha(0.5), s * 0.015);
    }
  }
}

}  // namespace velmora::art
