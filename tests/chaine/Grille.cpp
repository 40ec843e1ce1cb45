/*
 * Builds a synthetic square survey of cote×cote stations about 150 m apart, all observed with one
 * DC instrument file, and writes its input files. Station turns a row and column into a name, and
 * Connue picks the fixed points from the same indexes; both must be given the cote that Reseau
 * used. Reseau draws every position, height, orientation and detail point from one Tirage seeded
 * with 7, so the same arguments give the same network. Ecrit_Entrees then adds noise from the seed
 * in b, gets cote back from the station count, and writes the known points, the coordinate file
 * and the two projects.
 */
#include "Grille.h"

#include <cmath>
#include <cstdio>

namespace grille {

namespace {

constexpr double Pas = 150;

// The letter followed by n zero-padded to `chiffres` digits, e.g. ('S', 7, 4) gives "S0007" and
// ('D', 12, 5) gives "D00012"; snprintf cuts any name longer than 15 characters.
std::string Nom(char lettre, int n, int chiffres) {
  char b[16];
  std::snprintf(b, sizeof b, "%c%0*d", lettre, chiffres, n);
  return b;
}

// A smooth ground surface in local metres, 100 m plus at most 6 m from the sine term and 4 m from
// the cosine term, so always between 90 and 110.
double Hauteur_Sol(double x, double y) { return 100 + 6 * std::sin(x / 900) + 4 * std::cos(y / 700); }

}  // namespace

// Rows are numbered first, starting at 1: with cote 4, i = 1 and j = 2 gives 1*4+2+1 = 7, "S0007".
std::string Station(int i, int j, int cote) { return Nom('S', i * cote + j + 1, 4); }

// Only the first and last rows are known, at their two first and two last columns. With cote 5, n
// = 4 and j must be 0, 1, 3 or 4, which gives 8 points. With cote 3 every column qualifies, which
// gives 6 points.
bool Connue(int i, int j, int cote) {
  const int n = cote - 1;
  return (i == 0 || i == n) && (j <= 1 || j >= n - 1);
}

terrain::Reseau Reseau(int cote, int details) {
  terrain::Reseau r;
  r.Sys.Origine = {652000, 6862000, 0};
  r.Sys.Latitude = 48.5;
  // The order of the Uniforme draws below fixes every value, so adding or moving a draw changes
  // the whole network.
  terrain::Tirage t(7);
  // The stations, on the millimetre.
  auto mm = [](double v) { return std::round(v * 1000) / 1000; };
  for (int i = 0; i < cote; ++i)
    for (int j = 0; j < cote; ++j) {
      // Each station is moved up to 15 m either way from its grid node and placed up to 0.5 m
      // above the ground.
      const double x = j * Pas + 30 * (t.Uniforme() - 0.5), y = i * Pas + 30 * (t.Uniforme() - 0.5);
      r.Ajoute(Station(i, j, cote), mm(652000 + x), mm(6862000 + y), mm(Hauteur_Sol(x, y) + 0.5 * t.Uniforme()));
    }
  terrain::Instrument dc{"terrain.dc", terrain::Format::DC, "GRILLE", "", true, {}, {}};
  dc.Dialogue = {true, true, "", "1", "", "1", "2", "2"};
  int detail = 0;
  for (int i = 0; i < cote; ++i)
    for (int j = 0; j < cote; ++j) {
      terrain::Station s{Station(i, j, cote), mm(1.5 + 0.2 * t.Uniforme()), 400 * t.Uniforme(), {}};
      // The right, down, left and up neighbours, plus one diagonal that is sighted only from (i,
      // j) towards (i+1, j+1). Neighbours outside the grid are skipped, so corner (0, 0) sights 3
      // stations.
      const int voisins[][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}};
      for (const auto& v : voisins) {
        const int a = i + v[0], b = j + v[1];
        if (a < 0 || b < 0 || a >= cote || b >= cote) continue;
        s.Visees.push_back({Station(a, b, cote), mm(1.5 + 0.2 * t.Uniforme()), true, 0});
      }
      const terrain::V3& p = r.Vrai(s.Nom);
      for (int k = 0; k < details; ++k) {
        // Each detail lies 20 to 60 m from the station, in a direction g from 0 to 2π. The x
        // offset uses the sine and the y offset the cosine. Names D00001, D00002, … continue
        // across all stations.
        const double g = 2 * 3.14159265358979 * t.Uniforme(), d = 20 + 40 * t.Uniforme();
        const std::string nom = Nom('D', ++detail, 5);
        const double x = p[0] + d * std::sin(g), y = p[1] + d * std::cos(g);
        // Hauteur_Sol works in local offsets, so the origin is subtracted first.
        r.Ajoute(nom, mm(x), mm(y), mm(Hauteur_Sol(x - 652000, y - 6862000) + 0.3 * t.Uniforme()));
        s.Visees.push_back({nom, 1.8, true, 0});
      }
      dc.Stations.push_back(s);
    }
  r.Instruments.push_back(dc);
  return r;
}

void Ecrit_Entrees(const fs::path& dossier, const terrain::Reseau& r, const terrain::Bruits& b) {
  terrain::Tirage t(b.Graine);
  for (const terrain::Instrument& i : r.Instruments)
    terrain::Ecrit(dossier / i.Fichier, terrain::Fichier_Instrument(r, i, b, t));
  // cote is the rounded square root of the first instrument's station count, e.g. 25 stations
  // gives 5. This holds only for a network shaped as Reseau builds it.
  const int cote = static_cast<int>(std::lround(std::sqrt(static_cast<double>(r.Instruments[0].Stations.size()))));
  std::string connus;
  for (int i = 0; i < cote; ++i)
    for (int j = 0; j < cote; ++j)
      if (Connue(i, j, cote)) connus += terrain::Ligne_Connue(r.Vrai(Station(i, j, cote)), Station(i, j, cote), 0.01, 0.02);
  terrain::Ecrit(dossier / "connus.cor", connus);
  // The adjustment's coordinates are only the approximate ones that Zav writes to approche.new.
  terrain::Ecrit(dossier / "reseau.cor", "@approche.new\r\n");
  terrain::Ecrit(dossier / Projet_Zav, terrain::Projet_Zav(r.Sys, "connus.cor", Export, "approche"));
  terrain::Ecrit(dossier / Projet_Quilom, terrain::Projet_Quilom(r.Sys, "reseau.cor", Export, "reseau"));
}

}  // namespace grille
