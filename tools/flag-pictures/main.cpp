// cinecue-flag-pictures: draws SVG pictures into PNG files of one size, for the app's flag pictures.
//
//   cinecue-flag-pictures --size WxH --out DIR NAME.png=PICTURE.svg ...
//
// Each picture fills the whole WxH image (the flags are all 4:3). Exit status: 0 when every picture was
// written, 1 when one could not be read or written, 2 on a usage error.

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cstdio>

namespace {

// Prints the reason after the program's name on standard error and returns code, so each exit
// below is a single return.
int fail(int code, const QString &reason)
{
    std::fprintf(stderr, "cinecue-flag-pictures: %s\n", qPrintable(reason));
    return code;
}

} // namespace

// QGuiApplication is needed for QPainter and QSvgRenderer; the offscreen platform is set only when
// QT_QPA_PLATFORM is unset, so a platform chosen by the caller is kept.
int main(int argc, char *argv[])
{
    // Drawing needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws SVG pictures into PNG files of one size."));
    parser.addHelpOption();
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("The pictures' size in pixels."),
                                        QStringLiteral("WxH"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("The folder the PNGs go to."),
                                       QStringLiteral("DIR"));
    parser.addOptions({sizeOption, outOption});
    parser.addPositionalArgument(QStringLiteral("NAME.png=PICTURE.svg"),
                                 QStringLiteral("A PNG to write, from the SVG picture after the '='."));
    // process() handles --help and unknown options itself and exits there.
    parser.process(app);

    // Each side is one to four digits with no leading zero, so 1 to 9999 pixels: "96x72" matches,
    // "0x10" and "096x72" do not, and a missing --size gives an empty value that fails.
    static const QRegularExpression sizePattern(QStringLiteral("^([1-9][0-9]{0,3})x([1-9][0-9]{0,3})$"));
    const QRegularExpressionMatch size = sizePattern.match(parser.value(sizeOption));
    if (!size.hasMatch())
        return fail(2, QStringLiteral("--size takes WxH, e.g. 96x72"));
    if (!parser.isSet(outOption) || parser.positionalArguments().isEmpty())
        return fail(2, QStringLiteral("expected --out DIR and at least one NAME.png=PICTURE.svg"));
    const QDir out(parser.value(outOption));
    // mkpath creates the folder and its parents and succeeds when it already exists.
    if (!out.mkpath(QStringLiteral(".")))
        return fail(1, QStringLiteral("cannot create %1").arg(out.path()));

    // Pairs are handled in order and the first bad one stops the run, so PNGs written before it
    // stay on disk.
    for (const QString &pair : parser.positionalArguments()) {
        // Splits at the first '=', so the SVG path may itself hold '='; equals <= 0 rejects both a
        // missing '=' and an empty name.
        const qsizetype equals = pair.indexOf(u'=');
        if (equals <= 0 || !pair.left(equals).endsWith(QStringLiteral(".png")))
            return fail(2, QStringLiteral("not NAME.png=PICTURE.svg: %1").arg(pair));
        const QString name = pair.left(equals);
        const QString picture = pair.mid(equals + 1);

        QSvgRenderer renderer(picture);
        if (!renderer.isValid())
            return fail(1, QStringLiteral("cannot read the SVG picture %1").arg(picture));
        // The captured groups are all digits by the pattern above, so toInt cannot fail here.
        QImage image(size.captured(1).toInt(), size.captured(2).toInt(), QImage::Format_ARGB32_Premultiplied);
        // Transparent first, so parts of the image the SVG leaves undrawn stay transparent in the
        // PNG.
        image.fill(Qt::transparent);
        {
            // The painter lives in its own scope so it is destroyed, ending the drawing, before
            // the image is saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Ignoring the aspect ratio stretches the picture to exactly WxH instead of leaving
            // margins.
            renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
            renderer.render(&painter, QRectF(image.rect()));
        }
        if (!image.save(out.filePath(name), "PNG"))
            return fail(1, QStringLiteral("cannot write %1").arg(out.filePath(name)));
    }
    return 0;
}
