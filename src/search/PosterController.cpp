/*
 * Backs the preview of one search result. The description is optional. viewDidLoad fills the name,
 * detail, language and hearing-impaired properties from it, and the poster address arrives later
 * through setPosterSource. Play and cancel taps are forwarded to the delegate when one is set, and
 * each setter signals only when its value actually changes.
 */
#include "search/PosterController.h"

#include "model/AllLanguages.h"

PosterController::PosterController(const std::optional<SubtitleDescription> &description,
                                                 PosterListener *delegate, QObject *parent)
    : QObject(parent)
    , m_description(description)
    , m_delegate(delegate)
{
}

void PosterController::setPosterSource(const QUrl &source)
{
    if (source == m_posterSource)
        return;
    m_posterSource = source;
    emit posterSourceChanged();
}

QString PosterController::languageImage() const
{
    return m_description ? m_description->languageImage.value_or(QString()) : QString();
}

void PosterController::viewDidLoad()
{
    if (!m_description) {
        // Non-null empty texts differ from the initial null values, so every label's signal fires
        // once even without a description.
        setMovieName(QStringLiteral(""));
        setSubtitleLabel(QStringLiteral(""));
        setInfoLabel(QStringLiteral(""));
        setHearingImpaired(false);
        return;
    }
    const SubtitleDescription &description = *m_description;
    setMovieName(description.movieName.value_or(QString()));
    setSubtitleLabel(description.getDetail());
    // The language title wins when non-empty; the code is looked up only otherwise, and when no
    // name is found the info label stays null.
    if (description.languageTitle && !description.languageTitle->isEmpty()) {
        setInfoLabel(tr("Language: %1").arg(*description.languageTitle));
    } else if (description.language) {
        if (const auto name = AllLanguages::getNameWithCode(*description.language))
            setInfoLabel(tr("Language: %1").arg(*name));
    }
    // Only a value equal to "1" turns the hearing-impaired mark on.
    setHearingImpaired(description.subHearingImpaired == QStringLiteral("1"));
}

void PosterController::touchPlay()
{
    if (m_delegate)
        m_delegate->playPosterView(this);
}

void PosterController::touchCancel()
{
    if (m_delegate)
        m_delegate->cancelPosterView(this);
}

void PosterController::setMovieName(const QString &text)
{
    // Empty and null compare equal in QString, so the null check is needed for null to empty to
    // count as a change.
    if (text == m_movieName && text.isNull() == m_movieName.isNull())
        return;
    m_movieName = text;
    emit movieNameChanged();
}

void PosterController::setSubtitleLabel(const QString &text)
{
    if (text == m_subtitleLabel && text.isNull() == m_subtitleLabel.isNull())
        return;
    m_subtitleLabel = text;
    emit subtitleLabelChanged();
}

void PosterController::setInfoLabel(const QString &text)
{
    if (text == m_infoLabel && text.isNull() == m_infoLabel.isNull())
        return;
    m_infoLabel = text;
    emit infoLabelChanged();
}

void PosterController::setHearingImpaired(bool shown)
{
    if (shown == m_hearingImpaired)
        return;
    m_hearingImpaired = shown;
    emit hearingImpairedChanged();
}
