// Renders one of the program's SVG pictures to the raster the windows embed:
//   tavremik-rasterize <in.svg> <out.png|out.jpg> <width> <height>
//   tavremik-rasterize <in.svg> <out.ico> <size>[,<size>...]    (a Windows icon of square PNGs)
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>

namespace {

QImage render(QSvgRenderer& renderer, int width, int height, bool opaque)
{
    QImage image(width, height, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? Qt::white : Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

void appendLe(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// An ICO file: the directory, one 16-byte entry per image, then each image as a PNG.
bool writeIcon(QSvgRenderer& renderer, const QString& path, const QStringList& sizes)
{
    QList<QByteArray> pngs;
    for (const QString& size : sizes) {
        const int side = size.toInt();
        if (side < 1 || side > 256)
            return false;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!render(renderer, side, side, false).save(&buffer, "PNG"))
            return false;
        pngs.append(png);
    }
    QByteArray out;
    appendLe(out, 0, 2);
    appendLe(out, 1, 2);
    appendLe(out, quint32(pngs.size()), 2);
    quint32 offset = 6 + 16 * quint32(pngs.size());
    for (qsizetype i = 0; i < pngs.size(); ++i) {
        const int side = sizes[i].toInt();
        out.append(char(side == 256 ? 0 : side));
        out.append(char(side == 256 ? 0 : side));
        appendLe(out, 0, 2);  // no palette, reserved
        appendLe(out, 1, 2);  // planes
        appendLe(out, 32, 2); // bits per pixel
        appendLe(out, quint32(pngs[i].size()), 4);
        appendLe(out, offset, 4);
        offset += quint32(pngs[i].size());
    }
    for (const QByteArray& png : pngs)
        out.append(png);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size() && file.flush();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool icon = out.endsWith(QLatin1String(".ico"));
    if (argc != (icon ? 4 : 5)) {
        std::fprintf(stderr,
                     "usage: %s in.svg out.png|out.jpg width height\n"
                     "       %s in.svg out.ico size[,size...]\n",
                     argv[0], argv[0]);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    bool written = false;
    if (icon) {
        written = writeIcon(renderer, out, QString::fromLatin1(argv[3]).split(u','));
    } else {
        const bool jpeg = out.endsWith(QLatin1String(".jpg"));
        const QImage image =
            render(renderer, QString::fromLatin1(argv[3]).toInt(), QString::fromLatin1(argv[4]).toInt(), jpeg);
        written = image.save(out, jpeg ? "JPG" : "PNG", jpeg ? 92 : -1);
    }
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
