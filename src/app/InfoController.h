#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <functional>
#include <optional>

#include "app/TimedValue.h"
#include "platform/Platform.h"
#include "ui/AlertState.h"

class Timer;

/**
 * The about screen: four pictures (the title, the maker's logo, the subtitle service's mark, the
 * search) take turns every 6 seconds, each with its line of text in the user's first language; a
 * hand holding the device slides up into place each time the screen appears and sways with the
 * device's tilt; the maker's logo and the service's mark open their home pages.
 *
 * A step of the cycle fades the picture and its text out in 1 s, swaps them, and after 1 s more
 * fades the next ones in, in 1 s. Every instant is read from the time source; the screen draws the
 * opacities and the hand's place that `advance()` computes for the current instant.
 */
class InfoController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by App.createInfoController()")

    Q_PROPERTY(int animationCounter READ animationCounter NOTIFY animationCounterChanged)
    Q_PROPERTY(Picture currentFrame READ currentFrame NOTIFY currentFrameChanged)
    /** The opacity of each picture, in the order of `Picture`. */
    Q_PROPERTY(QList<double> pictureOpacities READ pictureOpacities NOTIFY pictureOpacitiesChanged)
    Q_PROPERTY(QString labelText READ labelText NOTIFY labelTextChanged)
    /** Where the text line stands: its designed place, as high as its text, never above its designed height. */
    Q_PROPERTY(double labelOpacity READ labelOpacity NOTIFY labelOpacityChanged)
    Q_PROPERTY(double handOpacity READ handOpacity NOTIFY handOpacityChanged)
    /** The hand's way up: 0 with its top at the screen's bottom edge, 1 at its resting place. */
    Q_PROPERTY(double handProgress READ handProgress NOTIFY handProgressChanged)
    /** How far below its laid-out place the hand rests: 30 points in landscape, none upright. */
    Q_PROPERTY(double handRestOffset READ handRestOffset NOTIFY handRestOffsetChanged)
    /** The hand's sway with the device's tilt, −40 to 40 points across. */
    Q_PROPERTY(double handSway READ handSway NOTIFY handSwayChanged)
    /** Whether anything still moves: the screen renders frames while this holds. */
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)
    /** The app's version, as built. */
    Q_PROPERTY(QString version READ version CONSTANT)
    /** Tells the person when a home page could not be opened: no browser took it. */
    Q_PROPERTY(AlertState *alert READ alert CONSTANT)

public:
    /** The views of the screen that a touch can land on. */
    enum Picture {
        TitleImage,
        MoonquayImage,
        OpenSubtitlesImage,
        SearchImage,
        /** Anything else. */
        OtherView,
    };
    Q_ENUM(Picture)

    /** The home pages the two logos open. */
    struct HomePages
    {
        QUrl subtitleService;
        QUrl maker;
    };
    /** Hands an address to the system's browser; false when the system refuses. */
    using UrlOpener = std::function<bool(const QUrl &)>;

    /** The time between two steps of the cycle, and the time of each fade, in seconds. */
    static constexpr double cycleInterval = 6;
    static constexpr double fadeDuration = 1;
    /** How far the hand sways each way, and how much lower it rests in landscape, in points. */
    static constexpr double swayDistance = 40;
    static constexpr double landscapeHandDrop = 30;

    /**
     * On the platform's time source, user settings and tilt (none of them owned), the device's
     * preferred languages (most preferred first), the two home pages and the browser.
     */
    InfoController(const Platform &platform, const QStringList &preferredLanguages, const HomePages &pages,
                          UrlOpener openUrl, QObject *parent = nullptr);
    ~InfoController() override;

    /** The four texts of each language, by three-letter code, in the table's order; built once. */
    static const QList<std::pair<QString, QStringList>> &infoSubtitles();
    /** The four texts of `code`; empty when the table has no such language. */
    static QStringList infoSubtitlesFor(const QString &code);
    /** The web domain the service credit names: the host of the service's home page, without "www.". */
    static QString subtitleServiceDomain();

    /** The user's chosen languages, or the device's first language, or "eng"; cached until the screen appears. */
    QStringList userLanguages();
    QString firstUserLanguage() { return userLanguages().constFirst(); }
    /** The four pictures in the order they take turns. */
    static QList<Picture> animationFrames();

    /** The view has loaded: the cycle starts. */
    Q_INVOKABLE void viewDidLoad();
    /**
     * The view appears (every time: pushed, uncovered, or its tab chosen again), `width` × `height`
     * points: the hand slides in, and the text shown follows the user's current languages.
     */
    Q_INVOKABLE void viewDidAppear(double width, double height);
    /** A touch began on `view`: the two logos open their home pages; anything else does nothing. */
    Q_INVOKABLE void touchesBegan(InfoController::Picture view);
    /** The system is short of memory: the cycle stops at the picture shown, for good. */
    Q_INVOKABLE void didReceiveMemoryWarning();
    /** Brings the screen to the current instant. */
    Q_INVOKABLE void advance();

    /** One step of the cycle (the timer's tick). */
    void onTick();
    bool timerRunning() const;

    int animationCounter() const { return m_animationCounter; }
    Picture currentFrame() const { return m_currentFrame; }
    QList<double> pictureOpacities() const { return m_pictureOpacities; }
    QString labelText() const { return m_labelText; }
    double labelOpacity() const { return m_labelOpacity; }
    double handOpacity() const { return m_handOpacity; }
    double handProgress() const { return m_handProgress; }
    double handRestOffset() const { return m_handRestOffset; }
    double handSway() const { return m_handSway; }
    bool animating() const { return m_animating; }
    static QString version();
    AlertState *alert() { return &m_alert; }

signals:
    void animationCounterChanged();
    void currentFrameChanged();
    void pictureOpacitiesChanged();
    void labelTextChanged();
    void labelOpacityChanged();
    void handOpacityChanged();
    void handProgressChanged();
    void handRestOffsetChanged();
    void handSwayChanged();
    void animatingChanged();

private:
    void initAnimation();
    void goTimer();
    void stopTimer();
    void parallaxHand();
    /** Puts text `index` of the first user language in the text line (none when the language has no texts). */
    void setLabelText(int index);
    void openPage(const QUrl &page);
    void setHandOpacity(double opacity);
    void setHandRestOffset(double offset);
    /** Waits with a timer for the swap in the middle of a step, so that it happens even while no frame is drawn. */
    void awaitSwap();

    Platform m_platform;
    QStringList m_preferredLanguages;
    HomePages m_pages;
    UrlOpener m_openUrl;

    QStringList m_userLanguages;
    Timer *m_timer = nullptr;
    Timer *m_swapTimer = nullptr;
    int m_animationCounter = 0;
    Picture m_currentFrame = TitleImage;

    std::array<TimedValue, 4> m_pictureFades{};
    TimedValue m_labelFade;
    TimedValue m_handRise;
    /** The instant a step's fade-out ends and the next picture takes over; none while no step is under way. */
    std::optional<double> m_swapAt;

    QList<double> m_pictureOpacities{0, 0, 0, 0};
    QString m_labelText;
    double m_labelOpacity = 0;
    double m_handOpacity = 1;
    double m_handProgress = 1;
    double m_handRestOffset = 0;
    double m_handSway = 0;
    bool m_animating = false;
    AlertState m_alert;
};
