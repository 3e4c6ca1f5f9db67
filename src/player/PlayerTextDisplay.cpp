/*
 * Turns the clock's current cue into text, font, colour and frame properties that the QML text
 * area binds to. The font size and the red-text choice live in UserSettings, and the size is
 * cached in m_fontSize after its first read. Changes to the font, margin, designed area or
 * controls all end in viewDidLayoutSubviews(), which has TextLayout top-align the label inside the
 * designed frame and then publishes the resulting frame. The Plus, Minus and Eye buttons and the
 * up and down slides change the size, colour and margin in fixed steps.
 */
#include "player/PlayerTextDisplay.h"

#include <QDebug>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <algorithm>

#include "model/Cue.h"
#include "platform/Logging.h"
#include "player/TextLayout.h"
#include "platform/UserSettings.h"
#include "player/PlayerClock.h"

namespace {
// The user's size stays between 10 and 100 px in steps of sizeStep (5). The top margin is capped
// at 100 on a phone and 200 on a pad. Until the screen reports a size, the font is 17 px.
constexpr int maximumFontSize = 100;
constexpr int minimumFontSize = 10;
constexpr int phoneMarginLimit = 100;
constexpr int padMarginLimit = 200;
constexpr int defaultDesignedFontSize = 17;
} // namespace

