#include "search/NumberFieldValidator.h"

bool NumberFieldValidator::accepts(const QString &text)
{
    static const QString accepted = QStringLiteral("0123456789.");
    return std::all_of(text.cbegin(), text.cend(), [](QChar character) { return accepted.contains(character); });
}

QValidator::State NumberFieldValidator::validate(QString &input, int &) const
{
    // The field only ever holds accepted text, so the new text is acceptable exactly when what was
    // inserted is.
    return accepts(input) ? Acceptable : Invalid;
}
