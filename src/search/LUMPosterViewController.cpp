/*
 * Backs the poster preview of one optional subtitle description. viewDidLoad copies the film name,
 * detail line, language text and hearing-impaired mark into properties, while setPosterSource sets
 * the picture separately. Play and cancel taps go to the delegate, which may be null. Each setter
 * emits its signal only on a real change.
 */
#include "search/LUMPosterViewController.h"

#include "model/AllLanguages.h"

LUMPosterViewController::LUMPosterViewController(const std::optional<LUMSubtitleDescription> &description,
                                                 LUMPosterViewControllerDelegate *delegate, QObject *parent)
    : QObject(parent)
    , m_description(description)
    , m_delegate(delegate)
{
}

void LUMPosterViewController::setPosterSource(const QUrl &source)
{
    if (source == m_posterSource)
        return;
    m_posterSource = source;
    emit posterSourceChanged();
}

QString LUMPosterViewController::languageImage() const
{
    return m_description ? m_description->languageImage.value_or(QString()) : QString();
}

void LUMPosterViewController::viewDidLoad()
{
    if (!m_description) {
        // These are empty but non-null texts; the labels start null, so each setter sees a change
        // and emits its signal once.
        setMovieName(QStringLiteral(""));
        setSubtitleLabel(QStringLiteral(""));
        setInfoLabel(QStringLiteral(""));
        setHearingImpaired(false);
        return;
    }
    const LUMSubtitleDescription &description = *m_description;
    setMovieName(description.movieName.value_or(QString()));
    setSubtitleLabel(description.getDetail());
    // A non-empty language title is used first; otherwise the language code is looked up, and when
    // neither gives a name the info label keeps its previous value.
    if (description.languageTitle && !description.languageTitle->isEmpty()) {
        setInfoLabel(tr("Language: %1").arg(*description.languageTitle));
    } else if (description.language) {
        if (const auto name = AllLanguages::getNameWithCode(*description.language))
            setInfoLabel(tr("Language: %1").arg(*name));
    }
    // The mark shows only when the value equals "1".
    setHearingImpaired(description.subHearingImpaired == QStringLiteral("1"));
}

void LUMPosterViewController::touchPlay()
{
    if (m_delegate)
        m_delegate->playPosterView(this);
}

void LUMPosterViewController::touchCancel()
{
    if (m_delegate)
        m_delegate->cancelPosterView(this);
}

void LUMPosterViewController::setMovieName(const QString &text)
{
    // Empty and null QStrings compare equal, so the null check is what lets a switch from null to
    // empty count as a change.
    if (text == m_movieName && text.isNull() == m_movieName.isNull())
        return;
    m_movieName = text;
    emit movieNameChanged();
}

void LUMPosterViewController::setSubtitleLabel(const QString &text)
{
    if (text == m_subtitleLabel && text.isNull() == m_subtitleLabel.isNull())
        return;
    m_subtitleLabel = text;
    emit subtitleLabelChanged();
}

void LUMPosterViewController::setInfoLabel(const QString &text)
{
    if (text == m_infoLabel && text.isNull() == m_infoLabel.isNull())
        return;
    m_infoLabel = text;
    emit infoLabelChanged();
}

void LUMPosterViewController::setHearingImpaired(bool shown)
{
    if (shown == m_hearingImpaired)
        return;
    m_hearingImpaired = shown;
    emit hearingImpairedChanged();
}
