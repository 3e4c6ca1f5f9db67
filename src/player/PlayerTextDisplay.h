#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class Cue;
class PlayerClock;
class UserSettings;

/**
 * How the player draws the current cue: markup removed and right-to-left marked, white or red,
 * bold / italic / regular at the user's size (remembered in the settings "fontSize" and "redText"),
 * top-aligned and centred in its area with a top margin moved in steps of 50.
 *
 * The QML text area binds to the properties; the screen reports the area's designed frame.
 */
class PlayerTextDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player creates its text display.")

    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool textVisible READ textVisible NOTIFY textVisibleChanged)
    Q_PROPERTY(QFont font READ font NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
    Q_PROPERTY(QRectF frame READ frame NOTIFY frameChanged)
    Q_PROPERTY(double plusOpacity READ plusOpacity NOTIFY plusOpacityChanged)
    Q_PROPERTY(double minusOpacity READ minusOpacity NOTIFY minusOpacityChanged)
    Q_PROPERTY(bool eyeVisible READ eyeVisible NOTIFY eyeChanged)
    Q_PROPERTY(bool eyeRedVisible READ eyeRedVisible NOTIFY eyeChanged)
    Q_PROPERTY(int subtitleTopMargin READ subtitleTopMargin NOTIFY subtitleTopMarginChanged)

public:
    static constexpr int marginStep = 50;
    static constexpr int sizeStep = 5;

    PlayerTextDisplay(PlayerClock &clock, UserSettings &settings, QObject *parent = nullptr);

    QString text() const { return m_text; }
    bool textVisible() const { return m_textVisible; }
    QFont font() const { return m_font; }
    QColor color() const { return m_color; }
    QRectF frame() const { return m_frame; }
    double plusOpacity() const { return m_plusOpacity; }
    double minusOpacity() const { return m_minusOpacity; }
    bool eyeVisible() const { return m_eyeVisible; }
    bool eyeRedVisible() const { return m_eyeRedVisible; }
    int subtitleTopMargin() const { return m_subtitleTopMargin; }
    int labelMaxHeight() const { return m_labelMaxHeight; }

    /** Three-letter language code of the subtitle. */
    QString language() const { return m_language; }
    void setLanguage(const QString &language) { m_language = language; }
    /** The device counts as a pad (larger margin steps). */
    void setPadIdiom(bool pad) { m_pad = pad; }
    bool padIdiom() const { return m_pad; }
    /** The text area's designed place and font size, as the screen's layout gives them. */
    void setDesignedArea(const QRectF &frame, int fontSize);
    /**
     * The control panel and time strip show below the designed area: a cue moved down is cut off
     * at the area's bottom, clear of them, rather than at its maximum height.
     */
    void setControlsShowing(bool showing);
    bool controlsShowing() const { return m_controlsShowing; }

    /** Sets the loaded state: margin 0, red-text buttons and colour from the stored mode. */
    void load();

    /** The text shown for a cue: right-to-left isolate for Hebrew and Arabic, markup removed. */
    QString getLabel(const QString &text) const;
    void displaySubtitleFont();
    void setSubtitleColor();
    int getFontSizeFromSubtitleLabel() const;
    int fontSize();
    void setFontSize(int size);
    bool redText() const;
    void setRedText(bool on);

    /** Draws `cue` and shows the area (logs "Subtitle label = ..."). */
    void showCue(const Cue &cue);
    void hideCueText();

    void didPressPlus();
    void didPressMinus();
    void didPressEye();
    void slideToUpRecognizer();
    void slideToDownRecognizer();
    void viewDidLayoutSubviews();

    /** The sans-serif family standing in for "HelveticaNeue": fontconfig's Helvetica substitute. */
    static QString subtitleFontFamily();

signals:
    void textChanged();
    void textVisibleChanged();
    void fontChanged();
    void colorChanged();
    void frameChanged();
    void plusOpacityChanged();
    void minusOpacityChanged();
    void eyeChanged();
    void subtitleTopMarginChanged();
    /** A screen reader should read `text` aloud. */
    void announcement(const QString &text);

private:
    void setFont(const QFont &font);
    void setPlusOpacity(double opacity);
    void setMinusOpacity(double opacity);
    void setFrame(const QRectF &frame);

    PlayerClock &m_clock;
    QString m_language;
    bool m_pad = false;
    QRectF m_designedFrame;
    int m_labelMaxHeight = 0;
    int m_subtitleTopMargin = 0;
    bool m_controlsShowing = false;
    UserSettings &m_settings;
    int m_fontSize = 0; // cached; 0 = not read yet

    QString m_text;
    bool m_textVisible = true;
    QFont m_font;
    QColor m_color = Qt::white;
    QRectF m_frame;
    double m_plusOpacity = 1.0;
    double m_minusOpacity = 1.0;
    bool m_eyeVisible = true;
    bool m_eyeRedVisible = false;
};
