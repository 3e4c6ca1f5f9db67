#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "app/TitleLetterPaths.h"
#include "app/TimedValue.h"

class TitleAnimationListener;
class TimeSource;
class Timer;

/**
 * The animated title. On its first drawing the letters of `TitleLetterPaths` take over from the static
 * picture: the first three stand complete at once, letter k ≥ 3 is written in `duration` seconds
 * beginning k × 0.15 s later, the title scales and moves to its final size and place in one second,
 * and a slow zoom of 1 % follows from N × 0.15 s to N × 0.15 + 2 s (N letters). When that zoom has
 * finished, the delegate performs the step "begin". The sequence runs once per view.
 *
 * Every instant is read from the time source; the screen draws what `advance()` computes for the
 * current instant, frame by frame. Sizes are in points, the title's own in design units.
 */
class TitleAnimation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its intro screen's controller")

    Q_PROPERTY(QSizeF subDim READ subDim CONSTANT)
    Q_PROPERTY(QSizeF totalSubDim READ totalSubDim CONSTANT)
    Q_PROPERTY(double lineWidth READ lineWidth CONSTANT)
    /** Per letter, its strokes: a list of {path (SVG notation), length, from, to}, `from`..`to` being the part of the letter's stroke end it draws. */
    Q_PROPERTY(QVariantList letters READ letters NOTIFY lettersChanged)
    /** Per letter, how much of it is drawn (0..1). */
    Q_PROPERTY(QList<double> strokeEnds READ strokeEnds NOTIFY strokeEndsChanged)
    /** The title's fixed translation, which centres its first three letters in the view. */
    Q_PROPERTY(QPointF translation READ translation NOTIFY translationChanged)
    /** The title's animated position, added to its translation. */
    Q_PROPERTY(QPointF position READ position NOTIFY positionChanged)
    /** The title's scale, about its origin. */
    Q_PROPERTY(double scale READ scale NOTIFY scaleChanged)
    /** Whether the title view has been drawn (its animation set up). */
    Q_PROPERTY(bool drawn READ drawn NOTIFY drawnChanged)
    /**
     * The band of the view the title covers at some instant of its animation, strokes included: the
     * view's full width, from the highest top to the lowest bottom. Empty before the first drawing.
     */
    Q_PROPERTY(QRectF extent READ extent NOTIFY drawnChanged)
    /** Whether anything still moves: the screen renders frames while this holds. */
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)

public:
    /** One animation attached to a layer, with its begin in time-source seconds. */
    struct Animation
    {
        QString key;
        QString keyPath;
        /** The letter animated; -1 for the title as a whole. */
        int letter = -1;
        QVariant fromValue;
        QVariant toValue;
        double beginTime = 0;
        double duration = 0;
        TimedValue::Timing timing = TimedValue::Timing::Linear;
    };

    /** Time between the begins of two letters, in seconds: 0.3 × `duration`. */
    static constexpr double letterStagger = 0.15;
    /** The slow zoom's growth and time. */
    static constexpr double slightZoomFactor = 1.01;
    static constexpr double slightZoomDuration = 2;
    /** The time of the scale and the move to the final place. */
    static constexpr double moveDuration = 1;
    /** The step performed when the slow zoom has finished. */
    static constexpr char beginSegue[] = "begin";

    explicit TitleAnimation(TimeSource *time, QObject *parent = nullptr);
    ~TitleAnimation() override;

    QSizeF subDim() const { return m_subDim; }
    QSizeF totalSubDim() const { return m_totalSubDim; }
    double margin() const { return m_margin; }
    double duration() const { return m_duration; }
    double lineWidth() const;
    const TitleLetterPaths &subtitlePaths() const { return m_subtitlePaths; }

    TitleAnimationListener *delegate() const { return m_delegate; }
    void setDelegate(TitleAnimationListener *delegate) { m_delegate = delegate; }

    /**
     * The view is drawn, `width` × `height` points, held upright (`portrait`) or not. The first
     * drawing sets up the title's animation; later drawings do nothing.
     */
    Q_INVOKABLE void drawRect(double width, double height, bool portrait);
    /** Brings the title to the current instant and, once the slow zoom has finished, moves on. */
    Q_INVOKABLE void advance();
    /**
     * The slow zoom has stopped: when it `finished` (was not interrupted) and a delegate is set, the
     * delegate performs "begin", once.
     */
    void animationDidStop(bool finished);

    /** The letters' writing animations, in the order made (letters 3 to N − 1). */
    const QList<Animation> &animations() const { return m_animations; }
    /** The title's animations: "scale", "position" and "slightZoom". */
    const QList<Animation> &titleAnimations() const { return m_titleAnimations; }
    /** The title's letter layers once drawn; empty before. */
    const QList<TitleLetterPaths::LetterLayer> &titleLayer() const { return m_layers; }

    /** The final scale u and the final move (added to the translation) of the first drawing. */
    double finalScale() const { return m_finalScale; }
    QPointF finalPosition() const { return m_finalPosition; }
    /** The instant the slow zoom ends; 0 before the first drawing. */
    double slightZoomEnd() const { return m_slightZoom.end(); }

    QVariantList letters() const { return m_letters; }
    QList<double> strokeEnds() const;
    QPointF translation() const { return m_translation; }
    QPointF position() const { return m_position; }
    double scale() const { return m_scale; }
    QRectF extent() const { return m_extent; }
    bool drawn() const { return !m_layers.isEmpty(); }
    bool animating() const { return m_animating; }

signals:
    void lettersChanged();
    void strokeEndsChanged();
    void translationChanged();
    void positionChanged();
    void scaleChanged();
    void drawnChanged();
    void animatingChanged();

private:
    void setAnimating(bool animating);
    /** Waits with a timer for the slow zoom's end, so that it is noticed even while no frame is drawn. */
    void awaitSlightZoomEnd();

    TimeSource *m_time;
    // The view's fields, in their order.
    QSizeF m_subDim{285, 152};
    QSizeF m_totalSubDim{1181, 149};
    double m_margin = 40;
    double m_duration = 0.5;
    TitleLetterPaths m_subtitlePaths;
    QList<Animation> m_animations;
    QList<TitleLetterPaths::LetterLayer> m_layers;
    TitleAnimationListener *m_delegate = nullptr;

    QList<Animation> m_titleAnimations;
    QList<TimedValue> m_strokes;
    TimedValue m_moveScale;
    TimedValue m_slightZoom;
    TimedValue m_moveProgress;
    double m_finalScale = 1;
    QPointF m_finalPosition;
    QVariantList m_letters;
    QPointF m_translation;
    QRectF m_extent;
    QPointF m_position;
    double m_scale = 1;
    bool m_animating = false;
    bool m_stopped = false;
    Timer *m_zoomEndTimer = nullptr;
};
