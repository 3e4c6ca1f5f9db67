#pragma once

#include <QString>
#include <QStringList>

/**
 * `cinecue --help` and `cinecue --version`: answered on the terminal, before any window, display or
 * running app is involved (a running app is not handed these).
 */
namespace CommandLine {
/** Whether `arguments` (the program's name first) ask for the help or the version rather than the app. */
bool asksForText(const QStringList &arguments);
/** What the terminal shows for `arguments`: the help, or the version line; empty when neither is asked for. */
QString text(const QStringList &arguments);
} // namespace CommandLine
