#include "support/CinecueSearchRun.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>
#include <QProcess>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

QJsonArray CinecueSearchRun::results() const
{
    return QJsonDocument::fromJson(out).array();
}

CinecueSearchRun CinecueSearchRun::run(const QStringList &arguments, const QHash<QString, QString> &environment)
{
    QProcess process;
    QProcessEnvironment processEnvironment = QProcessEnvironment::systemEnvironment();
    for (auto variable = environment.cbegin(); variable != environment.cend(); ++variable)
        processEnvironment.insert(variable.key(), variable.value());
    process.setProcessEnvironment(processEnvironment);
    process.start(QStringLiteral(CINECUE_BIN_DIR "/cinecue-search"), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList CinecueSearchRun::identifiers(const QJsonArray &descriptions)
{
    QStringList ids;
    for (const QJsonValue &description : descriptions)
        ids << description[u"IDSubtitleFile"_s].toString();
    return ids;
}

QJsonArray CinecueSearchRun::readArray(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}
