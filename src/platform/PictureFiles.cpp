/*
 * Reads picture files and stored picture bytes into images, falling back to the PCX decoder when
 * Qt's image reader fails. It also decides which bytes a record stores: the file's own bytes when
 * Qt reads them, otherwise the PCX image encoded as PNG. readBytes and fitted do the decoding for
 * decodePicture: the reader is asked for a reduced image when a box is given, and whatever still
 * exceeds the box is scaled afterwards. The remaining functions derive a JPEG copy name, a media
 * type from the leading signature and a file dialog filter string.
 */
#include "PictureFiles.h"

#include "ImageLoading.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringList>

namespace tav
{

namespace
{

constexpr int kBoxQuality = 49; // below 50 the JPEG reader takes its fast paths

// What the reader makes of the bytes; `fitInto` applied before decoding.
QImage readBytes(const QByteArray &bytes, const QSize &fitInto)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The usual formats by their signature; probing every image plugin costs more than a
    // small picture's decoding.
    if (bytes.startsWith("\xFF\xD8\xFF"))
        reader.setFormat("jpeg");
    else if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        reader.setFormat("png");
    else
        reader.setDecideFormatFromContent(true);
    // With auto-transform, an orientation recorded in the file is applied to the decoded image.
    reader.setAutoTransform(true);
    if (fitInto.isValid()) {
        QSize size = reader.size();
        QSize box = fitInto;
        // The scaled size is applied before a turn the file asks for.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            box.transpose();
        // The reader reduces the picture only when it is larger in some dimension. When the size
        // cannot be read, nothing is set here and fitted() does the scaling.
        if (size.isValid() && (size.width() > box.width() || size.height() > box.height())) {
            // The 1×1 floor keeps a thin picture from collapsing: 5000×2 into 100×100 would scale
            // to 100×0 and becomes 100×1.
            reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
            // For a small box the decoder's fast integer transform looks the same.
            reader.setQuality(kBoxQuality);
        }
    }
    return reader.read();
}

QImage fitted(const QImage &image, const QSize &fitInto)
{
    // The image comes back unchanged when it is null, when there is no box, or when it already
    // fits, so it is never enlarged.
    if (image.isNull() || !fitInto.isValid() ||
        (image.width() <= fitInto.width() && image.height() <= fitInto.height()))
        return image;
    return image.scaled(fitInto, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

PictureFile readPictureFile(const QString &path)
{
    PictureFile picture;
    QFile file(path);
    // A file that cannot be opened gives empty bytes and a null image.
    if (!file.open(QIODevice::ReadOnly))
        return picture;
    const QByteArray bytes = file.readAll();
    picture.image = readBytes(bytes, QSize());
    if (!picture.image.isNull()) {
        picture.bytes = bytes;
        return picture;
    }
    // If the PCX decoder fails as well, the image stays null and the bytes stay empty.
    picture.image = decodePcx(bytes);
    if (!picture.image.isNull())
        picture.bytes = pngBytes(picture.image);
    return picture;
}

QString jpegCopyName(const QString &chosen)
{
    const QFileInfo info(chosen);
    // The suffix comparison ignores case, so "PHOTO.JPG" also gives an empty name.
    if (info.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0)
        return {};
    QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) // ".profile" has no suffix to replace
        name.truncate(dot);
    const QString copy = info.dir().filePath(name + QStringLiteral(".jpg"));
    return QFileInfo::exists(copy) ? QString() : copy;
}

QByteArray storablePicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // canRead and size only look at the header, so a valid picture is accepted without being
    // decoded.
    if (reader.canRead() && reader.size().isValid())
        return bytes;
    // pngBytes of a null image is empty, so bytes that neither Qt nor the PCX reader can read give
    // an empty result.
    return pngBytes(decodePcx(bytes));
}

QByteArray pictureMediaType(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "image/jpeg";
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return "image/png";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "image/gif";
    if (bytes.startsWith("BM"))
        return "image/bmp";
    return {};
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage decodePicture(const QByteArray &bytes, const QSize &fitInto)
{
    if (bytes.isEmpty())
        return {};
    // The PCX fallback decodes at full size; fitted then scales that result into the box.
    QImage image = readBytes(bytes, fitInto);
    if (image.isNull())
        image = decodePcx(bytes); // pictures stored as PCX bytes by older versions
    return fitted(image, fitInto);
}

QString dialogFilter(const QString &pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList entries;
    // Entries are taken in pairs, so a trailing description without patterns is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        // Patterns are split on ';', with empty parts skipped and each part trimmed, so "*.bmp;
        // *.jpg;" gives "*.bmp" and "*.jpg".
        for (QString pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
            if (!pattern.isEmpty())
                patterns << pattern;
        }
        QString description = parts.at(i).trimmed();
        // The description's own parenthesised list is cut from its last '(' and rebuilt from the
        // cleaned patterns: "Pictures (*.bmp;*.jpg)|*.bmp;*.jpg" gives "Pictures (*.bmp *.jpg)".
        const int open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0)
            description.truncate(open);
        entries << description.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    // ";;" is the separator between filters that Qt's file dialogs expect.
    return entries.join(QStringLiteral(";;"));
}

} // namespace tav
