#include "model/LanguageLabel.h"

#include "model/AllLanguages.h"
#include "model/SubtitleDescription.h"

using namespace Qt::StringLiterals;

LanguageLabel LanguageLabel::forDescription(const SubtitleDescription &description, const QString &title)
{
    if (description.languageImage && !description.languageImage->isEmpty())
        return {*description.languageImage, title};
    if (!description.language)
        return {QString(), title};

    QString name = AllLanguages::getNameWithCode(*description.language).value_or(QString());
    if (name.isEmpty())
        name = description.languageTitle.value_or(QString());
    // A record read back from the list keeps an absent title as the empty text: fall back to the code then too.
    if (name.isEmpty())
        name = *description.language;
    return {QString(), title + u" (%1)"_s.arg(name)};
}