PlayerTextDisplay::PlayerTextDisplay(PlayerClock &clock, UserSettings &settings, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_settings(settings)
{
    m_font = QFont(subtitleFontFamily());
    m_font.setPixelSize(defaultDesignedFontSize);
}

QString PlayerTextDisplay::subtitleFontFamily()
{
    // The lambda runs once, on the first call, and its result is kept for the rest of the process.
    static const QString family = [] {
        const QString neue = QStringLiteral("Helvetica Neue");
        if (QFontDatabase::hasFamily(neue))
            return neue;
        // Not installed: fontconfig's substitute for Helvetica, else its default sans-serif.
        QFont helvetica(QStringLiteral("Helvetica"));
        helvetica.setStyleHint(QFont::SansSerif);
        return QFontInfo(helvetica).family();
    }();
    return family;
}

// A designed size replaces the font only while the user size is still unread (m_fontSize is 0);
// once fontSize() has cached a value, designed sizes no longer change the font. The label's
// maximum height is the frame height truncated to an int.
void PlayerTextDisplay::setDesignedArea(const QRectF &frame, int fontSize)
{
    m_designedFrame = frame;
    m_labelMaxHeight = int(frame.height());
    if (m_fontSize == 0 && fontSize > 0 && fontSize != m_font.pixelSize()) {
        QFont designed = m_font;
        designed.setPixelSize(fontSize);
        setFont(designed);
    }
    viewDidLayoutSubviews();
}

void PlayerTextDisplay::setControlsShowing(bool showing)
{
    if (showing == m_controlsShowing)
        return;
    m_controlsShowing = showing;
    viewDidLayoutSubviews();
}

// eyeChanged is emitted unconditionally because both eye flags share that one signal.
void PlayerTextDisplay::load()
{
    if (m_subtitleTopMargin != 0) {
        m_subtitleTopMargin = 0;
        emit subtitleTopMarginChanged();
    }
    const bool red = redText();
    m_eyeVisible = !red;
    m_eyeRedVisible = red;
    emit eyeChanged();
    setSubtitleColor();
}

// The isolate character is prepended before the markup is removed, and every <...> span is
// dropped, so "<i>Hi</i>" becomes "Hi".
QString PlayerTextDisplay::getLabel(const QString &text) const
{
    static const QRegularExpression markup(QStringLiteral("<[^>]+>"));
    QString label = text;
    if (m_language == QLatin1String("heb") || m_language == QLatin1String("ara"))
        label.prepend(QChar(0x2067));
    return label.remove(markup);
}

void PlayerTextDisplay::displaySubtitleFont()
{
    // The part is selected first so that the cue read on the next line matches the clock's current
    // time. Bold takes precedence over italics, and with no cue the font is regular.
    m_clock.selectCurrentSubtitlePart();
    const Cue *cue = m_clock.currentSubtitlePart();
    QFont font(subtitleFontFamily());
    font.setPixelSize(fontSize());
    if (cue && cue->bold)
        font.setBold(true);
    else if (cue && cue->italics)
        font.setItalic(true);
    setFont(font);
    // A new font lays the screen out again.
    viewDidLayoutSubviews();
}

void PlayerTextDisplay::setSubtitleColor()
{
    const QColor color = redText() ? QColor(Qt::red) : QColor(Qt::white);
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}

int PlayerTextDisplay::getFontSizeFromSubtitleLabel() const
{
    return m_font.pixelSize();
}

// Lookup order: the cache, then the settings, then the current label font. If the settings hold 0
// and the label is at 17 px, the result is 17; it is cached but not written back to the settings.
int PlayerTextDisplay::fontSize()
{
    if (m_fontSize != 0)
        return m_fontSize;
    m_fontSize = m_settings.fontSize();
    if (m_fontSize == 0)
        m_fontSize = getFontSizeFromSubtitleLabel();
    return m_fontSize;
}

void PlayerTextDisplay::setFontSize(int size)
{
    m_fontSize = size;
    m_settings.setFontSize(size);
}

bool PlayerTextDisplay::redText() const
{
    return m_settings.redText();
}

void PlayerTextDisplay::setRedText(bool on)
{
    m_settings.setRedText(on);
}

void PlayerTextDisplay::showCue(const Cue &cue)
{
    const QString label = getLabel(cue.text);
    if (label != m_text) {
        m_text = label;
        emit textChanged();
    }
    if (!m_textVisible) {
        m_textVisible = true;
        emit textVisibleChanged();
    }
    emit announcement(label);
    displaySubtitleFont();
    qInfo().noquote() << QStringLiteral("Subtitle label = %1").arg(Logging::escaped(label));
}

void PlayerTextDisplay::hideCueText()
{
    if (!m_textVisible)
        return;
    m_textVisible = false;
    emit textVisibleChanged();
}

void PlayerTextDisplay::didPressPlus()
{
    // From 95 the size goes to 100 and the plus button dims to 0.5. Minus is re-enabled on every
    // press, because one step down is always possible after a press.
    if (fontSize() < maximumFontSize) {
        setFontSize(fontSize() + sizeStep);
        displaySubtitleFont();
    }
    if (fontSize() >= maximumFontSize)
        setPlusOpacity(0.5);
    setMinusOpacity(1.0);
}

void PlayerTextDisplay::didPressMinus()
{
    if (fontSize() > minimumFontSize) {
        setFontSize(fontSize() - sizeStep);
        displaySubtitleFont();
    }
    if (fontSize() <= minimumFontSize)
        setMinusOpacity(0.5);
    setPlusOpacity(1.0);
}

void PlayerTextDisplay::didPressEye()
{
    // The setting is written before setSubtitleColor(), which reads it back to choose between red
    // and white.
    const bool red = !redText();
    setRedText(red);
    m_eyeVisible = !red;
    m_eyeRedVisible = red;
    emit eyeChanged();
    setSubtitleColor();
}

// The margin stays at 0 or above: each slide up removes one step of 50 and lays the text out
// again.
void PlayerTextDisplay::slideToUpRecognizer()
{
    if (m_subtitleTopMargin > 0) {
        m_subtitleTopMargin -= marginStep;
        emit subtitleTopMarginChanged();
        displaySubtitleFont();
    }
}

void PlayerTextDisplay::slideToDownRecognizer()
{
    // The limit is checked before the step is added, so a phone goes 0, 50, 100 and a pad goes up
    // to 200 in four steps.
    if (m_subtitleTopMargin < (m_pad ? padMarginLimit : phoneMarginLimit)) {
        m_subtitleTopMargin += marginStep;
        emit subtitleTopMarginChanged();
        displaySubtitleFont();
    }
}

// With no cue, the frame is just the designed frame. Otherwise TextLayout fits the cue's label
// into the area and may change the text, which is then published again.
void PlayerTextDisplay::viewDidLayoutSubviews()
{
    const Cue *cue = m_clock.currentSubtitlePart();
    if (!cue) {
        setFrame(m_designedFrame);
        return;
    }
    TextLayout::TextArea area{m_designedFrame, m_text, m_font};
    TextLayout::topAlignLabel(area, getLabel(cue->text), m_labelMaxHeight, m_subtitleTopMargin);
    if (area.text != m_text) {
        m_text = area.text;
        emit textChanged();
    }
    if (m_controlsShowing) {
        // Moved down, the text would run over the time strip and the panel below the area.
        const double room = std::max(0.0, m_designedFrame.bottom() - area.frame.y());
        area.frame.setHeight(std::min(area.frame.height(), room));
    }
    setFrame(area.frame);
}

void PlayerTextDisplay::setFont(const QFont &font)
{
    // Each private setter compares before it emits, so bindings see a signal only on a real
    // change.
    if (font == m_font)
        return;
    m_font = font;
    emit fontChanged();
}

void PlayerTextDisplay::setPlusOpacity(double opacity)
{
    if (opacity == m_plusOpacity)
        return;
    m_plusOpacity = opacity;
    emit plusOpacityChanged();
}

void PlayerTextDisplay::setMinusOpacity(double opacity)
{
    if (opacity == m_minusOpacity)
        return;
    m_minusOpacity = opacity;
    emit minusOpacityChanged();
}

void PlayerTextDisplay::setFrame(const QRectF &frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    emit frameChanged();
}
