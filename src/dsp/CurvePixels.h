#pragma once

#include <array>

#include "dsp/Geometry.h"
#include "dsp/GridTrig.h"

namespace dsp {

// Where the grid points of a response land on a plot of the given size, in control coordinates
// (the plot's margins added). Pure mappings: whoever draws keeps the points.

// One point per grid frequency, as whole pixels and unrounded for anti-aliased drawing.
using CurvePoints = std::array<Point, kGridPoints>;
using CurvePointsF = std::array<PointF, kGridPoints>;

// 0 dB at the left plot edge, the 241 response points, 0 dB at the right plot edge.
using FilterOutline = std::array<Point, kGridPoints + 2>;

// The x of every point, which depends on the width only.
void MapCurveX(int width, CurvePoints& points, CurvePointsF& pointsF);
// The y of every point: x = FreqToX(grid) + 35, y = DbToY(dB) + 10, and the same unrounded.
void MapCurveY(const Response& db, int height, CurvePoints& points, CurvePointsF& pointsF);

// One filter's response as the closed outline the graph fills.
FilterOutline MapOutline(const Response& db, int width, int height);

}  // namespace dsp
