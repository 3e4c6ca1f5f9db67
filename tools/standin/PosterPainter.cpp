/*
 * Renders a 300 by 444 card as PNG bytes: a vertical gradient whose hue is derived from the imdb
 * text, a faint white ring, the title in bold 30-pixel type wrapped into a box below the ring, and
 * the year in 20-pixel type under that. The finished image is then encoded into a byte array
 * through an in-memory buffer.
 */
#include "PosterPainter.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace PosterPainter {

QByteArray png(const QString &title, const QString &year, const QString &imdb)
{
    QImage image(300, 444, QImage::Format_RGB32);
    const int hue = int(qHash(imdb) % 360);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, image.height());
    gradient.setColorAt(0, QColor::fromHsv(hue, 160, 200));
    // The lower colour sits 40 degrees further round the colour wheel and wraps, so a hue of 340
    // gives 20.
    gradient.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 200, 40));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 3));
    painter.drawEllipse(QPointF(150, 150), 70, 70);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(20, 250, 260, 130), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title);
    font.setPixelSize(20);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(20, 390, 260, 40), Qt::AlignCenter, year);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace PosterPainter
