// Renders our SVG drawings into PNG files: the demo IODD's pictures, the program's icons.
//   svgtopng IN.svg OUT.png [SIZE]
// The picture keeps the size its SVG declares, or is drawn into a square of SIZE pixels.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Rendering needs no screen; the offscreen platform keeps the build free of a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool sizeOk = true;
    const int side = args.size() == 4 ? args[3].toInt(&sizeOk) : 0;
    if (args.size() < 3 || args.size() > 4 || !sizeOk || side < 0) {
        std::fprintf(stderr, "usage: svgtopng IN.svg OUT.png [SIZE]\n");
        return 1;
    }
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "svgtopng: cannot read %s\n", qPrintable(args[1]));
        return 2;
    }
    QImage image(side > 0 ? QSize(side, side) : renderer.defaultSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    if (!image.save(args[2], "PNG")) {
        std::fprintf(stderr, "svgtopng: cannot write %s\n", qPrintable(args[2]));
        return 2;
    }
    return 0;
}
