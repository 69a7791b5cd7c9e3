#pragma once

#include <array>
#include <vector>

#include "dsp/FilterParams.h"
#include "dsp/FilterVocabulary.h"
#include "dsp/Geometry.h"

// A plain implementation of the display response, written straight from the formulas with no
// caching: every call designs the sections again and computes sin and cos at every grid point of
// every section. The benchmarks measure the production code against it, and the tests check that
// both give the same curves.
namespace ref {

using Curve = std::array<double, kGridPoints>;

// The filter's response in dB at every grid frequency.
void FilterResponseDb(const dsp::FilterParams& p, Curve& out);

// One filter as a straightforward program keeps it: parameters, response and outline.
struct Filter {
    dsp::FilterParams params;
    Curve response{};
    std::array<dsp::Point, kGridPoints + 2> outline{};
    int width = 0;
    int height = 0;

    void UpdateResponse();
};

// A channel: its filters and the summed curve in pixels.
struct Channel {
    std::vector<Filter> filters;
    int width = 0;
    int height = 0;
    Curve sum{};
    std::array<dsp::Point, kGridPoints> points{};
    std::array<dsp::PointF, kGridPoints> pointsF{};

    void SetGraphRect(int w, int h);
    void UpdateCurve();
};

}  // namespace ref
