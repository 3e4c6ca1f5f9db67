/*
 * Holds one alert's texts and visibility for QML. Every change goes through assign(), which emits
 * a property's signal only when its value really changes. So showing the same alert again while it
 * is up emits nothing.
 */
#include "ui/AlertState.h"

namespace {
/** Sets `field` and emits `changed` when the value differs. */
template<typename T, typename Signal>
void assign(AlertState *alert, T &field, const T &value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    emit(alert->*changed)();
}
} // namespace

AlertState::AlertState(QObject *parent)
    : QObject(parent)
{
}

void AlertState::show(const QString &message, const QString &title, int style, const QString &cancelText,
                      const QString &defaultText)
{
    assign(this, m_style, style, &AlertState::styleChanged);
    assign(this, m_title, title, &AlertState::titleChanged);
    assign(this, m_message, message, &AlertState::messageChanged);
    assign(this, m_cancelText, cancelText, &AlertState::cancelTextChanged);
    // An empty default text becomes the translated "OK".
    assign(this, m_defaultText, defaultText.isEmpty() ? tr("OK") : defaultText, &AlertState::defaultTextChanged);
    assign(this, m_visible, true, &AlertState::visibleChanged);
}

void AlertState::close()
{
    assign(this, m_visible, false, &AlertState::visibleChanged);
}

void AlertState::choose(bool defaultAction)
{
    // A choice made while no alert is up, such as a second tap, emits nothing.
    if (!m_visible)
        return;
    // It closes before emitting, so a handler that shows a new alert is not taken down by this
    // close.
    close();
    emit actionChosen(defaultAction);
}
