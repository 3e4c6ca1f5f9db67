#pragma once

#include <QValidator>

/**
 * The season and episode fields' rule: they take digits and dots only. As a validator, the text
 * that would result is checked whole.
 */
class NumberFieldValidator : public QValidator
{
public:
    using QValidator::QValidator;

    /** True when `text` holds nothing but digits and dots (the empty text too). */
    static bool accepts(const QString &text);

    State validate(QString &input, int &position) const override;
};
