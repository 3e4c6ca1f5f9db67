/*
 * Stateless geometry helpers: the horizontal gap between a point and a frame, the frame nearest a
 * point by that gap, and the wrapped height of a text, which topAlignLabel uses to resize a label
 * around new text.
 */
#include "player/TextLayout.h"

#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <limits>

double TextLayout::horizontalDistanceToViewClosestEdge(const QRectF &frame, QPointF point)
{
    const double minX = frame.x();
    const double maxX = frame.x() + frame.width();
    if (point.x() < minX)
        return minX - point.x();
    if (point.x() > maxX)
        return point.x() - maxX;
    return 0;
}

qsizetype TextLayout::getClosestView(const QList<QRectF> &frames, QPointF point)
{
    qsizetype closest = -1;
    // Starting from the largest double lets the first frame win the first comparison, and strict <
    // keeps the earlier frame on ties; for example, a point at x 50 with frames spanning 0–40 and
    // 60–100 is 10 from each, so index 0 is returned.
    double closestDistance = std::numeric_limits<double>::max();
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const double distance = horizontalDistanceToViewClosestEdge(frames[i], point);
        if (distance < closestDistance) {
            closest = i;
            closestDistance = distance;
        }
    }
    return closest;
}

double TextLayout::fittedHeight(const QString &text, const QFont &font, double width)
{
    if (text.isEmpty())
        return 0;
    // Line breaks in the text break lines, as they do in the text area.
    QString lines = text;
    // QTextLayout breaks lines only at LineSeparator, so each '\n' is swapped for one before
    // laying out.
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    // Lines are created until the text runs out, each given the full width, and their heights are
    // summed; the total is rounded up so a label of that height is not a fraction of a pixel too
    // short.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return std::ceil(height);
}

void TextLayout::topAlignLabel(TextArea &label, const QString &newText, int maxHeight, int topMargin)
{
    const float width = float(label.frame.width());
    label.text = newText;
    label.alignment = Qt::AlignHCenter;
    label.numberOfLines = 0;
    const double fitted = fittedHeight(newText, label.font, width);
    // Only the height and top change: x stays, y moves down by topMargin, and the height is the
    // fitted height capped at maxHeight, so a fitted 73.0 with maxHeight 60 gives 60.
    label.frame = QRectF(label.frame.x(), label.frame.y() + topMargin, width,
                         std::min(fitted, double(maxHeight)));
}
