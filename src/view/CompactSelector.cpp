/*
 * Paints a combo button as a skinned button face, with a small triangular drop mark at the right
 * and the current text centred in the width left over. The face follows the enabled and hover
 * states, and a dotted rectangle marks keyboard focus.
 */
#include "view/CompactSelector.h"

#include <QPainter>
#include <QPainterPath>

#include "controls/ComBoxList.h"
#include "controls/SkinPainter.h"
#include "platform/SharedStyle.h"

namespace {
constexpr int kTextPixels = 11;
constexpr int kMarkWidth = 9;
}  // namespace

CompactSelector::CompactSelector(int id, QWidget* parent) : ComBoxBtn(id, parent) {
    setFont(SharedStyle::Arial(kTextPixels));
    // WA_Hover makes the widget repaint on enter and leave, so underMouse() picks the right face.
    setAttribute(Qt::WA_Hover);
}

void CompactSelector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    using Face = SkinPainter::Face;
    SkinPainter::DrawButtonFace(p, rect(),
                                !isEnabled()   ? Face::Inactive
                                : underMouse() ? Face::Hover
                                               : Face::Normal);
    p.setRenderHint(QPainter::Antialiasing);
    // The mark's centre sits kMarkWidth/2 + 2 from the right, so a 100-pixel button puts it at x
    // 93.5; the triangle is 6 pixels wide and 4 tall.
    const QPointF c(width() - kMarkWidth / 2.0 - 2, height() / 2.0);
    QPainterPath mark;
    mark.moveTo(c.x() - 3, c.y() - 1.5);
    mark.lineTo(c.x() + 3, c.y() - 1.5);
    mark.lineTo(c.x(), c.y() + 2.5);
    mark.closeSubpath();
    p.fillPath(mark, QColor(230, 234, 240));
    p.setFont(font());
    p.setPen(isEnabled() ? QColor(255, 255, 255) : QColor(170, 170, 170));
    // The text keeps 2 pixels at the left and stays clear of the mark, so it centres in the space
    // left over.
    p.drawText(rect().adjusted(2, 0, -(kMarkWidth + 2), 0), Qt::AlignCenter | Qt::TextSingleLine,
               CurrentText());
    if (hasFocus()) {
        p.setPen(QPen(QColor(255, 255, 255, 140), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}
