/*
 * Turns a picture file into an image, choosing the decoder by the lower-cased extension alone,
 * never by the file's content. LoadPicture refuses an unknown extension before opening the file,
 * refuses a file above MaxPictureFileBytes, and passes the bytes to DecodePicture, adding the file
 * name to any failure. DecodePicture sends PNG and JPEG to Qt with the format forced, hands icons
 * and metafiles to their own readers, and for bitmaps checks the headers against the file before
 * either decoding the pixels itself or giving Qt a copy it can read. Picture sizes are checked
 * before Qt allocates pixels when the reader can report them, and again after reading.
 */
#include "snapshot/PictureLoader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <optional>

#include "snapshot/ByteView.h"
#include "snapshot/DibDecoder.h"
#include "snapshot/IconDecoder.h"
#include "snapshot/PictureLimits.h"

namespace tavri {
namespace {

constexpr std::uint64_t BitmapFileHeaderSize = 14;

ByteView View(const QByteArray& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// Qt's bitmap reader accepts a file whose pixel data is cut short and fills
// the rest with garbage; such files are refused here, as are headers that
// break the picture limits.
std::optional<QString> CheckBitmapFile(ByteView file) {
  if (file.U8(0) != 'B' || file.U8(1) != 'M') return QStringLiteral("not a Windows bitmap file");
  const ByteView info = file.From(BitmapFileHeaderSize);
  const std::optional<DibLayout> layout = CheckDibHeader(info);
  if (!layout) {
    // CheckDibHeader gives no reason, so one is chosen here in order: a header size of no known
    // kind, then an OS/2 Huffman bitmap, then a size beyond the limits, else a general damage
    // message.
    if (info.Has(0, 4) && !KnownDibHeaderSize(info.U32(0))) {
      return QStringLiteral("a bitmap header of %1 bytes is of no known kind").arg(info.U32(0));
    }
    if (info.U32(0) == 64 && info.U32(16) == 3) {
      return QStringLiteral("the bitmap is an OS/2 bitmap with Huffman compression, which is not supported");
    }
    const std::int64_t width = info.I32(4);
    // A negative height marks rows stored top-down, so its magnitude is what counts: a height of
    // -600 is checked as 600.
    const std::int64_t height = info.I32(8) < 0 ? -std::int64_t{info.I32(8)} : info.I32(8);
    // Width and height are read as 32-bit fields at offsets 4 and 8 only for headers of at least
    // 40 bytes that the view actually holds.
    if (info.U32(0) >= 40 && info.Has(0, 16) && !PictureSizeAllowed(width, height)) {
      return PictureTooLargeText(width, height);
    }
    return QStringLiteral("the bitmap header is damaged or of an unknown kind");
  }
  // The file header's offset of the pixel data, which must lie after both headers and not inside
  // them.
  const std::uint64_t pixelsAt = file.U32(10);
  if (pixelsAt < BitmapFileHeaderSize + layout->infoBytes) return QStringLiteral("the bitmap header is damaged");
  // Compressed data has no length known from the header, so only its first byte is required;
  // uncompressed data must hold every row.
  if (!file.Has(pixelsAt, layout->compressed ? 1 : layout->bitsBytes)) {
    return QStringLiteral("the file ends before the bitmap's last row");
  }
  return std::nullopt;
}

// The checked bitmap file as Qt's reader takes it: the file itself, or
// with a header that Qt does not know widened (see QtBitmapFile).
QByteArray ForQt(ByteView file) {
  const ByteView info = file.From(BitmapFileHeaderSize);
  const std::optional<DibLayout> layout = CheckDibHeader(info);
  const std::uint64_t pixelsAt = file.U32(10);
  // The layout is dereferenced without a check, so this must only run on a file that
  // CheckBitmapFile has accepted.
  const ByteView bits = layout->compressed ? file.From(pixelsAt) : file.Sub(pixelsAt, layout->bitsBytes);
  return QtBitmapFile(info, *layout, bits);
}

PictureResult ReadWithQt(const QByteArray& bytes, const char* format) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  // The extension alone decides the format; content that looks like another format does not switch
  // readers.
  reader.setDecideFormatFromContent(false);
  const QSize size = reader.size();
  // An invalid size means the reader cannot tell it without decoding; the check after read() then
  // catches an oversized picture.
  if (size.isValid() && !PictureSizeAllowed(size.width(), size.height())) {
    return {{}, PictureTooLargeText(size.width(), size.height())};
  }
  QImage picture = reader.read();
  if (picture.isNull()) return {{}, reader.errorString()};
  if (!PictureSizeAllowed(picture.width(), picture.height())) {
    return {{}, PictureTooLargeText(picture.width(), picture.height())};
  }
  return {picture, {}};
}

// The reader format of a PNG or JPEG extension; nullptr for any other.
const char* PngJpegFormat(const QString& extension) {
  if (extension == QLatin1String("png")) return "png";
  if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) return "jpeg";
  return nullptr;
}

// An empty result means the extension is accepted for these kinds.
std::optional<QString> UnknownExtension(const QString& extension, PictureKinds kinds) {
  if (extension == QLatin1String("bmp") || extension == QLatin1String("ico") || extension == QLatin1String("emf") ||
      extension == QLatin1String("wmf")) {
    return std::nullopt;
  }
  if (kinds == PictureKinds::WithPngJpeg && PngJpegFormat(extension) != nullptr) return std::nullopt;
  if (extension.isEmpty()) return QStringLiteral("the file name has no picture file extension");
  return QStringLiteral("unknown picture file extension (.%1)").arg(extension);
}

}  // namespace

