/*
 * Drives the about screen's animation from the platform clock: every value QML binds to (picture
 * opacities, label text and opacity, hand progress) is recomputed in advance() from TimedValue
 * fades evaluated at the current time. A cycle timer calls onTick, which starts fading the current
 * picture and label out and sets m_swapAt. A second timer wakes at that moment, so that advance()
 * switches to the next of the four frames and fades it in after a pause. viewDidLoad sets the
 * title frame, starts the cycle and hooks up the tilt, which sways the hand. viewDidAppear adds
 * the hand's rise and refreshes the text for the current languages.
 */
#include "app/InfoController.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

#include "BuildSettings.h"
#include "model/Language.h"
#include "platform/DeviceTilt.h"
#include "platform/TimeSource.h"
#include "platform/Timer.h"
#include "platform/UserSettings.h"

using namespace Qt::StringLiterals;
using Timing = TimedValue::Timing;

namespace {
/** The product's name: text 0 in every language. */
const QString productName = u"Cinecue"_s;
} // namespace

InfoController::InfoController(const Platform &platform, const QStringList &preferredLanguages,
                                             const HomePages &pages, UrlOpener openUrl, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_preferredLanguages(preferredLanguages)
    , m_pages(pages)
    , m_openUrl(std::move(openUrl))
{
}

InfoController::~InfoController()
{
    if (m_platform.tilt)
        m_platform.tilt->setActive(false);
}

const QList<std::pair<QString, QStringList>> &InfoController::infoSubtitles()
{
    // Built once, on first use. Each language's texts are the product name at index 0, then the
    // row's production, service credit (with its %1 filled in by the service domain) and
    // invitation at indices 1 to 3, matching the animation counter's values 0 to 3.
    static const QList<std::pair<QString, QStringList>> table = [] {
        struct Row
        {
            QString code;
            QString production;
            QString serviceCredit;
            QString invitation;
        };
        static const Row rows[] = {
#include "app/InfoSubtitlesTable.inc"
        };
        const QString domain = subtitleServiceDomain();
        QList<std::pair<QString, QStringList>> built;
        for (const Row &row : rows)
            built.append({row.code, {productName, row.production, row.serviceCredit.arg(domain), row.invitation}});
        return built;
    }();
    return table;
}

QStringList InfoController::infoSubtitlesFor(const QString &code)
{
    for (const auto &[language, texts] : infoSubtitles()) {
        if (language == code)
            return texts;
    }
    // An unknown language code gives an empty list, so the label shows an empty text.
    return {};
}

QString InfoController::subtitleServiceDomain()
{
    QString host = QUrl(QString::fromUtf8(BuildSettings::serviceHomePage)).host();
    if (host.startsWith(u"www."_s))
        host.remove(0, 4);
    return host;
}

QStringList InfoController::userLanguages()
{
    // The result is cached until viewDidAppear clears it. The fallback from the device always
    // holds one code, so the list is empty only when the saved choice is itself an empty list;
    // then "eng" is used.
    if (m_userLanguages.isEmpty()) {
        // A copy, never written back: the search languages, else the device's language.
        m_userLanguages = m_platform.settings->userLanguages().value_or(
            QStringList{Language::extractThreeCharCodeFromTwoCharCode(m_preferredLanguages.value(0))});
        if (m_userLanguages.isEmpty())
            m_userLanguages.append(u"eng"_s);
    }
    return m_userLanguages;
}

QList<InfoController::Picture> InfoController::animationFrames()
{
    // Indexed by the animation counter: for example, counter 2 shows OpenSubtitlesImage.
    return {TitleImage, MoonquayImage, OpenSubtitlesImage, SearchImage};
}

void InfoController::viewDidLoad()
{
    initAnimation();
    goTimer();
    parallaxHand();
}

void InfoController::initAnimation()
{
    const double now = m_platform.time->now();
    m_animationCounter = 0;
    emit animationCounterChanged();
    for (TimedValue &fade : m_pictureFades)
        fade = TimedValue::constant(0);
    setLabelText(0);
    m_labelFade = TimedValue::constant(0);
    setHandOpacity(0);
    m_currentFrame = TitleImage;
    emit currentFrameChanged();
    // The fade-in starts one fadeDuration from now, so the screen opens blank for a moment before
    // the title appears.
    m_pictureFades[TitleImage] = {0, 1, now + fadeDuration, fadeDuration, Timing::EaseInEaseOut};
    advance();
}

void InfoController::goTimer()
{
    if (m_timer)
        stopTimer();
    m_timer = m_platform.time->createTimer(this);
    connect(m_timer, &Timer::timeout, this, &InfoController::onTick);
    // The interval is scaled by 1000 and truncated to whole milliseconds, so 2.5 becomes 2500.
    m_timer->start(int(cycleInterval * 1000), true);
}

void InfoController::stopTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    m_timer->deleteLater();
    // Clearing the pointer lets goTimer make a fresh timer later and makes timerRunning report
    // false.
    m_timer = nullptr;
}

