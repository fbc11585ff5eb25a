#pragma once
// Valid picture files of each kind the viewer reads, written for the tests:
// bitmaps with our own writer and Qt's, icons with Qt's writer, enhanced
// metafiles and metafiles with libUEMF. Each holds the same scene on a
// 96 x 48 pixel picture, so that tests can look for its colours.
//
// Scene (pixels): a red filled rectangle (10, 10)-(40, 30) without outline,
// a blue line along y = 5 from x = 50 to 90, a green filled ellipse in
// (60, 20)-(90, 44), a yellow 8 x 8 bitmap at (44, 32) and the black text
// "Hi" at (4, 34). Metafiles leave the rest transparent.

#include <uemf.h>
#include <uwmf.h>

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QString>

#include <functional>

namespace tavri::test {

constexpr int SceneWidth = 96;
constexpr int SceneHeight = 48;

// A point inside each coloured part of the scene, and its colour.
struct ScenePoint {
  QPoint at;
  QColor colour;
};
inline const ScenePoint SceneRed{{25, 20}, QColor(255, 0, 0)};
inline const ScenePoint SceneBlue{{70, 5}, QColor(0, 0, 255)};
inline const ScenePoint SceneGreen{{75, 32}, QColor(0, 255, 0)};
inline const ScenePoint SceneYellow{{47, 35}, QColor(255, 255, 0)};
// The box the text lies in.
inline const QPoint SceneTextTopLeft{4, 34};
inline const QPoint SceneTextBottomRight{30, 47};

QByteArray SceneBmp32();  // 32 bits a pixel, our BmpWriter
QByteArray SceneBmp8();   // 8 bits a pixel with a palette, Qt's writer
QByteArray SceneIco();    // Qt's icon writer
QByteArray SceneEmf();    // libUEMF
QByteArray SceneWmf();    // libUEMF, with the placeable header

// An enhanced metafile of width x height pixels (reference device of 96
// pixels per inch) with the records `body` appends after the header.
QByteArray MakeEmf(int width, int height, const std::function<void(EMFTRACK*, EMFHANDLES*)>& body);
// A placeable metafile of width x height pixels, one logical unit a pixel,
// with the records `body` appends after the header.
QByteArray MakeWmf(int width, int height, const std::function<void(WMFTRACK*, WMFHANDLES*)>& body);

// Appending one record made by a libUEMF *_set function.
void Add(EMFTRACK* et, char* record);
void Add(WMFTRACK* wt, char* record);

}  // namespace tavri::test
