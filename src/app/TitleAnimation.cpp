#include "app/TitleAnimation.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>

#include "app/TitleAnimationListener.h"
#include "platform/TimeSource.h"
#include "platform/Timer.h"

using namespace Qt::StringLiterals;
using Timing = TimedValue::Timing;

TitleAnimation::TitleAnimation(TimeSource *time, QObject *parent)
    : QObject(parent)
    , m_time(time)
{
}

TitleAnimation::~TitleAnimation() = default;

double TitleAnimation::lineWidth() const
{
    return TitleLetterPaths::LetterLayer{}.lineWidth;
}

QList<double> TitleAnimation::strokeEnds() const
{
    QList<double> ends;
    for (const TitleLetterPaths::LetterLayer &layer : m_layers)
        ends.append(layer.strokeEnd);
    return ends;
}

void TitleAnimation::drawRect(double width, double height, bool portrait)
{
    // The title is set up once per view: a later drawing (a new size, say) changes nothing.
    if (drawn())
        return;
    const double now = m_time->now();

    QList<TitleLetterPaths::LetterLayer> layers = m_subtitlePaths.letterLayers();
    const qsizetype count = layers.size();
    for (qsizetype k = 0; k < count; ++k) {
        if (k < 3) {
            layers[k].strokeEnd = 1;
            m_strokes.append(TimedValue::constant(1));
            continue;
        }
        const double begin = now + double(k) * letterStagger;
        m_animations.append({u"line"_s, u"strokeEnd"_s, int(k), 0.0, 1.0, begin, m_duration, Timing::Linear});
        m_strokes.append({0, 1, begin, m_duration, Timing::Linear});
        if (k == 3 && m_delegate)
            m_delegate->hideSubImageView();
    }
    m_layers = layers;

    // The first three letters at design size, centred in the view.
    m_translation = QPointF((width - m_subDim.width()) / 2, (height - m_subDim.height()) / 2);
    // The whole title at its final size: within the margins when upright, three quarters of the
    // width otherwise; its left edge at L, centred vertically.
    const double u = portrait ? (width - m_margin) / m_totalSubDim.width() : 0.75 * width / m_totalSubDim.width();
    const double left = portrait ? m_margin * 0.5 : 0.125 * width;
    m_finalScale = u;
    m_finalPosition = QPointF(left - m_translation.x(), (height - u * m_totalSubDim.height()) / 2 - m_translation.y());

    const double zoomBegin = now + double(count) * letterStagger;
    m_titleAnimations = {
        {u"scale"_s, u"transform.scale"_s, -1, 1.0, u, now, moveDuration, Timing::EaseInEaseOut},
        {u"position"_s, u"position"_s, -1, QPointF(0, 0), m_finalPosition, now, moveDuration, Timing::EaseInEaseOut},
        {u"slightZoom"_s, u"transform.scale"_s, -1, u, u * slightZoomFactor, zoomBegin, slightZoomDuration,
         Timing::EaseInEaseOut},
    };
    m_moveScale = {1, u, now, moveDuration, Timing::EaseInEaseOut};
    // The title's top and height change linearly with the move's progress, and the slow zoom grows it
    // about its top: the band from the first place to the last, zoomed, holds every instant's title.
    const double firstTop = m_translation.y();
    const double lastTop = m_translation.y() + m_finalPosition.y();
    const double tallest = std::max(m_totalSubDim.height(), m_subDim.height());
    const double pad = 2 * lineWidth() + 2;
    const double top = std::min(firstTop, lastTop) - pad;
    const double bottom = std::max(firstTop + tallest, lastTop + u * slightZoomFactor * tallest) + pad;
    m_extent = QRectF(0, std::floor(top), width, std::ceil(bottom) - std::floor(top));
    m_moveProgress = {0, 1, now, moveDuration, Timing::EaseInEaseOut};
    m_slightZoom = {u, u * slightZoomFactor, zoomBegin, slightZoomDuration, Timing::EaseInEaseOut};

    // What the screen draws of each letter: one stroke per subpath, each taking its share of the
    // letter's stroke end by its length, as a pen writes them one after another.
    for (const TitleLetterPaths::LetterLayer &layer : std::as_const(m_layers)) {
        const QList<QPainterPath> parts = TitleLetterPaths::subpaths(layer.path);
        double total = 0;
        for (const QPainterPath &part : parts)
            total += part.length();
        QVariantList strokes;
        double done = 0;
        for (const QPainterPath &part : parts) {
            const double length = part.length();
            strokes.append(QVariantMap{{u"path"_s, TitleLetterPaths::svgPathData(part)},
                                       {u"length"_s, length},
                                       {u"from"_s, total > 0 ? done / total : 0.0},
                                       {u"to"_s, total > 0 ? (done + length) / total : 1.0}});
            done += length;
        }
        m_letters.append(QVariant(strokes));
    }

    emit lettersChanged();
    emit translationChanged();
    emit drawnChanged();
    setAnimating(true);
    advance();
    awaitSlightZoomEnd();
}

void TitleAnimation::advance()
{
    if (!drawn() || m_stopped)
        return;
    const double now = m_time->now();

    bool strokesChanged = false;
    for (qsizetype k = 0; k < m_layers.size(); ++k) {
        const double end = m_strokes[k].valueAt(now);
        if (end != m_layers[k].strokeEnd) {
            m_layers[k].strokeEnd = end;
            strokesChanged = true;
        }
    }
    if (strokesChanged)
        emit strokeEndsChanged();

    // The slow zoom takes over the scale once it has begun; before, the scale to the final size holds.
    const double scale = now >= m_slightZoom.begin ? m_slightZoom.valueAt(now) : m_moveScale.valueAt(now);
    if (scale != m_scale) {
        m_scale = scale;
        emit scaleChanged();
    }
    const QPointF position = m_finalPosition * m_moveProgress.valueAt(now);
    if (position != m_position) {
        m_position = position;
        emit positionChanged();
    }

    if (now >= m_slightZoom.end()) {
        setAnimating(false);
        animationDidStop(true);
    }
}

void TitleAnimation::animationDidStop(bool finished)
{
    if (m_stopped)
        return;
    m_stopped = true;
    setAnimating(false);
    if (m_zoomEndTimer)
        m_zoomEndTimer->stop();
    if (finished && m_delegate)
        m_delegate->performSegueWithIdentifier(QString::fromLatin1(beginSegue), this);
}

void TitleAnimation::setAnimating(bool animating)
{
    if (animating == m_animating)
        return;
    m_animating = animating;
    emit animatingChanged();
}

void TitleAnimation::awaitSlightZoomEnd()
{
    if (m_stopped)
        return;
    if (!m_zoomEndTimer) {
        m_zoomEndTimer = m_time->createTimer(this);
        connect(m_zoomEndTimer, &Timer::timeout, this, [this] {
            advance();
            // A timer may fire a little early: wait for the rest.
            awaitSlightZoomEnd();
        });
    }
    const double remaining = m_slightZoom.end() - m_time->now();
    m_zoomEndTimer->start(int(std::ceil(std::max(remaining, 0.0) * 1000)), false);
}
