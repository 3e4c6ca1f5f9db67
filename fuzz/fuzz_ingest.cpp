// libFuzzer target: any byte string through the app's decoding and the parse of the format its content
// shows (SubRip's two passes, WebVTT, SubStation, MicroDVD, SubViewer, MPL2, SAMI, TTML), and each
// cue through its stored dictionary form. Built and run by `make fuzz`, not by `make test`.
//
// The first byte chooses the road: a download in one of the languages with their own decoding
// rules (with "UTF-8" or another encoding name), or an imported file in a catalogue encoding.

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <cstdint>

#include "model/AllEncodings.h"
#include "model/SubtitleDecoding.h"
#include "model/SubtitleIngest.h"

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

const QStringList languages = {"eng", "jpn", "heb", "ara", "chi", "zht", "kor", "ell", "rus", "tha", "xyz"};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool once = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)once;
    if (size == 0)
        return 0;

    const uint8_t road = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QList<Cue> cues;
    if (road < 128)
        cues = SubtitleIngest::cuesOfDownload(bytes, languages[road % languages.size()],
                                              QLatin1String((road & 64) ? "UTF-8" : "CP1251"));
    else
        cues = SubtitleIngest::cuesOfImportedFile(bytes, (road - 128) * AllEncodings::encodings().size() / 128);
    for (const auto &cue : std::as_const(cues)) {
        const auto back = Cue::initWithDictionary(cue.getDictionaryFromSubtitlePart());
        if (back.text != cue.text || back.startSeconds != cue.startSeconds)
            __builtin_trap();
    }
    return 0;
}
