/*
 * Holds one translatable label text for QML, starting at the hint and announcing only real
 * changes.
 */
#include "search/HintLabelController.h"

HintLabelController::HintLabelController(QObject *parent)
    : QObject(parent)
    , m_label(tr("Type a film's title"))
{
}

void HintLabelController::setLabelText(const QString &text)
{
    if (text == m_label)
        return;
    m_label = text;
    emit labelChanged();
}
