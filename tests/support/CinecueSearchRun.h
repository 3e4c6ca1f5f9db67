#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QString>
#include <QStringList>

/** One run of the built cinecue-search tool: its exit code (-1 when it crashed or hung), its output and its errors. */
struct CinecueSearchRun
{
    int exitCode = -1;
    QByteArray out;
    QString err;

    /** The descriptions printed on standard output. */
    QJsonArray results() const;

    /** Runs cinecue-search with `arguments` in the system's environment with `environment` set on top. */
    static CinecueSearchRun run(const QStringList &arguments, const QHash<QString, QString> &environment);
    /** The IDSubtitleFile of each description. */
    static QStringList identifiers(const QJsonArray &descriptions);
    /** The JSON array in the file at `path`; empty when there is none. */
    static QJsonArray readArray(const QString &path);
};
