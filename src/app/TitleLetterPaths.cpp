#include "app/TitleLetterPaths.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {
const QStringList &letterData()
{
    static const QStringList letters{
#include "app/TitleLetterPathsData.inc"
    };
    return letters;
}

/** Reads the outline notation of the artwork data: M x y, L x y, C x1 y1 x2 y2 x y. */
QPainterPath parse(const QString &data)
{
    static const QRegularExpression token(u"[MLC]|-?[0-9]+(?:\\.[0-9]+)?"_s);
    QPainterPath path;
    QChar command;
    QList<double> numbers;
    const auto flush = [&] {
        if (command == u'M' && numbers.size() == 2)
            path.moveTo(numbers[0], numbers[1]);
        else if (command == u'L' && numbers.size() == 2)
            path.lineTo(numbers[0], numbers[1]);
        else if (command == u'C' && numbers.size() == 6)
            path.cubicTo(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
        else if (!command.isNull())
            qFatal("Title artwork: command %c with %lld numbers", command.toLatin1(), qlonglong(numbers.size()));
        numbers.clear();
    };
    for (auto it = token.globalMatch(data); it.hasNext();) {
        const QString text = it.next().captured();
        if (text.front().isLetter()) {
            flush();
            command = text.front();
        } else {
            numbers.append(text.toDouble());
        }
    }
    flush();
    return path;
}
} // namespace

TitleLetterPaths::TitleLetterPaths()
{
    for (const QString &letter : letterData())
        m_letterPaths.append(parse(letter));
}

QList<TitleLetterPaths::LetterLayer> TitleLetterPaths::letterLayers() const
{
    QList<LetterLayer> layers;
    for (const QPainterPath &path : m_letterPaths)
        layers.append(LetterLayer{path});
    return layers;
}

QString TitleLetterPaths::svgPathData(const QPainterPath &path)
{
    QStringList parts;
    const auto number = [](double v) { return QString::number(v, 'f', 1); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            parts << u"M"_s + number(e.x) << number(e.y);
        } else if (e.isLineTo()) {
            parts << u"L"_s + number(e.x) << number(e.y);
        } else if (e.isCurveTo()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            parts << u"C"_s + number(e.x) << number(e.y) << number(c2.x) << number(c2.y) << number(end.x)
                  << number(end.y);
            i += 2;
        }
    }
    return parts.join(u' ');
}

QList<QPainterPath> TitleLetterPaths::subpaths(const QPainterPath &path)
{
    QList<QPainterPath> result;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            result.append(QPainterPath(QPointF(e.x, e.y)));
        } else if (e.isLineTo()) {
            result.last().lineTo(e.x, e.y);
        } else if (e.isCurveTo()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            result.last().cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
            i += 2;
        }
    }
    return result;
}
