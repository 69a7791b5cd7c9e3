/*
 * Strokes a polyline into a fill-ready outline and caches it against its points, bumping a version
 * each time it strokes afresh.
 */
#include "graph/CurveOutline.h"

#include <QPainterPathStroker>

#include "graph/GraphIds.h"

const QPainterPath& CurveOutline::For(const dsp::CurvePointsF& points) {
    // stroked_ keeps a first call whose points equal the default points_ from returning an empty
    // outline.
    if (stroked_ && points == points_) {
        return outline_;
    }
    QPainterPath line;
    line.moveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) {
        line.lineTo(points[i].x, points[i].y);
    }
    QPainterPathStroker stroker;
    stroker.setWidth(kGraphCurvePen);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::BevelJoin);  // round joins cost an arc per point at no visible gain
    outline_ = stroker.createStroke(line);
    points_ = points;
    stroked_ = true;
    ++version_;
    return outline_;
}
