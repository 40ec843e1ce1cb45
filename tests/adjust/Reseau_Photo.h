// A network of images and frames built from known geometry, written as the files a
// surveyor would give: a coordinate file with a block line, the .apx file, sensor files,
// block and image measure files, frame point files and an observation file declaring the
// images and frames that are not in the block.
#pragma once

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Modele_Photo.h"
#include "Modele_Reseau.h"
#include "Nombres.h"
#include "Outils_Test.h"
#include "Utilitaires.h"

namespace reseau_photo {

using namespace modele_photo;

inline std::string F(double v, int d = 10) { return plateforme::Format_Fixe(v, 0, d); }
inline std::string F3(const V3& v, int d = 10) { return F(v[0], d) + " " + F(v[1], d) + " " + F(v[2], d); }

struct Point_V {
  std::string Nom;
  V3 Vrai;      // local
  V3 Approche;  // local, as the coordinate file gives it
  int Contrainte = 0;
};

struct Camera_V {
  std::string Station;
  V3 C;
  M3 M;
  Capteur K;
  std::vector<std::string> Vus;
  bool Bloc = true;
  // For an image of the block: a turn applied on the left of its approximate rotation,
  // which is otherwise the true one turned by about 0.02 rad.
  M3 Detour = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

struct Repere_V {
  std::string Station;
  V3 S;
  M3 M;
  std::vector<std::pair<std::string, float>> Vus;  // point, height
  bool Vertical = false;
  bool Inclinaisons = false;
};

// The whole network: ground points, cameras, frames; files written into a folder.
struct Reseau_Photo {
  std::vector<Point_V> Points;
  std::vector<Camera_V> Cameras;
  std::vector<Repere_V> Reperes;
  double Sigma_Image = 0.005;

  const Point_V& P(const std::string& n) const {
    for (const Point_V& p : Points)
      if (p.Nom == n) return p;
    throw std::runtime_error(n);
  }
  // Local plan coordinates to projection (origin 0, scale 1) on the sphere of the run.
  static std::string Projection(const V3& v) {
    double X, Y;
    modele::Vers_Projection(v[0], v[1], X, Y);
    return F(X) + " " + F(Y) + " " + F(v[2]);
  }