bool InfoController::timerRunning() const
{
    return m_timer && m_timer->isActive();
}

void InfoController::parallaxHand()
{
    DeviceTilt *tilt = m_platform.tilt;
    if (!tilt || !tilt->available())
        return; // no tilt to follow: the hand stays where it is
    connect(tilt, &DeviceTilt::horizontalTiltChanged, this, [this, tilt] {
        // The tilt is clamped to [-1, 1] and scaled, so a tilt of 0.5 moves the hand by half of
        // swayDistance; an unchanged value emits nothing.
        const double sway = std::clamp(tilt->horizontalTilt(), -1.0, 1.0) * swayDistance;
        if (sway == m_handSway)
            return;
        m_handSway = sway;
        emit handSwayChanged();
    });
    tilt->setActive(true);
}

void InfoController::viewDidAppear(double width, double height)
{
    // The text follows the user's current choice of languages, made perhaps in the other tab while
    // this screen waited behind it: the one shown now at once, unless a step is fading it out.
    m_userLanguages.clear();
    // While a fade-out is pending, the swap sets the next text itself; setting it here would
    // change the words in the middle of the fade.
    if (!m_swapAt)
        setLabelText(m_animationCounter);
    setHandOpacity(1);
    const double now = m_platform.time->now();
    // From the bottom edge back to its place, lower in landscape, while the text line comes up.
    setHandRestOffset(width > height ? landscapeHandDrop : 0);
    // The hand rises after a pause of one fadeDuration.
    m_handRise = {0, 1, now + fadeDuration, fadeDuration, Timing::EaseInEaseOut};
    // Starts from the label's present opacity, so a screen that reappears mid-fade does not jump.
    m_labelFade = {m_labelFade.valueAt(now), 1, now + fadeDuration, fadeDuration, Timing::EaseInEaseOut};
    advance();
}

void InfoController::onTick()
{
    // The counter wraps from 3 back to 0, so the four frames repeat in order.
    m_animationCounter = (m_animationCounter + 1) % 4;
    emit animationCounterChanged();
    const double now = m_platform.time->now();
    TimedValue &current = m_pictureFades[m_currentFrame];
    // The fade-out starts at once from the current opacity; the swap falls due when it ends.
    current = {current.valueAt(now), 0, now, fadeDuration, Timing::EaseInEaseOut};
    m_labelFade = {m_labelFade.valueAt(now), 0, now, fadeDuration, Timing::EaseInEaseOut};
    m_swapAt = now + fadeDuration;
    advance();
    // Schedules the wake-up at m_swapAt that lets advance() perform the swap.
    awaitSwap();
}

