#pragma once

#include <QByteArray>
#include <QString>

/** Paints the stand-in service's own poster pictures: a coloured card with the film's title. */
namespace PosterPainter {
QByteArray png(const QString &title, const QString &year, const QString &imdb);
}
