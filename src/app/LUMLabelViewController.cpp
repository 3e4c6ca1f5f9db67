#include "app/LUMLabelViewController.h"

LUMLabelViewController::LUMLabelViewController(QObject *parent)
    : QObject(parent)
    , m_label(tr("Type a film's title"))
{
}

void LUMLabelViewController::setLabelText(const QString &text)
{
    if (text == m_label)
        return;
    m_label = text;
    emit labelChanged();
}
