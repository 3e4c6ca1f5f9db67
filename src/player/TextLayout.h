#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

/** Small layout operations shared by screens. */
class TextLayout
{
public:
    /** A text area as the layout places it: its frame in its parent's coordinates, text and font. */
    struct TextArea
    {
        QRectF frame;
        QString text;
        QFont font;
        Qt::Alignment alignment = Qt::AlignLeft;
        /** 0 = no limit. */
        int numberOfLines = 1;
    };

    /**
     * Horizontal distance from `point` to the nearer vertical edge of `frame`; 0 when the point
     * lies between them. Only the horizontal position counts.
     */
    static double horizontalDistanceToViewClosestEdge(const QRectF &frame, QPointF point);

    /**
     * Index of the frame horizontally nearest to `point`; on a tie the earlier one wins. -1 for an
     * empty list. Frames of hidden views are measured like any other.
     */
    static qsizetype getClosestView(const QList<QRectF> &frames, QPointF point);

    /**
     * Puts `newText` in `label`, centred, wrapped over as many lines as it needs, starting at the
     * top of the label's area (lower by `topMargin`) and cut off below `maxHeight`. The label keeps
     * its width.
     */
    static void topAlignLabel(TextArea &label, const QString &newText, int maxHeight, int topMargin);

    /** Height of `text` in `font` wrapped to `width`, as a label sized to fit it would have. */
    static double fittedHeight(const QString &text, const QFont &font, double width);
};
