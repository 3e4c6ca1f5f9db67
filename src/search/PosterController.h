#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "model/SubtitleDescription.h"

class PosterController;

/** Receives the taps of a poster preview's two buttons; the delegate closes the preview. */
class PosterListener
{
public:
    virtual ~PosterListener() = default;
    /** The user wants this subtitle. */
    virtual void playPosterView(PosterController *preview) = 0;
    /** The user closed the preview. */
    virtual void cancelPosterView(PosterController *preview) = 0;
};

/**
 * The poster preview of one search result (PosterScreen.qml): a large poster, the film's name, the
 * result's detail line, its language and the hearing-impaired symbol, with a play and a cancel
 * button whose taps go to the delegate. The preview never closes itself.
 */
class PosterController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A preview is made by the search screen for the result it shows")

    Q_PROPERTY(bool hasDescription READ hasDescription CONSTANT)
    Q_PROPERTY(QString movieName READ movieName NOTIFY movieNameChanged)
    Q_PROPERTY(QString subtitleLabel READ subtitleLabel NOTIFY subtitleLabelChanged)
    Q_PROPERTY(QString infoLabel READ infoLabel NOTIFY infoLabelChanged)
    Q_PROPERTY(bool hearingImpaired READ hearingImpaired NOTIFY hearingImpairedChanged)
    Q_PROPERTY(QUrl posterSource READ posterSource NOTIFY posterSourceChanged)
    Q_PROPERTY(QString languageImage READ languageImage CONSTANT)

public:
    /** A preview of `description` (none: the title picture and empty labels), reporting to `delegate`. */
    PosterController(const std::optional<SubtitleDescription> &description,
                            PosterListener *delegate, QObject *parent = nullptr);

    const std::optional<SubtitleDescription> &subtitleDescription() const { return m_description; }
    PosterListener *delegate() const { return m_delegate; }
    void setDelegate(PosterListener *delegate) { m_delegate = delegate; }

    bool hasDescription() const { return m_description.has_value(); }
    QString movieName() const { return m_movieName; }
    QString subtitleLabel() const { return m_subtitleLabel; }
    /** "Language: …"; a null text when the layout's own text stays. */
    QString infoLabel() const { return m_infoLabel; }
    bool hearingImpaired() const { return m_hearingImpaired; }
    /** The poster picture's address; empty while none is known. */
    QUrl posterSource() const { return m_posterSource; }
    void setPosterSource(const QUrl &source);
    /** The flag picture of the result's language; empty when it has none. */
    QString languageImage() const;

    /** Fills the labels from the description; the screen calls it once it has loaded. */
    Q_INVOKABLE void viewDidLoad();
    Q_INVOKABLE void touchPlay();
    Q_INVOKABLE void touchCancel();

signals:
    void movieNameChanged();
    void subtitleLabelChanged();
    void infoLabelChanged();
    void hearingImpairedChanged();
    void posterSourceChanged();

private:
    void setMovieName(const QString &text);
    void setSubtitleLabel(const QString &text);
    void setInfoLabel(const QString &text);
    void setHearingImpaired(bool shown);

    std::optional<SubtitleDescription> m_description;
    PosterListener *m_delegate;
    QString m_movieName;
    QString m_subtitleLabel;
    QString m_infoLabel;
    bool m_hearingImpaired = false;
    QUrl m_posterSource;
};