  void Ecrit(const Dossier_Test& dossier) const {
    std::string cor;
    for (const Point_V& p : Points)
      cor += std::to_string(p.Contrainte) + " " + p.Nom + " " + Projection(p.Approche) +
             (p.Contrainte ? " 0.001 0.001\r\n" : " 0 0\r\n");
    cor += "10 bloc mesures " + F(Sigma_Image) + "\r\n";
    dossier.Ecrit("points.cor", cor);

    // The block: its points are already known, its stations are new; images with their
    // sensor on the image line or on a sensor line; approximate rotations turned by about
    // 0.02 rad, stations 0.4 m off.
    std::string apx = "1\r\nG1 0 0 0\r\n";
    std::string mesures, obs, capteurs;
    int n_bloc = 0;
    for (const Camera_V& c : Cameras) n_bloc += c.Bloc;
    apx += std::to_string(n_bloc) + "\r\n";
    int k = 0;
    for (const Camera_V& c : Cameras) {
      ++k;
      const std::string cam = "cam" + std::to_string(k) + ".cam";
      dossier.Ecrit(cam, c.K.Fichier());
      if (!c.Bloc) {
        // Declared in the observation file: its own measure file names its sensor.
        const std::string fichier = "img" + std::to_string(k) + ".txt";
        std::string t = "  " + cam + "\r\n" + F(Sigma_Image) + "\r\n";
        for (const std::string& v : c.Vus) {
          const auto xy = Image(c.K, c.C, c.M, P(v).Vrai, true);
          t += v + " " + F(xy[0]) + " " + F(xy[1]) + "\r\n";
        }
        dossier.Ecrit(fichier, t);
        obs += "10 " + c.Station + " " + fichier + "\r\n";
        continue;
      }
      const V3 approche = {c.C[0] + 0.4, c.C[1] - 0.3, c.C[2] + 0.5};
      const std::string nom = "I" + std::to_string(k);
      apx += c.Station + " " + Projection(approche) + " " + nom;
      if (k % 2)
        apx += " \"image " + nom + "\" " + cam + " " + std::to_string(10 + k) + "\r\n";
      else
        capteurs += nom + " x " + cam + "\r\n";
      if (!(k % 2)) apx += "\r\n";
      M3 R = Produit(c.M, Produit(Rx(0.02), Rz(-0.015)));
      if (c.Detour != M3{1, 0, 0, 0, 1, 0, 0, 0, 1}) R = Produit(c.Detour, R);
      for (int i = 0; i < 3; ++i) apx += F(R[i * 3]) + " " + F(R[i * 3 + 1]) + " " + F(R[i * 3 + 2]) + "\r\n";
      mesures += c.Station + "\r\n";
      for (const std::string& v : c.Vus) {
        const auto xy = Image(c.K, c.C, c.M, P(v).Vrai, false);
        mesures += v + " " + F(xy[0]) + " " + F(xy[1]) + "\r\n";
      }
      mesures += "-1\r\n";
    }
    if (!capteurs.empty()) apx += std::to_string(std::count(capteurs.begin(), capteurs.end(), '\n')) + "\r\n" + capteurs;
    dossier.Ecrit("bloc.apx", apx);
    dossier.Ecrit("mesures.apx", mesures);

    k = 0;
    for (const Repere_V& r : Reperes) {
      ++k;
      const std::string fichier = "r" + std::to_string(k) + ".xyz";
      std::string t = "* points du repère " + std::to_string(k) + "\r\nPoint X Y Z sigma\r\n";
      for (const auto& [v, h] : r.Vus) {
        const V3 x = Dans_Repere(r.M, r.S, P(v).Vrai, h);
        t += v + " " + F3(x) + (h != 0 ? " " + F(h, 3) : "") + " 0.002\r\n";
      }
      dossier.Ecrit(fichier, t);
      obs += "11 " + r.Station + " " + fichier;
      if (r.Vertical) obs += " 1";
      if (r.Inclinaisons) obs += " " + F(r.M[2], 12) + " " + F(r.M[5], 12) + " 0.00001";
      obs += "\r\n";
    }
    dossier.Ecrit("obs.obs", obs);
  }
};


// Noise on the measures of an image declared in the observation file (its file written
// by Ecrit): a fixed pattern of a few hundredths of the image unit.
inline void Bruite_Image(const Dossier_Test& dossier, const std::string& nom) {
  std::string t = dossier.Lit(nom), sortie;
  int ligne = 0;
  size_t debut = 0;
  while (debut < t.size()) {
    size_t fin = t.find("\r\n", debut);
    std::string l = t.substr(debut, fin - debut);
    if (++ligne > 2) {
      std::vector<std::string> champs;
      int32_t n;
      Decoupe_Champs(l, champs, n);
      double x, y;
      plateforme::Lit_Reel(champs[1], x);
      plateforme::Lit_Reel(champs[2], y);
      x += 0.02 * std::sin(7.0 * ligne + nom[3]);
      y += 0.02 * std::cos(5.0 * ligne);
      l = champs[0] + " " + F(x) + " " + F(y);
    }
    sortie += l + "\r\n";
    debut = fin + 2;
  }
  dossier.Ecrit(nom, sortie);
}

// Ten ground points (four tied), two images of a block, two images declared in the
// observation file (one through a strong distortion, one whose sensor is to be
// calibrated) and five frames (two general, two levelled, one with observed tilts).
inline Reseau_Photo Reseau_Complet() {
  Reseau_Photo r;
  auto point = [&r](const std::string& n, V3 v, int contrainte = 0, double e = 0.3) {
    r.Points.push_back({n, v, {v[0] + e, v[1] - 0.7 * e, v[2] + 0.5 * e}, contrainte});
  };
  point("G1", {-40, -35, 100}, 1, 0);
  point("G2", {45, -30, 102}, 1, 0);
  point("G3", {40, 42, 98}, 1, 0);
  point("G4", {-38, 40, 101}, 1, 0);
  point("G5", {0, 0, 105});
  point("G6", {20, -10, 99});
  point("G7", {-15, 18, 103});
  point("G8", {10, 30, 97});
  point("G9", {-25, -5, 104});
  point("G10", {30, 10, 100});
  // Stations of the cameras declared in the observation file and of the frames: their
  // approximate positions are poor (the preparation fits the frames' anyway).
  point("C3", {0, -60, 150}, 0, 1.5);
  point("C4", {-70, 0, 140}, 0, 1.0);
  point("T1", {52, -48, 101.6}, 0, 3);
  point("T2", {-50, 50, 100.8}, 0, 3);
  point("T3", {60, 45, 99.7}, 0, 3);
  point("T4", {-60, -45, 100.2}, 0, 3);
  point("T5", {5, 55, 100.1}, 0, 3);

  const std::vector<std::string> sol = {"G1", "G2", "G3", "G4", "G5", "G6", "G7", "G8", "G9", "G10"};
  Capteur k1;
  k1.Focale = 100;
  k1.PPX = 0.5f;  // not applied to the images of a block
  r.Cameras.push_back({"C1", {-10, 0, 170}, Produit(Rz(0.3), Produit(Rx(0.04), Ry(-0.02))), k1, sol, true});
  Capteur k2;
  k2.Focale = 120;
  r.Cameras.push_back({"C2", {15, 5, 168}, Produit(Rz(-2.9), Ry(0.05)), k2, sol, true});
  // An oblique camera with its principal point and a strong radial distortion.
  Capteur k3;
  k3.Focale = 80;
  k3.PPX = 0.125f;
  k3.PPY = -0.25f;
  k3.CDX = 0.5f;
  k3.CDY = -0.5f;
  k3.R2 = 2e-6f;
  k3.R4 = 1e-10f;
  r.Cameras.push_back({"C3", {0, -60, 150}, Produit(Rz(0.1), Rx(-0.8)), k3, sol, false});
  // A sensor to be calibrated: its unknowns are held, the rest is adjusted.
  Capteur k4 = k3;
  k4.Calibre = true;
  r.Cameras.push_back({"C4", {-70, 0, 140}, Produit(Rz(-1.4), Ry(0.7)), k4, sol, false});

  r.Reperes.push_back({"T1", {52, -48, 101.6}, Produit(Rz(2.0), Produit(Rx(0.1), Ry(-0.05))),
                       {{"G1", 0}, {"G2", 0}, {"G3", 0}, {"G5", 0}, {"G6", 0}}});
  r.Reperes.push_back({"T2", {-50, 50, 100.8}, Demi_Tour(0.3, 0.5, 0.81),
                       {{"G3", 0}, {"G4", 0}, {"G5", 0}, {"G7", 0}, {"G8", 0}}});
  // Levelled frames: heights on 6-field lines, a negative heading, and a scanner facing
  // backwards with two points only.
  r.Reperes.push_back({"T3", {60, 45, 99.7}, Rz(-2.3), {{"G2", 1.5f}, {"G3", 1.5f}, {"G10", 1.5f}}, true});
  r.Reperes.push_back({"T4", {-60, -45, 100.2}, Rz(modele::PI), {{"G1", 0}, {"G9", 0}}, true});
  r.Reperes.push_back({"T5", {5, 55, 100.1}, Produit(Rz(0.7), Produit(Rx(0.002), Ry(-0.003))),
                       {{"G5", 0}, {"G6", 0}, {"G7", 0}, {"G8", 0}}, false, true});
  return r;
}

}  // namespace reseau_photo