void InfoController::awaitSwap()
{
    if (!m_swapAt)
        return;
    if (!m_swapTimer) {
        m_swapTimer = m_platform.time->createTimer(this);
        connect(m_swapTimer, &Timer::timeout, this, [this] {
            advance();
            // A timer may fire a little early: wait for the rest.
            awaitSwap();
        });
    }
    const double remaining = *m_swapAt - m_platform.time->now();
    // Waits for the remaining time rounded up to whole milliseconds, so 0.3002 s becomes 301 ms; a
    // swap that is already due waits 0.
    m_swapTimer->start(int(std::ceil(std::max(remaining, 0.0) * 1000)), false);
}

void InfoController::didReceiveMemoryWarning()
{
    // Only the cycle stops; a swap already under way still completes through the swap timer.
    stopTimer();
}

void InfoController::advance()
{
    const double now = m_platform.time->now();
    if (m_swapAt && now >= *m_swapAt) {
        // The fade-out has ended: the next picture and its text, back after a pause.
        const double swapAt = *m_swapAt;
        m_swapAt.reset();
        m_currentFrame = animationFrames().at(m_animationCounter);
        emit currentFrameChanged();
        setLabelText(m_animationCounter);
        // Timed from swapAt rather than now, so a late wake-up does not stretch the pause before
        // the fade-in.
        m_pictureFades[m_currentFrame] = {0, 1, swapAt + fadeDuration, fadeDuration, Timing::EaseInEaseOut};
        m_labelFade = {0, 1, swapAt + fadeDuration, fadeDuration, Timing::EaseInEaseOut};
    }

    QList<double> opacities;
    for (const TimedValue &fade : m_pictureFades)
        opacities.append(fade.valueAt(now));
    // Signals are emitted only when a value has changed.
    if (opacities != m_pictureOpacities) {
        m_pictureOpacities = opacities;
        emit pictureOpacitiesChanged();
    }
    if (const double label = m_labelFade.valueAt(now); label != m_labelOpacity) {
        m_labelOpacity = label;
        emit labelOpacityChanged();
    }
    if (const double rise = m_handRise.valueAt(now); rise != m_handProgress) {
        m_handProgress = rise;
        emit handProgressChanged();
    }

    // True while a swap is pending or any fade still changes after now; it turns false once every
    // fade has settled.
    bool animating = m_swapAt.has_value() || m_labelFade.changingAfter(now) || m_handRise.changingAfter(now);
    for (const TimedValue &fade : m_pictureFades)
        animating = animating || fade.changingAfter(now);
    if (animating != m_animating) {
        m_animating = animating;
        emit animatingChanged();
    }
}

// Only these two pictures open a page; touches on the others are ignored.
void InfoController::touchesBegan(Picture view)
{
    if (view == OpenSubtitlesImage)
        openPage(m_pages.subtitleService);
    else if (view == MoonquayImage)
        openPage(m_pages.maker);
}

void InfoController::openPage(const QUrl &page)
{
    // m_openUrl reports whether a browser opened the page; when none did, the address is logged
    // and shown to the user instead.
    if (m_openUrl(page))
        return;
    qInfo().noquote() << u"Failed to open url:"_s + page.toString();
    m_alert.show(tr("No web browser opened %1. Open the address in a browser to visit the page.").arg(page.toString()),
                 tr("No browser"));
}

QString InfoController::version()
{
    return QString::fromUtf8(BuildSettings::version);
}

void InfoController::setLabelText(int index)
{
    // An index out of range, or a language with no texts, gives an empty text.
    const QString text = infoSubtitlesFor(firstUserLanguage()).value(index);
    if (text != m_labelText) {
        m_labelText = text;
        emit labelTextChanged();
    }
}

void InfoController::setHandOpacity(double opacity)
{
    if (opacity == m_handOpacity)
        return;
    m_handOpacity = opacity;
    emit handOpacityChanged();
}

void InfoController::setHandRestOffset(double offset)
{
    if (offset == m_handRestOffset)
        return;
    m_handRestOffset = offset;
    emit handRestOffsetChanged();
}
