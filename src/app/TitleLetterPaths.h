#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QString>

/**
 * The title artwork "Cinecue" as vector outlines, one per letter in reading order, in a design space
 * 1181 units wide: the whole title spans 1181 × 149 units and its first three letters lie within
 * 285 × 152 from the origin. A letter is one or more subpaths of straight and cubic Bézier segments.
 */
class TitleLetterPaths
{
public:
    /** One letter as a stroke to draw: white, 8 units wide, not filled, drawn up to `strokeEnd` (0..1). */
    struct LetterLayer
    {
        QPainterPath path;
        double strokeEnd = 0;
        QColor strokeColor = Qt::white;
        double lineWidth = 8;
        QColor fillColor = Qt::transparent;
    };

    TitleLetterPaths();

    /** The letter outlines in reading order. */
    const QList<QPainterPath> &letterPaths() const { return m_letterPaths; }
    /** A new layer for each letter, nothing drawn yet; a new list on every call. */
    QList<LetterLayer> letterLayers() const;

    /** `path` in SVG path notation (M, L, C), as QML's PathSvg reads it. */
    static QString svgPathData(const QPainterPath &path);
    /** `path` cut at its move-to points, one path per subpath. */
    static QList<QPainterPath> subpaths(const QPainterPath &path);

private:
    QList<QPainterPath> m_letterPaths;
};
