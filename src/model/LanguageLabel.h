#pragma once

#include <QString>

class SubtitleDescription;

/** How a result or library row shows a subtitle's language: a flag picture, or a name after the title. */
class LanguageLabel
{
public:
    /** The flag picture to show; empty when the row shows none. */
    QString flagImage;
    /** The row title, with " (name)" appended when the language has no flag. */
    QString title;

    /**
     * The label of a row titled `title` for `description`: its flag when it has one; otherwise the title
     * gains the English name of its code, else its language title (when not empty), else the code itself.
     */
    static LanguageLabel forDescription(const SubtitleDescription &description, const QString &title);
};
