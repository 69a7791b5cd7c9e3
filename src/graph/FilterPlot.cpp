/*
 * Each query is recomputed from the filter's current parameters or response and the stored plot
 * size, and is handed to the dsp layout, caption and outline functions.
 */
#include "graph/FilterPlot.h"

#include "dsp/Caption.h"
#include "model/Filter.h"

dsp::FilterBoxes FilterPlot::Boxes(const CFilter& filter) const {
    dsp::FilterBoxes boxes;
    dsp::LayoutHandles(filter.GetParams(), width_, height_, boxes);
    return boxes;
}

std::string FilterPlot::Caption(const CFilter& filter) const {
    return dsp::GetCaption(filter.GetParams());
}

dsp::FilterOutline FilterPlot::Outline(const CFilter& filter) const {
    return dsp::MapOutline(filter.GetResponse(), width_, height_);
}
