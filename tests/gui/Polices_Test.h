// What a reader sees of a font in the window tests: whether its letters all take one width.
#pragma once

#include <QFont>
#include <QFontMetricsF>

// Four narrow letters as wide as four broad ones: the columns of a listing line up.
inline bool Lettres_De_Meme_Largeur(const QFont& police) {
  const QFontMetricsF m(police);
  return m.horizontalAdvance("WWWW") > 0 && m.horizontalAdvance("iiii") == m.horizontalAdvance("WWWW");
}
