#include "snapshot/AnsiText.h"

#include <QStringDecoder>

namespace tavri {
namespace {

QString Latin1(ByteView bytes) {
  return QString::fromLatin1(reinterpret_cast<const char*>(bytes.Data()), static_cast<qsizetype>(bytes.Size()));
}

}  // namespace

const char* CodePageOfCharset(std::uint8_t charset) {
  switch (charset) {
    case 0:
    case 1: return "windows-1252";    // ANSI, DEFAULT
    case 77: return "macintosh";      // MAC
    case 128: return "windows-932";   // SHIFTJIS
    case 129: return "windows-949";   // HANGUL
    case 134: return "windows-936";   // GB2312
    case 136: return "windows-950";   // CHINESEBIG5
    case 161: return "windows-1253";  // GREEK
    case 162: return "windows-1254";  // TURKISH
    case 163: return "windows-1258";  // VIETNAMESE
    case 177: return "windows-1255";  // HEBREW
    case 178: return "windows-1256";  // ARABIC
    case 186: return "windows-1257";  // BALTIC
    case 204: return "windows-1251";  // RUSSIAN
    case 222: return "windows-874";   // THAI
    case 238: return "windows-1250";  // EASTEUROPE
    case 255: return "IBM437";        // OEM
    default: return nullptr;          // SYMBOL, JOHAB and unknown sets
  }
}

QString DecodeAnsiText(ByteView bytes, std::uint8_t charset, std::vector<double>& advances) {
  const char* codePage = CodePageOfCharset(charset);
  QStringDecoder decoder(codePage != nullptr ? codePage : "ISO-8859-1");
  if (!decoder.isValid()) return Latin1(bytes);
  const bool perByte = advances.size() == bytes.Size();
  if (!perByte) {
    advances.clear();
    QString text = decoder(QByteArrayView(bytes.Data(), static_cast<qsizetype>(bytes.Size())));
    return decoder.hasError() ? Latin1(bytes) : text;
  }
  // Byte by byte, so that each character gets the advances of its bytes;
  // a character that becomes two UTF-16 units gives the second none.
  QString text;
  std::vector<double> merged;
  double pending = 0;
  for (std::size_t i = 0; i < bytes.Size(); ++i) {
    pending += advances[i];
    const QString piece = decoder(QByteArrayView(bytes.Data() + i, 1));
    for (qsizetype k = 0; k < piece.size(); ++k) {
      merged.push_back(k == 0 ? pending : 0);
      text += piece[k];
    }
    if (!piece.isEmpty()) pending = 0;
  }
  if (decoder.hasError()) return Latin1(bytes);
  advances = std::move(merged);
  return text;
}

}  // namespace tavri
