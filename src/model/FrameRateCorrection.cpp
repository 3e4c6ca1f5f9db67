#include "model/FrameRateCorrection.h"

#include <QCoreApplication>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
struct CorrectionInfo
{
    FrameRateCorrection::Kind kind;
    double from;
    double to;
    const char *storedName;
};

constexpr double ntsc = FrameRateCorrection::ntscRate;
constexpr CorrectionInfo corrections[] = {
    {FrameRateCorrection::None, 0, 0, ""},
    {FrameRateCorrection::Ntsc_25, ntsc, 25, "23.976-25"},
    {FrameRateCorrection::_25_Ntsc, 25, ntsc, "25-23.976"},
    {FrameRateCorrection::_24_25, 24, 25, "24-25"},
    {FrameRateCorrection::_25_24, 25, 24, "25-24"},
    {FrameRateCorrection::Ntsc_24, ntsc, 24, "23.976-24"},
    {FrameRateCorrection::_24_Ntsc, 24, ntsc, "24-23.976"},
};

const CorrectionInfo &info(FrameRateCorrection::Kind kind)
{
    for (const CorrectionInfo &entry : corrections)
        if (entry.kind == kind)
            return entry;
    return corrections[0];
}

QString rateText(double rate)
{
    return std::abs(rate - ntsc) < 1e-9 ? u"23.976"_s : QString::number(rate);
}
} // namespace

double FrameRateCorrection::factor(Kind kind)
{
    const CorrectionInfo &entry = info(kind);
    return entry.kind == None ? 1.0 : entry.from / entry.to;
}

double FrameRateCorrection::fromRate(Kind kind)
{
    return info(kind).from;
}

QString FrameRateCorrection::title(Kind kind)
{
    const CorrectionInfo &entry = info(kind);
    if (entry.kind == None)
        return QCoreApplication::translate("FrameRateCorrection", "No frame-rate correction");
    return u"%1 → %2"_s.arg(rateText(entry.from), rateText(entry.to));
}

QString FrameRateCorrection::storedName(Kind kind)
{
    return QString::fromLatin1(info(kind).storedName);
}

FrameRateCorrection::Kind FrameRateCorrection::fromStoredName(const QString &name)
{
    for (const CorrectionInfo &entry : corrections)
        if (entry.kind != None && name == QLatin1String(entry.storedName))
            return entry.kind;
    return None;
}

QList<FrameRateCorrection::Kind> FrameRateCorrection::menuOrder(std::optional<double> subtitleRate)
{
    QList<Kind> first{None};
    QList<Kind> rest;
    for (const CorrectionInfo &entry : corrections) {
        if (entry.kind == None)
            continue;
        const bool fromSubtitleRate = subtitleRate && std::abs(*subtitleRate - entry.from) < 0.01;
        (fromSubtitleRate ? first : rest).append(entry.kind);
    }
    return first + rest;
}