PictureResult DecodePicture(const QString& extension, const QByteArray& bytes, PictureKinds kinds) {
  const QString kind = extension.toLower();
  if (const std::optional<QString> unknown = UnknownExtension(kind, kinds)) return {{}, *unknown};
  if (const char* format = PngJpegFormat(kind)) return ReadWithQt(bytes, format);
  const ByteView view = View(bytes);
  if (kind == QLatin1String("bmp")) {
    if (const std::optional<QString> fault = CheckBitmapFile(view)) return {{}, *fault};
    // Bitmaps with wide colour masks are decoded here rather than by Qt; a null image from
    // DecodeDib is reported as lack of memory.
    if (HasWideColourMasks(view.From(BitmapFileHeaderSize))) {
      const QImage picture = DecodeDib(view.From(BitmapFileHeaderSize), view.From(view.U32(10)));
      if (picture.isNull()) return {{}, QStringLiteral("not enough memory for the picture")};
      return {picture, {}};
    }
    return ReadWithQt(ForQt(view), "bmp");
  }
  if (kind == QLatin1String("ico")) return DecodeIcon(view);
  if (kind == QLatin1String("emf")) return ReadEnhancedMetafile(view);
  // UnknownExtension has already refused everything else, so only wmf reaches this line.
  return ReadWindowsMetafile(view);
}

PictureResult LoadPicture(const QString& path, PictureKinds kinds) {
  const QString shown = QDir::toNativeSeparators(path);
  auto failure = [&shown](const QString& why) {
    return PictureResult{{}, QStringLiteral("Cannot open \"%1\": %2").arg(shown, why)};
  };
  const QString extension = QFileInfo(path).suffix().toLower();
  if (const std::optional<QString> unknown = UnknownExtension(extension, kinds)) return failure(*unknown);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return failure(file.errorString());
  // Checked before reading, and the read is capped at the same limit as well.
  if (file.size() > MaxPictureFileBytes) {
    return failure(QStringLiteral("the file is larger than %1 bytes").arg(MaxPictureFileBytes));
  }
  const QByteArray bytes = file.read(MaxPictureFileBytes);
  if (file.error() != QFileDevice::NoError) return failure(file.errorString());
  PictureResult result = DecodePicture(extension, bytes, kinds);
  if (!result.error.isEmpty()) return failure(result.error);
  return result;
}

}  // namespace tavri
