#pragma once

// ComBoxBtn.h keeps its list in a QPointer, which needs the complete type.
#include "controls/ComBoxList.h"

#include "controls/ComBoxBtn.h"

// A selector for the narrow wells of the crossover panel: the same control, drawn with a small
// drop mark so that "24dB/Oct" and "Butter_W" fit beside it.
class CompactSelector : public ComBoxBtn {
    Q_OBJECT

public:
    CompactSelector(int id, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
