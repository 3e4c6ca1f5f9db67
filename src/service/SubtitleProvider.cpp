#include "service/SubtitleProvider.h"

SubtitleProvider::SubtitleProvider(QObject *parent)
    : QObject(parent)
{
}

SubtitleProvider::~SubtitleProvider() = default;

QString SubtitleProvider::placeholderMessage(const QList<Cue> &cues)
{
    if (cues.size() != 1)
        return {};
    // The placeholder names the service and says that the file is kept for its paying members.
    const QString text = cues.first().text.toLower();
    if (!text.contains(QLatin1String("opensubtitles")))
        return {};
    static const char *const memberWords[] = {"vip", "member", "premium", "subscri"};
    for (const char *word : memberWords) {
        if (text.contains(QLatin1String(word)))
            return tr("The subtitle service sent only a notice instead of the subtitle: its classic "
                      "interface gives whole files to paying members only. Choose the REST API in "
                      "Settings, under “Subtitle service”.");
    }
    return {};
}
