// Builds a manual's PDF from its Markdown source and the folder of pictures the screenshot tool
// rendered: `manualpdf --pictures FOLDER --out FILE.pdf SOURCE.md`. The build runs it for both manuals.
#include "ManualWriter.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // Without a display the tool falls back to the offscreen platform, unless a platform is named.
    // This must be set before QGuiApplication reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds a manual's PDF from its Markdown source."));
    parser.addHelpOption();
    const QCommandLineOption pictures(QStringLiteral("pictures"),
                                      QStringLiteral("Folder of the pictures the source names."),
                                      QStringLiteral("folder"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The PDF file to write."),
                                 QStringLiteral("file"));
    parser.addOption(pictures);
    parser.addOption(out);
    parser.addPositionalArgument(QStringLiteral("source"), QStringLiteral("The manual's Markdown source."));
    // process() handles --help and unknown options itself and exits the program.
    parser.process(app);
    // Exit code 2 is for wrong usage and 1 for failures reading the source or writing the PDF.
    if (parser.positionalArguments().size() != 1 || !parser.isSet(pictures) || !parser.isSet(out)) {
        err << "usage: manualpdf --pictures FOLDER --out FILE.pdf SOURCE.md" << Qt::endl;
        return 2;
    }

    const QString sourcePath = parser.positionalArguments().first();
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        err << "manualpdf: cannot read " << sourcePath << ": " << source.errorString() << Qt::endl;
        return 1;
    }
    // The source is read as UTF-8 whatever the system locale.
    const QString markdown = QString::fromUtf8(source.readAll());

    ManualWriter writer(parser.value(pictures), parser.value(out));
    if (!writer.write(markdown)) {
        err << "manualpdf: " << sourcePath << ": " << writer.error() << Qt::endl;
        // On any failure the output path is removed, so no partial or stale PDF is left under the
        // name.
        QFile::remove(parser.value(out));
        return 1;
    }
    // The success line goes to stderr along with the errors, keeping stdout empty.
    err << "wrote " << parser.value(out) << " (" << writer.pageCount() << " pages)" << Qt::endl;
    return 0;
}
