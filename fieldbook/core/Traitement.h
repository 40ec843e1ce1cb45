// The measurement of the field book: everything observed from one station towards one
// target, its face means and gaps, and the colours they take against the tolerances.
//
// Units: angles in gon (400 a turn), lengths in metres, instrument precisions of angles in
// milligon, centring precisions, the constant part of the distance precision and the prism
// constant in millimetres, the proportional part in ppm. Face left is CG (index 0 of the
// reading arrays), face right CD (index 1).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Etendu.h"

// A point name as the record holds it: a length byte and 8 bytes in Windows-1252. Bytes
// beyond the length are kept as they are (a file may bring anything there).
struct Nom_Court {
  uint8_t Longueur = 0;
  std::array<uint8_t, 8> Caracteres{};

  // The name's bytes (Windows-1252), at most 8.
  std::string Texte() const;
  // Stores the first 8 bytes of a Windows-1252 text; the bytes past them stay.
  void Affecte(std::string_view cp1252);
  // Stores a name typed or shown in the windows (UTF-8): encoded in Windows-1252, a
  // character outside the code page becoming '?', then cut to 8 bytes.
  void Affecte_Utf8(std::string_view utf8);
};

enum Face : int { CG = 0, CD = 1 };

struct TInfoStation {
  Nom_Court NomStation;
  std::array<uint8_t, 3> Bourrage{};
  float HApp = 0;       // instrument height (m)
  double DateObs = 0;   // days since 30 December 1899
};

struct TInfoVisee {
  Nom_Court NomVise;
  std::array<uint8_t, 3> Bourrage{};
  float HVise = 0;                    // target height (m)
  std::array<uint8_t, 4> Reserve{};   // a 32-bit float that nothing reads
};

struct TLectureAngle {
  std::array<Etendu, 2> Lect{};       // CG and CD readings (gon)
  std::array<uint8_t, 4> Bourrage1{};
  Etendu Moy;                         // reduced value (gon)
  std::array<uint8_t, 2> Lu{};        // the reading is present (any non-zero byte)
  float PrecInstr = 0;                // mgon
  float PrecPoint = 0;                // mm
  uint8_t Reference = 0;              // the direction opens the round of its station
  std::array<uint8_t, 3> Bourrage2{};

  bool Present(int face) const { return Lu[face] != 0; }
  bool Une_Lecture() const { return Present(CG) || Present(CD); }
};

struct TLectureDist {
  std::array<Etendu, 3> Lect{};       // readings (m)
  std::array<uint8_t, 2> Bourrage1{};
  Etendu Moy;                         // mean of the readings present, without prism constant
  std::array<uint8_t, 3> Lu{};
  std::array<uint8_t, 3> Bourrage2{};
  float PrecCste = 0;                 // mm
  float PrecPpm = 0;                  // ppm
  float ConstPrisme = 0;              // mm, added to the mean on export only
  int32_t TypeDist = 0;               // 0 slope, 1 horizontal, -1 not set

  bool Present(int i) const { return Lu[i] != 0; }
  bool Une_Lecture() const { return Present(0) || Present(1) || Present(2); }
};

// Zero throughout when new: no reading, empty names, date 0, TypeDist 0.
class TMesure {
 public:
  TInfoStation InfoStation;
  TInfoVisee InfoVisee;
  TLectureAngle Hz;
  TLectureAngle V;
  TLectureDist Distances;
};

// Copies the five blocks whole, padding and reserved bytes included; dest keeps its place.
inline void CopieMesure(TMesure& dest, const TMesure& src) {
  dest.InfoStation = src.InfoStation;
  dest.InfoVisee = src.InfoVisee;
  dest.Hz = src.Hz;
  dest.V = src.V;
  dest.Distances = src.Distances;
}

// Tolerances of the face gaps and of the spread of the distances; changed only by the
// tolerance dialog, not kept between runs.
struct Tolerances {
  double TolPlani = 0.02;  // gon
  double TolAlti = 0.02;   // gon
  double TolDist = 0.005;  // m
};

// A result label of the entry form: its text and its font colour.
enum class Couleur { Texte, Verte, Rouge };  // the window's text colour, RGB(0,128,0), RGB(255,0,0)
struct Etiquette {
  std::string Texte;
  Couleur Teinte = Couleur::Texte;
};

// The six result labels of the entry form.
struct Etiquettes_Resultat {
  Etiquette HorEcart, HorMoyenne;
  Etiquette VertZ0, VertMoyenne;
  Etiquette DMoyenne, DEcart;
};

// "%10.4f" and "%10.1f" with '.' as separator (a wider number widens the field).
std::string Texte_4(double v);
std::string Texte_1(double v);

// A direction brought into one turn, [0, 400) gon.
double Direction_Dans_Un_Tour(double gon);

// The three reductions: each recomputes the mean of its block in place and shows its
// results in the labels; the mean of a direction is brought into one turn. `CalculDistance` also sets `TypeDist` to `type_dist` when a
// distance is present (the entry form passes its distance-type choice).
void CalculHorizontal(TMesure& m, const Tolerances& t, Etiquettes_Resultat& e);
void CalculVertical(TMesure& m, const Tolerances& t, Etiquettes_Resultat& e);
void CalculDistance(TMesure& m, const Tolerances& t, Etiquettes_Resultat& e, int32_t type_dist);
